// The accepted stretches of one count with uncertainties: the counts ranked
// before it followed from sample to sample of s, every change of rank and
// every crossing of the level between two samples solved for.
#include "uncertain_stretches.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include "bracketed_root.h"
#include "fcsens/work_passes.h"
#include "shortest_text.h"

namespace fctable {
namespace {

// A count whose probability stays below this at both ends of a step
// changes no sum that could be compared with a level.
constexpr double kNegligibleProbability = 1e-280;

// s beyond which a count's stretches are not looked for.
constexpr double kLargestSignal = 1e7;

// Nor are they past where the expected count e s + b is kReach times
// n + b + 10 if the count is still accepted there. Such a count is kept
// likely at any signal by densities with weight near zero (a wide Gaussian
// efficiency or background: q(n | s) then falls only as 1 / s, while Hill's
// denominator is fixed); its limit lies orders of magnitude further out
// (n = 1, b = 12.76, widths 48% and 44%, 99%: about s = 10^5), where rows
// of every count would take hours. (A count left behind is walked on until
// the walk's end, which costs little: its steps need no solving.)
constexpr double kReach = 100.0;

// A probability below this is known only to the quadrature's absolute
// tolerance, not to its relative one, so its log R is not to be trusted:
// such a count ranks last (it holds too little to change any sum).
constexpr double kSmallestRanked = 1e-14;

// A denominator not yet found.
constexpr double kUnknown = std::numeric_limits<double>::quiet_NaN();

// log R = log q - log q_best, or -inf for a count that ranks last.
double rankKey(double q, double logBest) {
  return q >= kSmallestRanked ? std::log(q) - logBest : -std::numeric_limits<double>::infinity();
}

// The model at one s, over the counts 0 .. count-1.
struct Point {
  double s;
  std::vector<double> q;
  std::vector<double> slope;
  std::vector<double> key;  // rankKey of each count
};

class StretchWalk {
 public:
  // Samples s at the steps of background `stepBackground` (see walkStep).
  StretchWalk(const AveragedLikelihood& likelihood, double cl, int n, double stepBackground)
      : likelihood_(likelihood), cl_(cl), n_(n), stepBackground_(stepBackground) {}

  // The stretches from s = `from` on (the first may start there).
  std::vector<MuStretch> stretches(double from);

 private:
  // The model at s, taken from the last eight points computed when it is
  // one of them: a root's search asks for its value and its slope at one
  // s, and the ends of a piece are often asked for again. The reference is
  // good until eight more points have been computed.
  const Point& at(double s, int count);
  // Whether m is ranked before n at the point.
  bool before(const Point& point, int m) const {
    const auto i = static_cast<std::size_t>(m);
    const auto j = static_cast<std::size_t>(n_);
    return point.key[i] > point.key[j] || (point.key[i] == point.key[j] && m < n_);
  }
  // The two sides, to kResolution, of where count k's q crosses
  // kSmallestRanked between the points, so that its key jumps to or from
  // -inf there (see ranksJump).
  std::pair<Point, Point> rankJump(const Point& low, const Point& high, std::size_t k, int count);
  // Where m and n swap ranks between the points, each added to `swaps`.
  void swapsOf(const Point& low, const Point& high, int m, int count,
               std::vector<std::pair<double, int>>& swaps);
  // The accepted parts of the step [low.s, high.s]: halved while more than
  // one count changes rank against n in it and the bounds of the sets'
  // probabilities decide nothing; then every swap solved for.
  void stepPart(const Point& low, const Point& high, int count, int depth);
  void solvedStep(const Point& low, const Point& high, int count);
  // The accepted parts of [low.s, high.s], where the counts in `set` are
  // those ranked before n.
  void acceptedPart(const Point& low, const Point& high, const std::vector<char>& set, int count);
  void unimodalPart(const Point& low, const Point& high, const std::vector<char>& set, int count);
  // The same where the set is several runs of counts, each of whose
  // probabilities turns at most once in the piece.
  void runsPart(const Point& low, const Point& high, const std::vector<char>& set, int count,
                int depth);
  double levelCrossing(double from, double to, const std::vector<char>& set, int count);
  void accept(double from, double to);
  // Whether n is accepted throughout the step or nowhere in it, whatever
  // the swaps inside, recording what is accepted; false when that takes
  // the swaps.
  bool settled(const Point& low, const Point& high, int count);

