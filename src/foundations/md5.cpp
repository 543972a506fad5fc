#include "foundations/md5.h"

#include <sys/stat.h>

#include <array>
#include <cstdio>
#include <cstring>

#include "platform/gbk.h"

namespace foundations {

namespace {

class Md5 {
  public:
    void update(const std::uint8_t* data, std::size_t size) {
        while (size > 0) {
            std::size_t take = std::min(size, sizeof block_ - used_);
            std::memcpy(block_ + used_, data, take);
            used_ += take;
            data += take;
            size -= take;
            total_ += take;
            if (used_ == sizeof block_) {
                transform(block_);
                used_ = 0;
            }
        }
    }

    std::string hex() {
        const std::uint64_t bits = total_ * 8;
        static const std::uint8_t pad[64] = {0x80};
        std::size_t padLen = used_ < 56 ? 56 - used_ : 120 - used_;
        update(pad, padLen);
        std::uint8_t length[8];
        for (int i = 0; i < 8; ++i) length[i] = static_cast<std::uint8_t>(bits >> (8 * i));
        update(length, 8);
        static const char digits[] = "0123456789abcdef";
        std::string out;
        out.reserve(32);
        for (std::uint32_t word : state_) {
            for (int i = 0; i < 4; ++i) {
                auto b = static_cast<std::uint8_t>(word >> (8 * i));  // least significant first
                out += digits[b >> 4];
                out += digits[b & 15];
            }
        }
        return out;
    }

  private:
    static std::uint32_t rotl(std::uint32_t x, int c) { return (x << c) | (x >> (32 - c)); }

    void transform(const std::uint8_t* p) {
        static const std::uint32_t K[64] = {
            0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613,
            0xfd469501, 0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193,
            0xa679438e, 0x49b40821, 0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d,
            0x02441453, 0xd8a1e681, 0xe7d3fbc8, 0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed,
            0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a, 0xfffa3942, 0x8771f681, 0x6d9d6122,
            0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70, 0x289b7ec6, 0xeaa127fa,
            0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665, 0xf4292244,
            0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
            0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb,
            0xeb86d391};
        static const int S[64] = {7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22,
                                  5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20,
                                  4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
                                  6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21};
        std::uint32_t M[16];
        for (int i = 0; i < 16; ++i) {
            M[i] = static_cast<std::uint32_t>(p[4 * i]) |
                   (static_cast<std::uint32_t>(p[4 * i + 1]) << 8) |
                   (static_cast<std::uint32_t>(p[4 * i + 2]) << 16) |
                   (static_cast<std::uint32_t>(p[4 * i + 3]) << 24);
        }
        std::uint32_t a = state_[0], b = state_[1], c = state_[2], d = state_[3];
        for (int i = 0; i < 64; ++i) {
            std::uint32_t f;
            int g;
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
            std::uint32_t next = b + rotl(a + f + K[i] + M[g], S[i]);
            a = d;
            d = c;
            c = b;
            b = next;
        }
        state_[0] += a;
        state_[1] += b;
        state_[2] += c;
        state_[3] += d;
    }

    std::array<std::uint32_t, 4> state_{0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476};
    std::uint8_t block_[64] = {};
    std::size_t used_ = 0;
    std::uint64_t total_ = 0;
};

}  // namespace

std::string Md5HexOfString(const std::string& text) {
    if (text.empty())
        return {};
    const std::string bytes = platform::toGbk(text);
    Md5 md5;
    md5.update(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    return md5.hex();
}

std::string Md5HexOfBytes(std::int32_t count, std::span<const std::uint8_t> data) {
    Md5 md5;
    if (count > 0)
        md5.update(data.data(), std::min(static_cast<std::size_t>(count), data.size()));
    return md5.hex();
}

std::string Md5HexOfFile(const std::string& path) {
    struct stat st {};
    if (stat(path.c_str(), &st) != 0)
        return Md5().hex();  // missing: the digest of no bytes
    if (st.st_size >= kMd5MaxBytes)
        return {};
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return {};
    Md5 md5;
    std::int64_t total = 0;
    std::uint8_t chunk[65536];
    std::size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) {
        total += static_cast<std::int64_t>(n);
        if (total >= kMd5MaxBytes)
            break;  // grew while being read
        md5.update(chunk, n);
    }
    const bool ok = !std::ferror(f) && total < kMd5MaxBytes;
    std::fclose(f);
    return ok ? md5.hex() : std::string();
}

}  // namespace foundations
