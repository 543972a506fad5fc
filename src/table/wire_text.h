// Texts of the seating and leaving frames, read as the server writes them: double-byte GBK
// characters taken byte by byte or two bytes at a time, decoded to UTF-8.
#pragma once

#include <cstddef>
#include <string>

#include "foundations/frame.h"

namespace table {

// Bytes from..end-1, character by character: a byte below 128 is one character, a byte of 128
// or more leads a two-byte character with the byte after it. A zero byte where a character
// would start ends the text. A lead byte in the last place takes the byte at `end` as its
// trail when `trailPastEnd` (and that byte is in the frame), else it stands alone.
std::string DbcsText(const foundations::Frame& f, std::size_t from, std::size_t end,
                     bool trailPastEnd);

// Bytes from..end-1 two at a time, each pair one character whatever its bytes; a pair whose
// first byte is zero ends the text. A pair that is no GBK character decodes byte by byte (a
// zero second byte is dropped, a lone lead byte is the replacement character).
std::string PairText(const foundations::Frame& f, std::size_t from, std::size_t end);

}  // namespace table