  // The step from s.
  double step(double s) const;

  const AveragedLikelihood& likelihood_;
  double cl_;
  int n_;
  double stepBackground_;
  // Each count's log q_best, once it is needed; NaN before.
  std::vector<double> logBest_;
  std::vector<MuStretch> accepted_;
  std::array<Point, 8> recent_{};
  std::size_t next_ = 0;
};

double sumOver(const std::vector<double>& values, const std::vector<char>& set) {
  double sum = 0.0;
  for (std::size_t m = 0; m < set.size(); ++m) {
    if (set[m]) sum += values[m];
  }
  return sum;
}

// The lowest and highest count of the set and how many it holds.
struct SetSpan {
  int low = -1;
  int high = -1;
  int size = 0;
  // The counts are one run (or none).
  bool isBand() const { return size == 0 || high - low + 1 == size; }
};

SetSpan spanOf(const std::vector<char>& set) {
  SetSpan span;
  for (std::size_t m = 0; m < set.size(); ++m) {
    if (!set[m]) continue;
    if (span.low < 0) span.low = static_cast<int>(m);
    span.high = static_cast<int>(m);
    ++span.size;
  }
  return span;
}

// Whether the counts of the set are one run next to n (or none).
bool isBandNextTo(const std::vector<char>& set, int n) {
  const SetSpan span = spanOf(set);
  return span.size == 0 || (span.isBand() && (span.high + 1 == n || span.low - 1 == n));
}

// The runs of consecutive counts of a set.
struct Run {
  std::size_t low;
  std::size_t high;  // included
};

std::vector<Run> runsOf(const std::vector<char>& set) {
  std::vector<Run> runs;
  for (std::size_t m = 0; m < set.size(); ++m) {
    if (!set[m]) continue;
    if (!runs.empty() && runs.back().high + 1 == m) {
      runs.back().high = m;
    } else {
      runs.push_back({m, m});
    }
  }
  return runs;
}

double sumOver(const std::vector<double>& values, const Run& run) {
  double sum = 0.0;
  for (std::size_t m = run.low; m <= run.high; ++m) sum += values[m];
  return sum;
}

// What the ends of a piece say of a set's probability inside it, each run's
// probability turning at most once there: the least and the most it can
// take (the most is unknown where a run peaks inside), and how its runs
// move.
struct SetBounds {
  double least = 0.0;
  double most = 0.0;
  bool mostKnown = true;
  int turning = 0;         // runs whose probability turns inside
  std::size_t turningRun;  // the last of them
  bool rising = false;     // some run rises throughout
  bool falling = false;    // some run falls throughout
};

SetBounds boundsOf(const std::vector<Run>& runs, const Point& low, const Point& high) {
  SetBounds bounds;
  for (std::size_t r = 0; r < runs.size(); ++r) {
    const double a = sumOver(low.q, runs[r]);
    const double b = sumOver(high.q, runs[r]);
    const double slopeA = sumOver(low.slope, runs[r]);
    const double slopeB = sumOver(high.slope, runs[r]);
    if (slopeA > 0.0 && slopeB < 0.0) {  // a peak inside
      bounds.least += std::min(a, b);
      bounds.mostKnown = false;
      ++bounds.turning;
      bounds.turningRun = r;
    } else if (slopeA < 0.0 && slopeB > 0.0) {  // a dip inside
      bounds.most += std::max(a, b);
      ++bounds.turning;
      bounds.turningRun = r;
    } else {
      bounds.least += std::min(a, b);
      bounds.most += std::max(a, b);
      (b > a ? bounds.rising : bounds.falling) |= b != a;
    }
  }
  return bounds;
}

// Halvings of a step or a piece beyond which it is taken as settled by its
// ends: its width is then a billionth of the step's.
constexpr int kMaxDepth = 30;

// Ends of a step are solved for to about this, relative.
constexpr double kResolution = 0x1p-41;

// Where f changes sign between `from` and `to`: the bracket, narrowed, as
// (lower end, upper end).
template <class F, class Slope = NoSlope>
std::pair<double, double> solve(F f, double from, double to, Slope slope = {}) {
  const SignChange change = narrowSignChange(f, from, to, kResolution, slope);
  return std::minmax(change.negative, change.nonNegative);
}

const Point& StretchWalk::at(double s, int count) {
  for (const Point& point : recent_) {
    if (point.s == s && static_cast<int>(point.q.size()) == count) return point;
  }
  Point& point = recent_[next_];
  next_ = (next_ + 1) % recent_.size();
  point = Point{s, {}, {}, {}};
  point.q = likelihood_.probabilities(s, count, &point.slope);
  if (logBest_.size() < point.q.size()) logBest_.resize(point.q.size(), kUnknown);
  point.key.resize(point.q.size());
  for (std::size_t m = 0; m < point.q.size(); ++m) {
    // A count that ranks last needs no denominator.
    if (point.q[m] >= kSmallestRanked && std::isnan(logBest_[m])) {
      logBest_[m] = likelihood_.logBest(static_cast<int>(m));
    }
    point.key[m] = rankKey(point.q[m], logBest_[m]);
  }
  return point;
}

// The point over its first `count` counts.
Point truncated(const Point& point, int count) {
  const auto size = static_cast<std::size_t>(count);
  if (point.q.size() == size) return point;
  auto first = [&](const std::vector<double>& values) {
    return std::vector<double>(values.begin(), values.begin() + count);
  };
  return {point.s, first(point.q), first(point.slope), first(point.key)};
}

// log R(m) - log R(n) at the point, and its slope; a key of -inf (q below
// what is computed) is taken as a very small finite one, so that the
// solver sees numbers.
struct KeyGap {
  double gap;
  double slope;
};

KeyGap keyGap(const Point& point, int m, int n) {
  constexpr double kFloor = -1e4;
  const auto i = static_cast<std::size_t>(m);
  const auto j = static_cast<std::size_t>(n);
  auto keySlope = [&](std::size_t k) {
    return point.q[k] > 0.0 ? point.slope[k] / point.q[k] : 0.0;
  };
  return {std::max(point.key[i], kFloor) - std::max(point.key[j], kFloor), keySlope(i) - keySlope(j)};
}

// Whether the gap closes at the low end and opens at the high one, so that
// where it turns the order may be the other one, for a while.
bool gapTurns(const KeyGap& atLow, const KeyGap& atHigh) {
  const bool closing = atLow.gap > 0.0 ? atLow.slope < 0.0 : atLow.slope > 0.0;
  const bool opening = atHigh.gap > 0.0 ? atHigh.slope > 0.0 : atHigh.slope < 0.0;
  return closing && opening;
}

// Whether count k is ranked at one point and not at the other.
bool ranksJump(const Point& low, const Point& high, std::size_t k) {
  return (low.q[k] >= kSmallestRanked) != (high.q[k] >= kSmallestRanked);
}

std::pair<Point, Point> StretchWalk::rankJump(const Point& low, const Point& high, std::size_t k,
                                              int count) {
  const auto [left, right] =
      solve([&](double s) { return at(s, count).q[k] - kSmallestRanked; }, low.s, high.s,
            [&](double s) { return at(s, count).slope[k]; });
  Point leftSide = at(left, count);
  return {std::move(leftSide), at(right, count)};
}

void StretchWalk::swapsOf(const Point& low, const Point& high, int m, int count,
                       std::vector<std::pair<double, int>>& swaps) {
  const KeyGap atLow = keyGap(low, m, n_);
  const KeyGap atHigh = keyGap(high, m, n_);
  auto gapAt = [&](double s) { return keyGap(at(s, count), m, n_).gap; };
  auto gapSlope = [&](double s) { return keyGap(at(s, count), m, n_).slope; };
  auto crossing = [&](double from, double to) {
    const auto [left, right] = solve(gapAt, from, to, gapSlope);
    return right > left ? right : left;
  };
  const bool toggles = before(low, m) != before(high, m);
  // The same order at both ends: two swaps only where the gap turns.
  if (!toggles && (atLow.gap == 0.0 || atHigh.gap == 0.0 || !gapTurns(atLow, atHigh))) return;
  // Where m's q crosses kSmallestRanked its key jumps to or from -inf, which
  // a root finder on the gap would only creep up to: the jump is found on q
  // itself, the two sides are taken on their own, and the jump is a swap
  // where the order differs across it.
  const auto i = static_cast<std::size_t>(m);
  if (ranksJump(low, high, i)) {
    const auto [leftSide, rightSide] = rankJump(low, high, i, count);
    swapsOf(low, leftSide, m, count, swaps);
    if (before(leftSide, m) != before(rightSide, m)) swaps.emplace_back(rightSide.s, m);
    swapsOf(rightSide, high, m, count, swaps);
    return;
  }
  if (toggles) {
    // A tie at an end (ranked by the lower count there) ends at that end.
    swaps.emplace_back(atLow.gap == 0.0    ? low.s
                       : atHigh.gap == 0.0 ? high.s
                                           : crossing(low.s, high.s),
                       m);
    return;
  }
  const auto [left, right] = solve(gapSlope, low.s, high.s);
  const double middle = 0.5 * (left + right);
  const double gap = gapAt(middle);
  if ((gap > 0.0) == (atLow.gap > 0.0) || gap == 0.0) return;
  swaps.emplace_back(crossing(low.s, middle), m);
  swaps.emplace_back(crossing(middle, high.s), m);
}

// Every count ranked before n somewhere in the step is ranked before it at
// one end, or has a gap in log R that closes and opens again; the counts
// ranked before it at both ends and with no such gap are so throughout.
// The probability of the first set bounds that of the counts before n from
// above, of the second from below. Each is a band's, which turns at most
// once, so its ends and slopes say whether it stays on one side of cl.
bool StretchWalk::settled(const Point& low, const Point& high, int count) {
  const auto size = static_cast<std::size_t>(count);
  std::vector<char> always(size, 0);
  std::vector<char> ever(size, 0);
  for (int m = 0; m < count; ++m) {
    if (m == n_) continue;
    const auto i = static_cast<std::size_t>(m);
    const bool turns = gapTurns(keyGap(low, m, n_), keyGap(high, m, n_));
    const bool first = before(low, m);
    const bool last = before(high, m);
    always[i] = first && last && !turns;
    ever[i] = first || last || turns;
  }
  if (boundsOf(runsOf(always), low, high).least >= cl_) return true;
  const SetBounds most = boundsOf(runsOf(ever), low, high);
  if (most.mostKnown && most.most < cl_) {
    accept(low.s, high.s);
    return true;
  }
  return false;
}

void StretchWalk::accept(double from, double to) {
  if (!accepted_.empty() && from <= accepted_.back().to) {
    accepted_.back().to = std::max(accepted_.back().to, to);
  } else {
    accepted_.push_back({from, to});
  }
}

// The last s below the crossing on the accepted side (probability below cl).
double StretchWalk::levelCrossing(double from, double to, const std::vector<char>& set, int count) {
  auto excess = [&](double s) { return sumOver(at(s, count).q, set) - cl_; };
  auto slope = [&](double s) { return sumOver(at(s, count).slope, set); };
  return narrowSignChange(excess, from, to, kResolution, slope).negative;
}

// The probability of the set turns at most once between the ends (a band
// next to n rises and falls once): where both ends are on one side of cl
// and the slopes show a turn towards the other, the turning point decides.
void StretchWalk::unimodalPart(const Point& low, const Point& high, const std::vector<char>& set,
                            int count) {
  const double atLow = sumOver(low.q, set);
  const double atHigh = sumOver(high.q, set);
  const double slopeLow = sumOver(low.slope, set);
  const double slopeHigh = sumOver(high.slope, set);
  auto turn = [&] {
    auto slope = [&](double s) { return sumOver(at(s, count).slope, set); };
    const auto [left, right] = solve(slope, low.s, high.s);
    return 0.5 * (left + right);
  };
  if (atLow < cl_ && atHigh < cl_) {
    if (slopeLow > 0.0 && slopeHigh < 0.0) {
      const double peak = turn();
      if (sumOver(at(peak, count).q, set) >= cl_) {
        accept(low.s, levelCrossing(low.s, peak, set, count));
        accept(levelCrossing(peak, high.s, set, count), high.s);
        return;
      }
    }
    accept(low.s, high.s);
  } else if (atLow < cl_) {
    accept(low.s, levelCrossing(low.s, high.s, set, count));
  } else if (atHigh < cl_) {
    accept(levelCrossing(low.s, high.s, set, count), high.s);
  } else if (slopeLow < 0.0 && slopeHigh > 0.0) {
    const double dip = turn();
    if (sumOver(at(dip, count).q, set) < cl_) {
      accept(levelCrossing(low.s, dip, set, count), levelCrossing(dip, high.s, set, count));
    }
  }
}

void StretchWalk::stepPart(const Point& low, const Point& high, int count, int depth) {
  if (settled(low, high, count)) return;
  // Where n's own q crosses kSmallestRanked its key jumps to or from -inf,
  // and every count swaps with it at that one s: the step is split there
  // (found once, to kResolution) rather than each swap solved for.
  const auto j = static_cast<std::size_t>(n_);
  if (ranksJump(low, high, j)) {
    const auto [lowSide, highSide] = rankJump(low, high, j, count);
    stepPart(low, lowSide, count, depth + 1);
    // n accepted up to the jump: the sliver between the two sides goes with
    // it.
    if (!accepted_.empty() && accepted_.back().to == lowSide.s) accept(lowSide.s, highSide.s);
    stepPart(highSide, high, count, depth + 1);
    return;
  }
  int changing = 0;
  for (int m = 0; m < count && changing < 2; ++m) {
    if (m == n_) continue;
    if (before(low, m) != before(high, m) || gapTurns(keyGap(low, m, n_), keyGap(high, m, n_))) {
      ++changing;
    }
  }
  if (changing < 2 || depth == kMaxDepth) {
    solvedStep(low, high, count);
    return;
  }
  const Point middle = at(0.5 * (low.s + high.s), count);
  stepPart(low, middle, count, depth + 1);
  stepPart(middle, high, count, depth + 1);
}

void StretchWalk::solvedStep(const Point& low, const Point& high, int count) {
  // The swaps of n with another count between the points, in order.
  std::vector<std::pair<double, int>> swaps;
  for (int m = 0; m < count; ++m) {
    const auto i = static_cast<std::size_t>(m);
    if (m == n_ || std::max(low.q[i], high.q[i]) < kNegligibleProbability) continue;
    swapsOf(low, high, m, count, swaps);
  }
  std::sort(swaps.begin(), swaps.end());
  std::vector<char> set(static_cast<std::size_t>(count), 0);
  for (int m = 0; m < count; ++m) set[static_cast<std::size_t>(m)] = before(low, m);
  Point from = low;
  for (const auto& [t, m] : swaps) {
    if (t > from.s) {
      Point to = at(t, count);
      acceptedPart(from, to, set, count);
      from = std::move(to);
    }
    set[static_cast<std::size_t>(m)] ^= 1;
  }
  acceptedPart(from, high, set, count);
}

void StretchWalk::runsPart(const Point& low, const Point& high, const std::vector<char>& set,
                           int count, int depth) {
  const std::vector<Run> runs = runsOf(set);
  const SetBounds bounds = boundsOf(runs, low, high);
  if (bounds.least >= cl_) return;
  if (bounds.mostKnown && bounds.most < cl_) {
    accept(low.s, high.s);
    return;
  }
  // Every run moves one way, and so does the sum, which crosses cl once;
  // or no run turns and the sum's slope has one sign at both ends, where
  // the sum, like each run, turns at most once in the piece, so not at all.
  // Halving could never settle the piece a crossing lies in: there the
  // runs' bounds straddle cl however narrow it is.
  const double slopeLow = sumOver(low.slope, set);
  const double slopeHigh = sumOver(high.slope, set);
  const bool sumOneWay = (slopeLow > 0.0 && slopeHigh > 0.0) || (slopeLow < 0.0 && slopeHigh < 0.0);
  if (bounds.turning == 0 && (!(bounds.rising && bounds.falling) || sumOneWay)) {
    const double atLow = sumOver(low.q, set);
    const double atHigh = sumOver(high.q, set);
    if (atLow < cl_ && atHigh < cl_) {
      accept(low.s, high.s);
    } else if (atLow < cl_) {
      accept(low.s, levelCrossing(low.s, high.s, set, count));
    } else if (atHigh < cl_) {
      accept(levelCrossing(low.s, high.s, set, count), high.s);
    }
    return;
  }
  if (depth == kMaxDepth) {
    if (sumOver(at(0.5 * (low.s + high.s), count).q, set) < cl_) accept(low.s, high.s);
    return;
  }
  // Split where the one run that turns does, or in the middle.
  double split = 0.5 * (low.s + high.s);
  if (bounds.turning == 1) {
    const Run run = runs[bounds.turningRun];
    auto slope = [&](double s) { return sumOver(at(s, count).slope, run); };
    const auto [left, right] = solve(slope, low.s, high.s);
    if (left > low.s && right < high.s) split = 0.5 * (left + right);
  }
  const Point middle = at(split, count);
  runsPart(low, middle, set, count, depth + 1);
  runsPart(middle, high, set, count, depth + 1);
}

void StretchWalk::acceptedPart(const Point& low, const Point& high, const std::vector<char>& set,
                               int count) {
  if (isBandNextTo(set, n_)) {
    unimodalPart(low, high, set, count);
  } else {
    runsPart(low, high, set, count, 0);
  }
}

// The walk's step from s: half a Poisson standard deviation of the count
// there, in s. The step sets only how much is solved for between two
// samples, not what is found, as long as no gap in log R turns twice
// within one step. Half the count's whole spread (the uncertainties' widths
// in it too) is too wide a step for that: at b = 6 with a 20% background
// width it steps over count 0's island at s = 1.53 to 1.69. A step taken
// at a background below the likelihood's own is narrower, so no less
// exact: the walks of convention A's window all step as its first
// background does, and so sample the same s from 0 on.
double walkStep(double efficiency, double background, double s) {
  return 0.5 * std::sqrt(efficiency * s + background + 1.0) / efficiency;
}

double StretchWalk::step(double s) const {
  return walkStep(likelihood_.uncertainties().efficiency, stepBackground_, s);
}

std::vector<MuStretch> StretchWalk::stretches(double from) {
  const auto j = static_cast<std::size_t>(n_);
  const double efficiency = likelihood_.uncertainties().efficiency;
  const double background = likelihood_.background();
  double s = from;
  // Where the walk is expected to end, for the progress it reports: a few
  // standard deviations of the count above n.
  const double spread = std::sqrt(static_cast<double>(n_) + 1.0 +
                                  std::pow(likelihood_.uncertainties().backgroundWidth * background, 2));
  const double expectedEnd =
      std::max(from + 1.0, (static_cast<double>(n_) - background + 6.0 * spread) / efficiency);
  const double reach =
      (kReach * (static_cast<double>(n_) + background + 10.0) - background) / efficiency;
  std::optional<Point> previous;
  for (;;) {
    reportUnitProgress(std::min(0.99, (s - from) / (expectedEnd - from)));
    const double next = s + step(s);
    const bool acceptedHere = !accepted_.empty() && accepted_.back().to >= s;
    if (next > kLargestSignal || (next > reach && acceptedHere)) {
      throw std::length_error("count " + std::to_string(n_) + " at b = " + shortestText(background) +
                              ": no upper limit up to mu = " + shortestText(std::round(s)) +
                              " (uncertainties this wide keep it likely at any signal)");
    }
    auto countsTo = [&](double to) { return std::max(likelihood_.countsAt(to), n_ + 2); };
    if (!previous) previous = at(s, countsTo(next));
    const Point low = std::move(*previous);
    const int count = static_cast<int>(low.q.size());
    // The high end holds the counts of the step after it too, so that it
    // serves as that step's low end; this step compares the low end's.
    previous = at(next, std::max(count, countsTo(next + step(next))));
    const Point high = truncated(*previous, count);
    if (std::max(low.q[j], high.q[j]) >= kNegligibleProbability) stepPart(low, high, count, 0);

    // The walk ends where the counts above n that are ranked before it hold
    // cl, and n lies below the bulk of the counts and the counts above n
    // ranked after it above the bulk (P(0..n) and their probability each at
    // most a tenth of 1 - cl). This is a rule, not a proof: where R(m) / R(n)
    // rises with s for m > n, the counts above n keep their rank over it,
    // and those further up pass it before they come to hold probability.
    // Without the second tail it fails at small counts: at b = 6.61, 95%,
    // widths 10% and 20%, Conrad's ordering, the counts ranked before 0
    // hold 0.9517 at s = 1.32 while 14 and up, ranked after it, hold 0.047;
    // as they take more, 0 is accepted again on [1.377, 1.485].
    double heldAbove = 0.0;
    double heldBelow = 0.0;
    double heldAfter = 0.0;
    for (int m = 0; m < count; ++m) {
      const double q = high.q[static_cast<std::size_t>(m)];
      if (m <= n_) {
        heldBelow += q;
      } else if (before(high, m)) {
        heldAbove += q;
      } else {
        heldAfter += q;
      }
    }
    const double tail = 0.1 * (1.0 - cl_);
    if (heldAbove >= cl_ && heldBelow <= tail && heldAfter <= tail) break;
    s = next;
  }
  return accepted_;
}

}  // namespace

std::vector<MuStretch> uncertainStretches(const AveragedLikelihood& likelihood, double cl, int n) {
  return StretchWalk(likelihood, cl, n, likelihood.background()).stretches(0.0);
}

std::optional<MuStretch> uncertainTopStretch(const AveragedLikelihood& likelihood, double cl,
                                             int n, double near, double stepBackground) {
  if (near > 0.0) {
    // The walk's last sample at least a step below the limit near by:
    // where it is, the walk from there finds it.
    const double efficiency = likelihood.uncertainties().efficiency;
    const double below = near - walkStep(efficiency, stepBackground, near);
    double from = 0.0;
    for (double next = walkStep(efficiency, stepBackground, 0.0); next <= below;
         next = from + walkStep(efficiency, stepBackground, from)) {
      from = next;
    }
    const std::vector<MuStretch> above =
        StretchWalk(likelihood, cl, n, stepBackground).stretches(from);
    if (!above.empty() && (above.back().to > from || from == 0.0)) return above.back();
    if (from == 0.0) return std::nullopt;
  }
  const std::vector<MuStretch> all =
      StretchWalk(likelihood, cl, n, stepBackground).stretches(0.0);
  if (all.empty()) return std::nullopt;
  return all.back();
}

UncertainRegion uncertainRegion(const AveragedLikelihood& likelihood, double s, double cl) {
  const int count = likelihood.countsAt(s);
  const std::vector<double> q = likelihood.probabilities(s, count);
  std::vector<std::pair<double, int>> ranked;
  for (int m = 0; m < count; ++m) {
    const double value = q[static_cast<std::size_t>(m)];
    ranked.emplace_back(rankKey(value, likelihood.logBest(m)), m);
  }
  // Decreasing R, the lower count first among equal ones.
  std::stable_sort(ranked.begin(), ranked.end(),
                   [](const auto& a, const auto& b) { return a.first > b.first; });
  UncertainRegion region{{}, 0.0};
  for (const auto& [key, m] : ranked) {
    if (region.probability >= cl) break;
    region.counts.push_back(m);
    region.probability += q[static_cast<std::size_t>(m)];
  }
  std::sort(region.counts.begin(), region.counts.end());
  return region;
}

}  // namespace fctable
