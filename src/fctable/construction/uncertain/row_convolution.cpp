// The signal row convolved with the background's, four signal terms to a
// pass over the counts.
#include "row_convolution.h"

#include <algorithm>

namespace fctable {

PaddedRow::PaddedRow(const std::vector<double>& row)
    : values_(row.size() + 2 * kPad, 0.0), size_(row.size()) {
  std::copy(row.begin(), row.end(), values_.begin() + kPad);
}

namespace {

constexpr std::size_t kTerms = PaddedRow::kPad + 1;

// Where x86-64 has AVX2 the same loop runs four counts to an instruction:
// the operations, and so the sums, are the same (no contraction into
// fused multiply-adds: the build forbids it).
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define FCTABLE_VECTOR_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define FCTABLE_VECTOR_CLONES
#endif

FCTABLE_VECTOR_CLONES
void convolveRun(const double* a, std::size_t first, std::size_t last, std::size_t size,
                 const double* b, std::size_t length, double* q) {
  std::size_t k = first;
  // Four terms k .. k+3 at once. Each count adds them in turn to what it
  // holds; a term whose B index falls outside the row reads a padding zero
  // and adds a zero, which leaves every sum as it was (a sum that starts
  // at +0 never becomes -0).
  for (; k + kTerms <= last; k += kTerms) {
    const double a0 = a[k];
    const double a1 = a[k + 1];
    const double a2 = a[k + 2];
    const double a3 = a[k + 3];
    const std::size_t end = std::min(size, k + kTerms - 1 + length);
#pragma omp simd
    for (std::size_t n = k; n < end; ++n) {
      const double* at = b + (n - k);
      double sum = q[n];
      sum += a0 * at[0];
      sum += a1 * at[-1];
      sum += a2 * at[-2];
      sum += a3 * at[-3];
      q[n] = sum;
    }
  }
  for (; k < last; ++k) {
    const double ak = a[k];
    const std::size_t end = std::min(size, k + length);
#pragma omp simd
    for (std::size_t n = k; n < end; ++n) q[n] += ak * b[n - k];
  }
}

}  // namespace

void convolveRow(const double* a, std::size_t size, const PaddedRow& b, double* q) {
  std::size_t first = 0;
  while (first < size && a[first] == 0.0) ++first;
  std::size_t last = size;
  while (last > first && a[last - 1] == 0.0) --last;
  convolveRun(a, first, last, size, b.origin(), b.size(), q);
}

}  // namespace fctable
