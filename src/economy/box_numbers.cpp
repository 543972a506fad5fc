/*
 * Checks typed box text against the typed whole-number rules, and writes values as whole decimal
 * text.
 */
#include "economy/box_numbers.h"

#include <cmath>

namespace economy {

bool IsWholeNumberText(std::string_view text) {
    return foundations::WholeNumber(text, foundations::NumberRules::kTyped).has_value();
}

// Truncating first means -2.7 gives "-2", not a rounded value.
std::string WholeText(double value) {
    return foundations::DecimalText(std::trunc(value), 0);
}

}  // namespace economy
