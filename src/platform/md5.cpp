/*
 * Computes the MD5 digest of bytes given in pieces. update() gathers input into 64-byte blocks and
 * hands each full block to block(), which mixes it into the four state words. hexDigest() pads a
 * copy with one or two final blocks and prints its state as hex. total_ counts every byte ever
 * given and sets the length written into the padding.
 */
#include "platform/md5.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace platform {

namespace {

// One constant per step of block(), added in step i.
constexpr std::array<std::uint32_t, 64> kSine = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};

// The rotation count for each step of block(): four groups of sixteen, each group cycling its own
// four counts.
constexpr std::array<int, 64> kShift = {7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22,
                                        5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20,
                                        4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
                                        6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21};

// c always comes from kShift, so it lies in 4..23 and neither shift reaches 32.
std::uint32_t rotl(std::uint32_t x, int c) {
    return (x << c) | (x >> (32 - c));
}

}  // namespace

void Md5::block(const unsigned char* p) {
    std::uint32_t m[16];
    // Reads the block as sixteen little-endian words: bytes 01 02 03 04 give 0x04030201.
    for (int i = 0; i < 16; ++i) {
        m[i] = std::uint32_t(p[i * 4]) | std::uint32_t(p[i * 4 + 1]) << 8 |
               std::uint32_t(p[i * 4 + 2]) << 16 | std::uint32_t(p[i * 4 + 3]) << 24;
    }
    std::uint32_t a = state_[0], b = state_[1], c = state_[2], d = state_[3];
    for (int i = 0; i < 64; ++i) {
        std::uint32_t f;
        int g;
        // Each group of sixteen steps uses its own mixing function and order of message words:
        // step 17 takes m[6], step 32 takes m[5] and step 48 takes m[0].
        if (i < 16) {
            f = (b & c) | (~b & d);
            g = i;
        } else if (i < 32) {
            f = (d & b) | (~d & c);
            g = (5 * i + 1) % 16;
        } else if (i < 48) {
            f = b ^ c ^ d;
            g = (3 * i + 5) % 16;
        } else {
            f = c ^ (b | ~d);
            g = (7 * i) % 16;
        }
        std::uint32_t next = d;
        d = c;
        c = b;
        b = b + rotl(a + f + kSine[i] + m[g], kShift[i]);
        a = next;
    }
    // The block's result is added to the state rather than stored over it.
    state_[0] += a;
    state_[1] += b;
    state_[2] += c;
    state_[3] += d;
}

void Md5::update(const void* data, std::size_t size) {
    if (size == 0)
        return;  // data may be null then
    const auto* bytes = static_cast<const unsigned char*>(data);
    // Counted before buffering, so the length in the padding includes bytes still pending.
    total_ += size;
    // With 60 bytes pending and 10 given, 4 complete the block, which is digested, and the other 6
    // stay pending.
    if (used_ != 0) {  // fill the pending block first
        std::size_t take = std::min(size, sizeof pending_ - used_);
        std::memcpy(pending_ + used_, bytes, take);
        used_ += take;
        bytes += take;
        size -= take;
        if (used_ < sizeof pending_)
            return;
        block(pending_);
        used_ = 0;
    }
    // Whole blocks are digested straight from the input; fewer than 64 remaining bytes wait in
    // pending_.
    for (; size >= 64; bytes += 64, size -= 64) block(bytes);
    if (size != 0)
        std::memcpy(pending_, bytes, size);
    used_ = size;
}

std::string Md5::hexDigest() const {
    // The pending bytes, the 0x80 marker, zero padding and the bit length, in one or two blocks,
    // digested on a copy so that this object can take more input.
    Md5 end = *this;
    unsigned char tail[128] = {};
    if (used_ != 0)
        std::memcpy(tail, pending_, used_);
    tail[used_] = 0x80;
    // Below 56 pending bytes, the marker and the 8 length bytes fit in one block. At 56, the
    // marker takes byte 56 and the length needs a second block.
    std::size_t tailSize = used_ < 56 ? 64 : 128;
    // The length is in bits, written low byte first into the last 8 bytes.
    std::uint64_t bits = total_ * 8;
    for (int i = 0; i < 8; ++i)
        tail[tailSize - 8 + i] = static_cast<unsigned char>(bits >> (8 * i));
    for (std::size_t i = 0; i < tailSize; i += 64) end.block(tail + i);

    static const char* digits = "0123456789abcdef";
    std::string out;
    out.reserve(32);
    // Each state word is printed low byte first, with the high nibble before the low.
    for (std::uint32_t word : end.state_) {
        for (int i = 0; i < 4; ++i) {
            unsigned v = (word >> (8 * i)) & 0xff;
            out.push_back(digits[v >> 4]);
            out.push_back(digits[v & 15]);
        }
    }
    return out;
}

std::string md5Hex(const void* data, std::size_t size) {
    Md5 md5;
    md5.update(data, size);
    return md5.hexDigest();
}

}  // namespace platform
