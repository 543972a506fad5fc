// A small MD5 digest (RFC 1321) for the platform's own needs: naming the window sockets.
#pragma once

#include <cstddef>
#include <string>

namespace platform {

// The 32 lower-case hex digits of the MD5 digest of `size` bytes at `data`.
std::string md5Hex(const void* data, std::size_t size);

}  // namespace platform
