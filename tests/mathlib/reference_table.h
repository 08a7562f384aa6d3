// The sensitivity table the routine is checked against: 20 backgrounds b,
// abscissae float(sqrt(b)) (correctly rounded), and the tabulated values.
#pragma once

#include <array>
#include <cmath>
#include <cstddef>

namespace mathlib_test {

inline constexpr int kRows = 20;

inline constexpr std::array<double, kRows> kBackgrounds = {
    0.0, 0.5, 1.0, 1.5, 2.0, 2.5, 3.0, 3.5, 4.0, 5.0,
    6.0, 7.0, 8.0, 9.0, 10.0, 11.0, 12.0, 13.0, 14.0, 15.0};

inline constexpr std::array<float, kRows> kValues = {
    1.29f, 1.52f, 1.82f, 2.07f, 2.29f, 2.45f, 2.62f, 2.78f, 2.91f, 3.18f,
    3.40f, 3.61f, 3.80f, 3.98f, 4.16f, 4.32f, 4.47f, 4.62f, 4.76f, 4.90f};

// The square root of a double rounded to float is the correctly rounded
// float square root of a float argument.
inline float rootOf(double background) {
  return static_cast<float>(std::sqrt(background));
}

inline std::array<float, kRows> abscissae() {
  std::array<float, kRows> a{};
  for (std::size_t i = 0; i < a.size(); ++i) a[i] = rootOf(kBackgrounds[i]);
  return a;
}

}  // namespace mathlib_test
