// A long console session: ten thousand backgrounds typed one line at a time
// on a pseudo-terminal, each turn's output checked record by record before
// the next line is typed. The expected sensitivities come from a reference
// computation written here from the published description of the
// interpolation and of the printed field, over the shipped table read here
// too; a few backgrounds have results known beforehand, which check both the
// program and that reference.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "expected_bytes.h"
#include "process_harness.h"
#include "table_fixture.h"

namespace e2e {
namespace {

using namespace std::chrono_literals;

constexpr int kTurns = 10000;
constexpr int kRows = 20;

// ---------------------------------------------------------------------------
// Reference computation.

// Text to a single-precision value: nearest double, then nearest float.
float readReal(const std::string& text) { return static_cast<float>(std::strtod(text.c_str(), nullptr)); }

// The shipped table: eight header lines, then twenty rows of five values.
struct Table {
  float background[kRows];
  float limit[4][kRows];
  float sqrtBackground[kRows];
};

Table parseTable(const std::string& bytes) {
  Table t{};
  std::istringstream in(bytes);
  std::string line;
  for (int i = 0; i < 8; ++i) std::getline(in, line);
  for (int row = 0; row < kRows; ++row) {
    std::string values[5];
    in >> values[0] >> values[1] >> values[2] >> values[3] >> values[4];
    t.background[row] = readReal(values[0]);
    for (int k = 0; k < 4; ++k) t.limit[k][row] = readReal(values[k + 1]);
    t.sqrtBackground[row] = static_cast<float>(std::sqrt(static_cast<double>(t.background[row])));
  }
  return t;
}

// Interpolation by divided differences over points placed symmetrically
// around x, order m; every stored value is a float, every expression is
// evaluated in double precision. Indices of T and D are 1-based.
float divdifReference(const float* f, const float* a, int n, float x, int order) {
  const int m = std::min({order, 10, n - 1});
  const bool decreasing = a[0] > a[n - 1];
  int lo = 0;
  int hi = n + 1;
  while (hi - lo > 1) {
    const int mid = (lo + hi) / 2;
    const bool atOrAfter = decreasing ? x <= a[mid - 1] : x >= a[mid - 1];
    (atOrAfter ? lo : hi) = mid;
  }
  int npts = m % 2 == 1 ? m + 1 : m + 2;
  float t[13];
  float d[13];
  int p = 0;
  for (int j = 0;; ++j) {
    const int offset = j % 2 == 1 ? (j + 1) / 2 : -(j / 2);
    const int index = lo + offset;
    if (index >= 1 && index <= n) {
      ++p;
      t[p] = a[index - 1];
      d[p] = f[index - 1];
    } else {
      npts = m + 1;
    }
    if (p >= npts) break;
  }
  const bool extra = npts != m + 1;
  for (int level = 1; level <= m; ++level) {
    if (extra) {
      d[m + 2] = static_cast<float>((static_cast<double>(d[m + 2]) - d[m]) /
                                    (static_cast<double>(t[m + 2]) - t[m + 1 - level]));
    }
    for (int i = m + 1; i >= level + 1; --i) {
      d[i] = static_cast<float>((static_cast<double>(d[i]) - d[i - 1]) / (static_cast<double>(t[i]) - t[i - level]));
    }
  }
  float s = d[m + 1];
  if (extra) s = static_cast<float>(0.5 * (static_cast<double>(s) + d[m + 2]));
  for (int j = m; j >= 1; --j) {
    s = static_cast<float>(d[j] + (static_cast<double>(x) - t[j]) * static_cast<double>(s));
  }
  return s;
}

// Adds one to the decimal digit string, carrying to the left; true when the
// carry runs out of the first digit (the string is then all zeros).
bool incrementDigits(std::string& digits) {
  for (std::size_t i = digits.size(); i-- > 0;) {
    if (digits[i] != '9') {
      ++digits[i];
      return false;
    }
    digits[i] = '0';
  }
  return true;
}

// Rounds to count significant digits, half away from zero, adjusting the
// decimal exponent on a carry out of the first digit.
void roundDigits(std::string& digits, int& exponent, std::size_t count) {
  if (digits.size() <= count) return;
  const bool up = digits[count] >= '5';
  digits.resize(count);
  if (up && incrementDigits(digits)) {
    digits = "1" + std::string(count - 1, '0');
    ++exponent;
  }
}

// The characters of a float in a list-directed record: fixed-point with six
// decimals for 1 <= |x| < 1e7, else one digit, six decimals and a two-digit
// exponent; at most seven significant digits.
std::string formatReference(float value) {
  const double magnitude = std::fabs(static_cast<double>(value));
  std::string digits = "0";
  int exponent = 0;  // magnitude = 0.d1d2... * 10^exponent
  if (magnitude != 0) {
    // glibc prints the exact binary value; 120 digits hold every float's.
    char exact[160];
    std::snprintf(exact, sizeof exact, "%.119e", magnitude);
    const std::string text(exact);
    const std::size_t e = text.find('e');
    digits = text.substr(0, 1) + text.substr(2, e - 2);
    exponent = std::atoi(text.c_str() + e + 1) + 1;
    roundDigits(digits, exponent, 17);
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  }
  const bool fixed = exponent >= 1 && exponent <= 7;
  roundDigits(digits, exponent, 7);
  auto digit = [&](std::size_t i) { return i < digits.size() ? digits[i] : '0'; };
  std::string out = value < 0 ? "-" : "";
  std::size_t next = 0;
  if (fixed) {
    for (int i = 0; i < exponent; ++i) out += digit(next++);
    out += '.';
    for (int i = 0; i < 6; ++i) out += digit(next++);
    return out;
  }
  out += digit(next++);
  out += '.';
  for (int i = 0; i < 6; ++i) out += digit(next++);
  const int printed = magnitude == 0 ? 0 : exponent - 1;
  char tail[16];
  std::snprintf(tail, sizeof tail, "E%c%02d", printed < 0 ? '-' : '+', std::abs(printed));
  return out + tail;
}

TurnResults referenceTurn(const Table& table, float background) {
  const float x = static_cast<float>(std::sqrt(static_cast<double>(background)));
  const int order = background > 16.0f ? 1 : 2;
  std::string text[4];
  for (int k = 0; k < 4; ++k) {
    text[k] = formatReference(divdifReference(table.limit[k], table.sqrtBackground, kRows, x, order));
  }
  return {text[0], text[1], text[2], text[3]};
}

// The reference agrees with the published values of the interpolation
// routine (result bits) and of the field (texts), so a mismatch in the
// session below is the program's.
TEST(ConsoleSessionReference, MatchesPublishedValues) {
  const float b[kRows] = {0.0f, 0.5f, 1.0f, 1.5f, 2.0f, 2.5f, 3.0f, 3.5f, 4.0f, 5.0f,
                          6.0f, 7.0f, 8.0f, 9.0f, 10.0f, 11.0f, 12.0f, 13.0f, 14.0f, 15.0f};
  const float f[kRows] = {1.29f, 1.52f, 1.82f, 2.07f, 2.29f, 2.45f, 2.62f, 2.78f, 2.91f, 3.18f,
                          3.40f, 3.61f, 3.80f, 3.98f, 4.16f, 4.32f, 4.47f, 4.62f, 4.76f, 4.90f};
  float a[kRows];
  for (int i = 0; i < kRows; ++i) a[i] = static_cast<float>(std::sqrt(static_cast<double>(b[i])));
  const struct {
    float background;
    int order;
    unsigned bits;
  } points[] = {
      {0.0f, 2, 0x3FA51EB8}, {0.25f, 2, 0x3FB0AC13}, {1.0f, 2, 0x3FE8F5C3}, {4.5f, 2, 0x404310A2},
      {16.0f, 2, 0x40A147AD}, {16.5f, 1, 0x40A33FAA}, {20.0f, 1, 0x40B13D3E}, {100.0f, 1, 0x4136E83C},
      {1000.0f, 1, 0x4209EE36},
  };
  for (const auto& point : points) {
    const float x = static_cast<float>(std::sqrt(static_cast<double>(point.background)));
    const float result = divdifReference(f, a, kRows, x, point.order);
    unsigned bits = 0;
    std::memcpy(&bits, &result, sizeof bits);
    EXPECT_EQ(bits, point.bits) << "background " << point.background;
  }

  const struct {
    float value;
    const char* text;
  } fields[] = {
      {0.0f, "0.000000E+00"},       {-0.0f, "0.000000E+00"},         {1.0f, "1.000000"},
      {0.1f, "1.000000E-01"},       {0.5f, "5.000000E-01"},          {12.345678f, "12.345680"},
      {7.9999995f, "8.000000"},     {1.0078125f, "1.007813"},        {-3.75f, "-3.750000"},
      {16.0f, "16.000000"},         {-1234567.0f, "-1234567.000000"}, {1048576.5f, "1048577.000000"},
      {9999999.0f, "9999999.000000"}, {10000000.0f, "1.000000E+07"}, {12345678.0f, "1.234568E+07"},
      {0.99999994f, "9.999999E-01"}, {1.0e-4f, "1.000000E-04"},      {-1.2345678e-4f, "-1.234568E-04"},
      {3.4028235e38f, "3.402823E+38"}, {1.4e-45f, "1.401298E-45"},   {123.456787109375f, "123.456800"},
  };
  for (const auto& field : fields) EXPECT_EQ(formatReference(field.value), field.text) << field.text;
}

// ---------------------------------------------------------------------------
// The session.

struct Turn {
  std::vector<std::string> lines;  // typed in order; the last one holds the value read
  float background;                // what the turn uses
  const TurnResults* known;        // results known beforehand, if any
};

// A value text of one of the forms a user types, and the text that strtod
// reads as the same number.
struct ValueText {
  std::string typed;
  std::string plain;
};

ValueText randomValue(std::mt19937& random) {
  auto below = [&](unsigned n) { return static_cast<unsigned>(random() % n); };
  char buf[64];
  switch (below(8)) {
    case 0:  // an integer, mostly inside the table, sometimes far beyond it
      std::snprintf(buf, sizeof buf, "%u", below(5) == 0 ? below(1001) : below(21));
      return {buf, buf};
    case 1:
    case 2:  // decimals across the table and just beyond it
      std::snprintf(buf, sizeof buf, "%u.%0*u", below(25), 1 + static_cast<int>(below(4)), below(10000));
      return {buf, buf};
    case 3: {  // an exponent written with E, e, D or d
      std::snprintf(buf, sizeof buf, "%u.%02ue%d", 1 + below(9), below(100), static_cast<int>(below(4)) - 2);
      std::string typed = buf;
      typed[typed.find('e')] = "EeDd"[below(4)];
      return {typed, buf};
    }
    case 4: {  // an exponent given by its sign alone: 25-1 is 2.5
      const unsigned mantissa = 1 + below(999);
      const int exponent = static_cast<int>(below(3)) - 2;
      std::snprintf(buf, sizeof buf, "%u%+d", mantissa, exponent);
      std::string typed = buf;
      std::snprintf(buf, sizeof buf, "%ue%d", mantissa, exponent);
      return {typed, buf};
    }
    case 5: {  // around the order threshold and the table's own points
      static const char* const kNear[] = {"16", "16.0", "16.000001", "15.999999", "16.5", "15", "0.5",
                                          "14", "1", "0.0001", "1e-30", "-0", "0.", ".25", "+3"};
      const char* text = kNear[below(sizeof kNear / sizeof kNear[0])];
      return {text, text};
    }
    default:  // a small value below the first rows
      std::snprintf(buf, sizeof buf, "0.%03u", below(1000));
      return {buf, buf};
  }
}

// A line that reads as the value, in one of the ways the list-directed
// reader allows: blanks, separators, a value after it, a repeat count.
std::string decorated(const std::string& value, std::mt19937& random) {
  switch (random() % 8) {
    case 0: return "  " + value + "  ";
    case 1: return value + ",";
    case 2: return value + "/";
    case 3: return value + " 7";
    case 4: return "\t" + value + ",9,";
    case 5: return "1*" + value;
    default: return value;
  }
}

std::vector<Turn> sessionTurns() {
  std::mt19937 random(20260501);
  std::vector<Turn> turns;
  float previous = 0.0f;
  for (int i = 0; i < kTurns; ++i) {
    Turn turn{{}, 0.0f, nullptr};
    // Now and then an empty or blank line first: it prints nothing.
    if (random() % 16 == 0) turn.lines.push_back(random() % 2 ? "" : "   ");
    if (static_cast<std::size_t>(i % 1000) < std::size(kShippedTurns)) {
      const ShippedTurn& known = kShippedTurns[i % 1000];
      turn.lines.push_back(known.background);
      turn.background = readReal(known.background);
      turn.known = &known.results;
    } else if (random() % 32 == 0) {
      // A null value or a slash: the previous background again.
      static const char* const kNull[] = {",", "/", " , 7", "3*", "''", "()"};
      turn.lines.push_back(kNull[random() % std::size(kNull)]);
      turn.background = previous;
    } else {
      const ValueText value = randomValue(random);
      turn.lines.push_back(decorated(value.typed, random));
      turn.background = readReal(value.plain);
    }
    previous = turn.background;
    turns.push_back(std::move(turn));
  }
  return turns;
}

// Splits output at CR LF into its records.
std::vector<std::string> records(const std::string& bytes) {
  std::vector<std::string> out;
  std::size_t start = 0;
  for (std::size_t at; (at = bytes.find("\r\n", start)) != std::string::npos; start = at + 2) {
    out.push_back(bytes.substr(start, at - start));
  }
  out.push_back(bytes.substr(start));
  return out;
}

TEST(ConsoleSession, TenThousandTypedTurns) {
  const Table table = parseTable(shippedTable());
  const std::vector<Turn> turns = sessionTurns();

  RunOptions options;
  options.table = {TableKind::RegularFile, shippedTable(), 0644};
  options.input = {InputKind::Terminal, "", false};
  options.output.kind = OutputKind::Terminal;
  Session session(options);
  ASSERT_TRUE(session.readUntil(kBanner + kPrompt, 10s)) << testing::PrintToString(session.output());
  ASSERT_EQ(session.output(), kBanner + kPrompt);

  const std::string labels[4] = {"with 68.27% ", "with 90.00% ", "with 95.00% ", "with 99.00% "};
  int knownSeen = 0;
  for (std::size_t i = 0; i < turns.size(); ++i) {
    const Turn& turn = turns[i];
    const std::size_t start = session.output().size();
    for (const std::string& line : turn.lines) session.send(line + "\n");
    ASSERT_TRUE(session.readUntil(kPrompt, 10s))
        << "turn " << i << ", typed " << testing::PrintToString(turn.lines)
        << "\nerrors: " << testing::PrintToString(session.errors());
    const std::vector<std::string> got = records(session.output().substr(start));
    const std::string where = "turn " + std::to_string(i) + ", typed " + testing::PrintToString(turn.lines);

    // Structure: the heading, four labelled 15-column fields, an empty
    // record, the open prompt.
    ASSERT_EQ(got.size(), 7u) << where << "\n" << testing::PrintToString(got);
    ASSERT_EQ(got[0], "sensitivity is equal:") << where;
    for (int k = 0; k < 4; ++k) {
      const std::string& record = got[static_cast<std::size_t>(k) + 1];
      ASSERT_EQ(record.size(), 27u) << where << ": " << testing::PrintToString(record);
      ASSERT_EQ(record.substr(0, 12), labels[k]) << where;
    }
    ASSERT_EQ(got[5], "") << where;
    ASSERT_EQ(got[6], "background : ") << where;

    // Values: the known results, and always the reference's.
    const TurnResults expected = referenceTurn(table, turn.background);
    const std::vector<std::string> want = records(resultRecords(true, expected) + kPrompt);
    ASSERT_EQ(got, want) << where << ", background " << turn.background;
    if (turn.known) {
      ++knownSeen;
      ASSERT_EQ(got, records(resultRecords(true, *turn.known) + kPrompt)) << where;
    }
  }
  EXPECT_EQ(knownSeen, 10 * static_cast<int>(std::size(kShippedTurns)));

  session.send(std::string(1, kTerminalEndOfFile));
  EXPECT_EQ(session.wait(10s), Termination::exitedWith(1));
  EXPECT_TRUE(session.output().ends_with(kPrompt + std::string(kCrLf)));
  EXPECT_EQ(session.errors(), kConsoleEndOfFile);
  EXPECT_EQ(session.tableNow(), session.tableBefore());
}

}  // namespace
}  // namespace e2e
