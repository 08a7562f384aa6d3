// formatRealField over every float bit pattern, or every stride-th one,
// against the decimal sweep; the sweep itself against the big-integer
// reference. FCSENS_REAL_FIELD_STRIDE chooses the patterns (1: all 2^32;
// the default is a sample that takes a few seconds) and
// FCSENS_REAL_FIELD_THREADS the number of threads (default 2).
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <iomanip>
#include <iostream>
#include <mutex>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "exact_decimal_reference.h"
#include "real_field.h"

namespace {

using unittest::DecimalSweep;

// Odd, so it shares no factor with the 2^23 fractions of a block, and the fractions picked in one
// block are offset from those picked in the next.
constexpr std::uint64_t kDefaultStride = 4093;
constexpr unsigned kDefaultThreads = 2;
// Sign bit of a float pattern; strided patterns are taken over the magnitude, and each is then
// checked with the sign clear and set.
constexpr std::uint32_t kSignBit = 0x80000000u;
// Biased exponent of the infinities and NaNs, the one block that the decimal sweep does not cover.
constexpr std::uint32_t kNonFiniteExponent = 0xFF;
// Number of magnitudes, that is, patterns with the sign bit clear: 2^31.
constexpr std::uint64_t kMagnitudes = std::uint64_t{1} << 31;

// Reads a positive setting from the environment, falling back when it is unset or empty.
std::uint64_t settingOr(const char* name, std::uint64_t fallback) {
  const char* text = std::getenv(name);
  if (text == nullptr || *text == '\0') return fallback;
  // Base 0 accepts decimal, "0x" hex and leading-zero octal; text that does not parse yields 0.
  std::uint64_t value = std::strtoull(text, nullptr, 0);
  // Zero also falls back, so the stride and the thread count can never be zero.
  return value == 0 ? fallback : value;
}

// Eight hex digits, zero padded: 1 prints as 0x00000001.
std::string hexBits(std::uint32_t bits) {
  std::ostringstream out;
  out << "0x" << std::hex << std::setw(8) << std::setfill('0') << bits;
  return out.str();
}

std::string fieldOf(std::uint32_t bits) {
  recio::RealFieldText field = recio::formatRealField(std::bit_cast<float>(bits));
  // The field's chars are not null-terminated, so its length bounds the copy.
  return std::string(field.chars, static_cast<std::size_t>(field.length));
}

// The first fraction f of block `biased` with (biased << 23 | f) a multiple of stride.
std::uint64_t firstFraction(std::uint32_t biased, std::uint64_t stride) {
  std::uint64_t start = std::uint64_t{biased} << 23;
  // Rounds the block's first pattern up to a multiple of stride; the outer % turns an already
  // aligned start into 0 rather than stride. For example, block 1 with stride 4093 starts at
  // 8388608, which leaves 2051, so the result is 2042 and 8390650 = 4093 × 2050.
  return (stride - start % stride) % stride;
}

TEST(RealFieldExhaustiveTest, SweepMatchesBigIntegerReference) {
  // Every block, walked with a large step so that the additions are
  // exercised, and the ties at the 17th digit.
  constexpr std::uint32_t kStep = 8191;
  std::vector<std::uint32_t> tiePatterns;
  for (float tie : unittest::tiesAtDigit17()) tiePatterns.push_back(std::bit_cast<std::uint32_t>(tie));
  int compared = 0;
  int ties = 0;
  int mismatches = 0;
  auto compare = [&](const DecimalSweep& sweep) {
    const float value = std::bit_cast<float>(sweep.bits());
    const unittest::ReferenceDigits expected = unittest::referenceDigits(value);
    const unittest::SweepDigits got = sweep.digits();
    // The reference digits carry no trailing zeros, so the sweep's integer is trimmed the same
    // way; zero stays "0".
    std::string digits = got.digits == 0 ? "0" : std::to_string(got.digits);
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    char text[16];
    // false asks for the field with no minus sign.
    std::string field(text, static_cast<std::size_t>(unittest::sweepFieldText(got, false, text)));
    ++compared;
    ties += expected.halfwayAt17 ? 1 : 0;
    // For zero only the digits are compared, not the exponent.
    if (digits == expected.digits && (got.digits == 0 || got.exponent == expected.exponent) &&
        got.halfwayAt17 == expected.halfwayAt17 && field == unittest::referenceField(value)) {
      return;
    }
    // Every mismatch is counted, but only the first 20 are reported.
    if (++mismatches <= 20) {
      ADD_FAILURE() << hexBits(sweep.bits()) << ": sweep " << digits << " E" << got.exponent
                    << " \"" << field << "\", reference " << expected.digits << " E"
                    << expected.exponent << " \"" << unittest::referenceField(value) << "\"";
    }
  };
  // Biased exponents 0 to 254, every finite block, subnormals included.
  for (std::uint32_t biased = 0; biased < kNonFiniteExponent; ++biased) {
    // The start fraction biased % kStep varies the offset from block to block, so different
    // residues are walked.
    for (DecimalSweep sweep(biased, biased % kStep, kStep); !sweep.done(); sweep.next()) compare(sweep);
    // The block's last fraction on its own, so the step that carries into the next exponent is
    // always compared.
    compare(DecimalSweep(biased, DecimalSweep::kFractionCount - 1, 1));
  }
  // Each tie is split into its biased exponent and its 23-bit fraction and compared as a
  // one-pattern sweep.
  for (std::uint32_t bits : tiePatterns) compare(DecimalSweep(bits >> 23, bits & 0x7FFFFFu, 1));
  EXPECT_EQ(mismatches, 0) << "of " << compared << " values";
  EXPECT_GE(ties, 200) << "the sample must hold ties at the 17th digit";
}

TEST(RealFieldExhaustiveTest, EveryStridedPatternMatches) {
  const std::uint64_t stride = settingOr("FCSENS_REAL_FIELD_STRIDE", kDefaultStride);
  const unsigned threadCount = static_cast<unsigned>(settingOr("FCSENS_REAL_FIELD_THREADS", kDefaultThreads));
  // Shared counter that hands out the biased exponents 0 to 255; each fetch_add gives a block to
  // exactly one worker.
  std::atomic<std::uint32_t> nextBlock{0};
  std::atomic<std::uint64_t> checked{0};
  std::atomic<std::uint64_t> mismatches{0};
  std::mutex reportLock;
  // Guarded by reportLock while the workers run and read only after every thread has joined.
  std::vector<std::string> firstMismatches;

  auto mismatch = [&](std::uint32_t bits, const std::string& got, const std::string& expected) {
    mismatches.fetch_add(1);
    std::lock_guard<std::mutex> lock(reportLock);
    if (firstMismatches.size() < 20) firstMismatches.push_back(hexBits(bits) + ": \"" + got + "\", expected \"" + expected + "\"");
  };
  // The length is compared first, so the view over field.chars never reaches past the formatted
  // text.
  auto checkOne = [&](std::uint32_t bits, const char* expected, int length) {
    recio::RealFieldText field = recio::formatRealField(std::bit_cast<float>(bits));
    if (field.length != length || std::string_view(field.chars, static_cast<std::size_t>(length)) !=
                                      std::string_view(expected, static_cast<std::size_t>(length))) {
      // The field is formatted again as a string only to build the failure message.
      mismatch(bits, fieldOf(bits), std::string(expected, static_cast<std::size_t>(length)));
    }
  };
  auto worker = [&] {
    std::uint64_t count = 0;
    // Each worker stops once its fetched block passes 255; the extra fetches past the end do no
    // harm.
    for (std::uint32_t biased; (biased = nextBlock.fetch_add(1)) <= kNonFiniteExponent;) {
      std::uint64_t first = firstFraction(biased, stride);
      // With a stride above the fractions of a block, that block may hold no multiple of the
      // stride at all.
      if (first >= DecimalSweep::kFractionCount) continue;
      // The non-finite block has no decimal sweep, so each pattern is compared with the reference
      // field.
      if (biased == kNonFiniteExponent) {
        // Infinities and NaNs: the marker depends on the exact bits.
        for (std::uint64_t f = first; f < DecimalSweep::kFractionCount; f += stride) {
          for (std::uint32_t sign : {0u, kSignBit}) {
            std::uint32_t bits = sign | biased << 23 | static_cast<std::uint32_t>(f);
            std::string expected = unittest::referenceField(std::bit_cast<float>(bits));
            checkOne(bits, expected.data(), static_cast<int>(expected.size()));
            ++count;
          }
        }
        continue;
      }
      // The sweep steps by the stride inside one block. Each pattern's digits give the positive
      // field and, with true, the negative one.
      for (DecimalSweep sweep(biased, static_cast<std::uint32_t>(first), static_cast<std::uint32_t>(stride));
           !sweep.done(); sweep.next()) {
        const unittest::SweepDigits digits = sweep.digits();
        char text[16];
        int length = unittest::sweepFieldText(digits, false, text);
        checkOne(sweep.bits(), text, length);
        length = unittest::sweepFieldText(digits, true, text);
        checkOne(sweep.bits() | kSignBit, text, length);
        count += 2;
      }
    }
    // One atomic add per worker instead of one per pattern.
    checked.fetch_add(count);
  };

  const auto start = std::chrono::steady_clock::now();
  std::vector<std::thread> threads;
  for (unsigned i = 0; i < threadCount; ++i) threads.emplace_back(worker);
  for (std::thread& t : threads) t.join();
  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;

  // Safe without the lock, since every thread has been joined.
  for (const std::string& m : firstMismatches) ADD_FAILURE() << m;
  // Every magnitude below 2^31 that is a multiple of the stride, in both signs.
  const std::uint64_t expectedCount = 2 * ((kMagnitudes - 1) / stride + 1);
  EXPECT_EQ(checked.load(), expectedCount);
  EXPECT_EQ(mismatches.load(), 0u) << "of " << checked.load() << " bit patterns";
  std::cout << "stride " << stride << ": " << checked.load() << " bit patterns, " << mismatches.load()
            << " mismatches, " << threadCount << " threads, " << elapsed.count() << " s\n";
}

}  // namespace
