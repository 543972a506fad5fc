// Small text helpers of the chat windows.
#pragma once

#include <cstddef>
#include <string>

namespace chat {

// The leading numeric part of a text (the phrase count of chat.ini, a button's tag): spaces in
// front skipped, then a sign, digits, a fraction and an exponent; 0 when there is none. A value
// too large for a double is an infinity of its sign.
double LeadingNumber(const std::string& text);
// The text without its first n characters.
std::string DropFirstChars(const std::string& text, std::size_t n);
// Characters of UTF-8 text.
std::size_t CharCount(const std::string& text);
// Whether text begins with prefix (a non-empty prefix).
bool StartsWith(const std::string& text, const std::string& prefix);

}  // namespace chat
