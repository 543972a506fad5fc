#include "platform/instance_lock.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/lobby_link_unix.h"

namespace platform {

namespace {

constexpr const char* kLockFile = "ravolt.lock";

// The tag of the lock file in `folder`: 64-bit FNV-1a of its full path, in hex; "" when the
// path cannot be resolved.
std::string tagOf(const std::string& folder) {
    char resolved[PATH_MAX];
    if (!::realpath(folder.c_str(), resolved))
        return {};
    const std::string path = std::string(resolved) + "/" + kLockFile;
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (const char ch : path) {
        hash ^= static_cast<unsigned char>(ch);
        hash *= 0x100000001b3ull;
    }
    static const char* kHex = "0123456789abcdef";
    std::string tag(InstanceLock::kTagLength, '0');
    for (std::size_t i = tag.size(); i-- > 0; hash >>= 4) tag[i] = kHex[hash & 15];
    return tag;
}

}  // namespace

FileInstanceLock::FileInstanceLock(std::string folder)
    : folder_(folder.empty() ? windowFolder() : std::move(folder)) {}

FileInstanceLock::~FileInstanceLock() {
    if (fd_ >= 0)
        ::close(fd_);
}

FileInstanceLock::Result FileInstanceLock::acquire() {
    if (fd_ >= 0)
        return Result::Acquired;
    if (!prepareWindowFolder(folder_, &problem_))
        return Result::Unusable;
    const std::string path = folder_ + "/" + kLockFile;
    // O_NOFOLLOW: a link planted in place of the lock file is refused, as is a folder.
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        problem_ = "the lock file " + path + " cannot be opened: " + std::strerror(errno);
        return Result::Unusable;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int err = errno;
        ::close(fd);
        if (err == EWOULDBLOCK)
            return Result::HeldElsewhere;
        problem_ = "the lock file " + path + " cannot be locked: " + std::strerror(err);
        return Result::Unusable;
    }
    fd_ = fd;
    tag_ = tagOf(folder_);
    return Result::Acquired;
}

}  // namespace platform
