/*
 * Number reading wraps the foundations number rules: lenient for typed captions and tags, written
 * rules for the configuration file. Whole numbers are truncated and clamped. UTF-8 text is counted
 * and cut by code point through its lead bytes, and numbers are printed with two decimals at most.
 */
#include "matches/text_util.h"

#include <algorithm>
#include <cmath>

#include "foundations/numbers.h"

namespace matches {

double leadingNumber(std::string_view text) {
    return foundations::LeadingNumber(text, foundations::NumberRules::kTyped);
}

double ConfigNumber(std::string_view text) {
    return foundations::LeadingNumber(text, foundations::NumberRules::kWritten);
}

std::int64_t leadingInt(std::string_view text, std::int64_t lo, std::int64_t hi) {
    // Truncation goes toward zero before clamping. For example, "-7.9x" gives -7, and a value at
    // or past a bound returns that bound.
    const double v = std::trunc(leadingNumber(text));
    if (v <= static_cast<double>(lo))
        return lo;
    if (v >= static_cast<double>(hi))
        return hi;
    return static_cast<std::int64_t>(v);
}

std::size_t codePoints(std::string_view text) {
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char ch) {
        // Continuation bytes (10xxxxxx) are skipped, so each code point counts once whatever its
        // byte length.
        return (static_cast<unsigned char>(ch) & 0xC0) != 0x80;
    }));
}

std::string firstCodePoints(std::string_view text, std::size_t n) {
    std::size_t seen = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            // The cut falls at the byte where code point n + 1 begins. For example, "名次a" with n =
            // 1 gives "名", and n = 0 gives an empty string.
            if (seen == n)
                return std::string(text.substr(0, i));
            ++seen;
        }
    }
    return std::string(text);
}

std::string NumberText(double v) {
    return foundations::DecimalText(v, 2);
}

}  // namespace matches
