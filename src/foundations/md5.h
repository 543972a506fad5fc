// MD5 digests (RFC 1321) as 32 lower-case hexadecimal digits.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace foundations {

// The digest of the text's GBK bytes; "" for the empty text.
std::string Md5HexOfString(const std::string& text);
// The digest of the first `count` bytes of data (no more than data holds; none when count is
// 0 or negative).
std::string Md5HexOfBytes(std::int32_t count, std::span<const std::uint8_t> data);
// The digest of the whole file, one of the program's own (the match file). A missing file (or a
// link, read as none) gives the digest of empty input; a file of 2^28 bytes or more, or one that
// cannot be read, gives "".
std::string Md5HexOfFile(const std::string& path);

// Files from this size on are too large to digest.
inline constexpr std::int64_t kMd5MaxBytes = std::int64_t{1} << 28;

}  // namespace foundations
