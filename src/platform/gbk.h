// The one text codec: UTF-8 inside the program, GBK on the wire and in files.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// UTF-8 -> GBK bytes. A character with no GBK code becomes '?'.
std::string toGbk(std::string_view utf8);
// GBK bytes -> UTF-8, ending at the first zero byte. An invalid sequence becomes U+FFFD.
std::string fromGbk(std::string_view gbk);
// GBK bytes of a fixed field: text up to the first zero byte or the end of the field.
std::string fromGbkField(const std::uint8_t* field, std::size_t size);

// Code points of UTF-8 text (invalid bytes decode as U+FFFD) and back.
std::u32string toCodePoints(std::string_view utf8);
std::string fromCodePoints(std::u32string_view cps);
std::string encodeUtf8(char32_t cp);

// Columns of a character in list boxes: 1 for a single-byte GBK code, else 2.
int gbkColumns(char32_t cp);
// True when the character is written as one GBK byte: ASCII, the euro sign (0x80) and every
// character with no GBK code (written as '?').
bool isSingleByteGbk(char32_t cp);

// Number of characters (code points) of UTF-8 text.
std::size_t charCount(std::string_view utf8);
// The first n characters of UTF-8 text.
std::string leftChars(std::string_view utf8, std::size_t n);

}  // namespace platform
