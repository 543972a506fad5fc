// Numbers typed into the stake and purchase boxes, and the whole-number texts the economy's
// boxes and labels show.
#pragma once

#include <string>
#include <string_view>

#include "foundations/numbers.h"

namespace economy {

// The number a box's text begins with (leading blanks skipped, a sign, digits and a fraction);
// 0 when it begins with none. Capped at +-1e9 so that counts stay in range.
inline double BoxValue(std::string_view text) {
    return foundations::BoxNumber(text);
}
// Whether the whole text (blanks around it allowed) is one such number.
bool IsWholeNumberText(std::string_view text);
// A whole number as plain decimal digits, a leading minus when negative; the value is truncated
// toward zero first. Never an exponent, never grouping.
std::string WholeText(double value);

}  // namespace economy
