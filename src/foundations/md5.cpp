#include "foundations/md5.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>

#include "platform/gbk.h"
#include "platform/md5.h"

namespace foundations {

std::string Md5HexOfString(const std::string& text) {
    if (text.empty())
        return {};
    const std::string bytes = platform::toGbk(text);
    return platform::md5Hex(bytes.data(), bytes.size());
}

std::string Md5HexOfBytes(std::int32_t count, std::span<const std::uint8_t> data) {
    const std::size_t n = count > 0 ? std::min(static_cast<std::size_t>(count), data.size()) : 0;
    return platform::md5Hex(data.data(), n);
}

std::string Md5HexOfFile(const std::string& path) {
    struct stat st {};
    if (stat(path.c_str(), &st) != 0)
        return platform::md5Hex(nullptr, 0);  // missing: the digest of no bytes
    if (st.st_size >= kMd5MaxBytes)
        return {};
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return {};
    platform::Md5 md5;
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
    return ok ? md5.hexDigest() : std::string();
}

}  // namespace foundations
