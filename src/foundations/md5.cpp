/*
 * Computes MD5 hex digests of three inputs: text after conversion to GBK, a prefix of a byte span,
 * and a whole file read in 64 KiB chunks under a size cap that is checked both before opening and
 * while reading.
 */
#include "foundations/md5.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "platform/files.h"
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
    // The count is clamped to what the span holds: count 10 on 4 bytes digests 4 bytes, and count
    // -5 digests none, giving the digest of empty input.
    const std::size_t n = count > 0 ? std::min(static_cast<std::size_t>(count), data.size()) : 0;
    return platform::md5Hex(data.data(), n);
}

std::string Md5HexOfFile(const std::string& path) {
    struct stat st {};
    // Missing, or a link (which reads as no file): the digest of no bytes.
    if (::lstat(path.c_str(), &st) != 0 || S_ISLNK(st.st_mode))
        return platform::md5Hex(nullptr, 0);
    // The size from lstat refuses a large file before it is opened; 2^28 bytes or more gives "".
    if (st.st_size >= kMd5MaxBytes)
        return {};
    const int fd = platform::openRegularFile(path, platform::FileOrigin::Own);
    if (fd < 0)
        return {};
    platform::Md5 md5;
    std::int64_t total = 0;
    std::uint8_t chunk[65536];
    bool ok = true;
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        // A read interrupted by a signal is retried instead of ending the digest early.
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        total += n;
        // Checked again because the file may have grown since lstat; reaching the cap throws away
        // the partial digest.
        if (total >= kMd5MaxBytes) {
            ok = false;  // grew while being read
            break;
        }
        md5.update(chunk, static_cast<std::size_t>(n));
    }
    ::close(fd);
    // A read error or an oversized file gives "", while a clean end of file gives the digest.
    return ok ? md5.hexDigest() : std::string();
}

}  // namespace foundations
