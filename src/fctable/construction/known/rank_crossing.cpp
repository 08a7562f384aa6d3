// Where two counts swap ranks by R, in closed form.
#include "rank_crossing.h"

#include <algorithm>
#include <cmath>

namespace fctable {

// log R(n) + s = n log s + c(n), c(n) = m - n log m. The crossing solves
// (high - low) log s = c(low) - c(high); with m_h = max(high, b) and
// m_l = max(low, b) that is
//   log s = log m_h + (low log(m_h / m_l) - (m_h - m_l)) / (high - low),
// where log(m_h / m_l) is taken as log1p((m_h - m_l) / m_l).
double rankCrossing(const CountTables& counts, double background, int low, int high) {
  // The counts below b are those under ceil(b), as the ranking key takes them.
  const double firstAbove = std::ceil(background);
  const double h = static_cast<double>(high);
  const double l = static_cast<double>(low);
  if (h < firstAbove) return background;
  const double mHigh = h;
  const double mLow = l < firstAbove ? background : l;
  const double ratioTerm = l == 0.0 ? 0.0 : l * std::log1p((mHigh - mLow) / mLow);
  const double logCrossing = counts.logN(high) + (ratioTerm - (mHigh - mLow)) / (h - l);
  return std::max(std::exp(logCrossing), background);
}

}  // namespace fctable
