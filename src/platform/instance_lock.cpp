#include "platform/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/lobby_link_unix.h"

namespace platform {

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
    const std::string path = folder_ + "/ravolt.lock";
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
    return Result::Acquired;
}

}  // namespace platform
