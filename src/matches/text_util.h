// Small text helpers of the match code: numbers read leniently from captions, tags and the
// configuration file, pieces of a list, and whole numbers printed without an exponent.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace matches {

// The leading number of a caption or a tag, as a typed box's (blanks and tabs skipped first, an
// optional sign, digits and one '.'); 0 when there is none.
double leadingNumber(std::string_view text);
// A number of the match configuration file, as its number attributes are read, and so also a
// key, a count or a place of its fee and prize lists and a room id of its stake table: the
// leading number as the file writes it (an exponent allowed), 0 when there is none, an
// infinity for a value beyond a double's range. Not rounded.
double ConfigNumber(std::string_view text);
// The leading number as a whole number, truncated and held within [lo, hi].
std::int64_t leadingInt(std::string_view text, std::int64_t lo = INT32_MIN,
                        std::int64_t hi = INT32_MAX);
// The number of code points of a UTF-8 text, and its first n code points.
std::size_t codePoints(std::string_view text);
std::string firstCodePoints(std::string_view text, std::size_t n);
// A number as the player reads it: whole numbers without decimals, others with at most two,
// never with an exponent.
std::string NumberText(double v);

}  // namespace matches
