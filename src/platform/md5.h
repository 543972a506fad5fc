// The MD5 digest (RFC 1321), given as 32 lower-case hex digits. Used to name the window sockets
// and, through the foundations' wrappers, for texts, byte arrays and files.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

// A digest fed in pieces: update() any number of times, then hexDigest().
class Md5 {
  public:
    void update(const void* data, std::size_t size);
    // The digest of every byte given so far; the object is left as it was, so more may follow.
    std::string hexDigest() const;

  private:
    void block(const unsigned char* p);

    std::array<std::uint32_t, 4> state_{0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476};
    unsigned char pending_[64] = {};
    std::size_t used_ = 0;  // bytes in pending_
    std::uint64_t total_ = 0;
};

// The digest of `size` bytes at `data`.
std::string md5Hex(const void* data, std::size_t size);

}  // namespace platform
