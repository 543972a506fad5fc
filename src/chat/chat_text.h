// Small text helpers of the chat windows.
#pragma once

#include <cstddef>
#include <string>

namespace chat {

// The leading number of a text, as the program's tags and INI values are read: blanks, tabs
// and line ends anywhere are ignored; a sign, digits, a fraction and an exponent, or &H and &O
// numbers; 0 when there is no number.
double LeadingNumber(const std::string& text);
// The text without its first n characters.
std::string DropFirstChars(const std::string& text, std::size_t n);
// Characters of UTF-8 text.
std::size_t CharCount(const std::string& text);
// Whether text begins with prefix (a non-empty prefix).
bool StartsWith(const std::string& text, const std::string& prefix);

}  // namespace chat
