// The options of a Gaussian measurement that are more than a number or a
// list: its physical range, and what its options cannot be together.
#pragma once

#include <string>

#include "option_table.h"
#include "options.h"

namespace fctable {

// "LO:HI": two numbers within the row's bounds, LO below HI, HI a number or
// inf. Throws UsageError otherwise.
void readRange(const OptionSpec& spec, const std::string& text, GaussianMeasurement& measurement);

// A belt or coverage takes one level, and means within the range. Throws
// UsageError.
void checkGaussianOptions(const Options& options);

// "0:inf", "-1:1": the range as --range takes it.
std::string rangeText(const GaussianMeasurement& measurement);

}  // namespace fctable
