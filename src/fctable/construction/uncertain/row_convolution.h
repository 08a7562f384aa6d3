// The convolution of a row of the signal's counts with the background's
// row: the distribution of the sum of the two counts.
#pragma once

#include <cstddef>
#include <vector>

namespace fctable {

// The background's row B with zeros on either side, so that a sum over it
// reaching a few counts past either end needs no test there (the
// convolution takes several signal terms in one pass over the counts).
class PaddedRow {
 public:
  PaddedRow() : PaddedRow(std::vector<double>{}) {}
  explicit PaddedRow(const std::vector<double>& row);
  // B(j) for j in -kPad .. size() + kPad - 1, 0 outside the row.
  const double* origin() const { return values_.data() + kPad; }
  std::size_t size() const { return size_; }

  static constexpr std::size_t kPad = 3;

 private:
  std::vector<double> values_;
  std::size_t size_;
};

// q[n] += sum over k of a[k] B(n - k) for n = 0 .. size-1, with a of size
// values. Each q[n] adds its terms in the order of k, one at a time, as a
// plain loop would, so the sums are the same to the last bit on every
// machine; the zeros of a at either end are skipped.
void convolveRow(const double* a, std::size_t size, const PaddedRow& b, double* q);

}  // namespace fctable
