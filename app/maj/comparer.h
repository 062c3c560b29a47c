// Comparison of two version texts by their first four runs of decimal digits, so that 1.10.0 is
// newer than 1.9.2 and 1.0.1 equals 1.0.1.0.
#pragma once

#include <string_view>

namespace tam_maj {

// 1 when `a` is newer than `b`, -1 when it is older, 0 when both read the same four numbers.
// Every character other than an ASCII digit only separates numbers; runs may be of any length.
int comparer(std::string_view a, std::string_view b);

} // namespace tam_maj
