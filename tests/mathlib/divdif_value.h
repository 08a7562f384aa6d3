// The value of an interpolation that is expected to succeed.
#pragma once

#include <gtest/gtest.h>

#include "divdif.h"

namespace mathlib_test {

inline float succeeded(mathlib::DivdifResult result) {
  EXPECT_EQ(result.fault, mathlib::DivdifFault::none);
  return result.value;
}

}  // namespace mathlib_test
