#include "platform/instance_lock.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/lobby_link_unix.h"
#include "platform/md5.h"

namespace platform {

namespace {

constexpr const char* kLockFile = "ravolt.lock";

// The tag of the lock file in `folder` (open as `fd`): the first hex digits of the MD5 of its
// full path, the one of the folder open where /proc names it; "" when the path cannot be
// resolved.
std::string tagOf(const std::string& folder, int fd) {
    char resolved[PATH_MAX];
    struct stat open {
    }, named{};
    const bool viaProc = ::realpath(("/proc/self/fd/" + std::to_string(fd)).c_str(), resolved) &&
                         ::fstat(fd, &open) == 0 && ::stat(resolved, &named) == 0 &&
                         open.st_dev == named.st_dev && open.st_ino == named.st_ino;
    if (!viaProc && !::realpath(folder.c_str(), resolved))
        return {};
    const std::string path = std::string(resolved) + "/" + kLockFile;
    return md5Hex(path.data(), path.size()).substr(0, InstanceLock::kTagLength);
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
    const WindowFolder folder(folder_);
    if (!folder.open()) {
        problem_ = folder.why();
        return Result::Unusable;
    }
    const std::string path = folder_ + "/" + kLockFile;
    // Opened in the folder that passed the checks. O_NOFOLLOW: a link planted in place of the
    // lock file is refused, as is a folder.
    int fd = ::openat(folder.fd(), kLockFile, O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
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
    tag_ = tagOf(folder_, folder.fd());
    return Result::Acquired;
}

}  // namespace platform
