#include "error_condition.h"

namespace recio {
namespace {

// Indexed by ErrorCondition; the order must follow the enumeration.
constexpr ConditionInfo kConditions[kErrorConditionCount] = {
    {6416, false, "fc_tab12.dat was looked for in the current directory and is not there"},
    {6414, false, "fc_tab12.dat exists but may not be opened (no permission, or it is a directory)"},
    {6412, false, "the system refused the request to open fc_tab12.dat"},
    {6417, false, "no file descriptor is left to open fc_tab12.dat"},
    {6700, false, "not enough memory to connect the table file"},
    {6501, false, "end of input: another line was needed and there is none"},
    {6500, false, "the input could not be read"},
    {6407, false, "the typed line is too long: at most 131 characters fit on one line"},
    {6422, false, "standard output is full: no space left on the device"},
    {6421, false, "writing to standard output is not permitted"},
    {6100, false, "the repeat count before '*' is too large"},
    {6101, false, "the repeat count before '*' is not a whole number"},
    {6102, false, "the number is beyond the double-precision range, or longer than 259 characters"},
    {6103, false, "expected a number, found text that is not a number"},
    {6104, false, "the number is outside the single-precision range (magnitude above 3.4028235E+38)"},
    {6302, false, "the based repeat count before '*' has a second '#'"},
    {6303, false, "the base of the repeat count before '*' is not between 2 and 36"},
    {6502, false, "the repeat count before '*' is zero or missing"},
    {6503, false, "the value has a second repeat count ('*')"},
    {6504, false, "expected a number, found a quoted or parenthesized value"},
    {6201, true, "sqrt: DOMAIN error"},
    {6101, true, "floating-point error: invalid"},
    {6103, true, "floating-point error: divide by zero"},
    {6104, true, "floating-point error: overflow"},
};

}  // namespace

const ConditionInfo& conditionInfo(ErrorCondition condition) {
  return kConditions[static_cast<int>(condition)];
}

}  // namespace recio
