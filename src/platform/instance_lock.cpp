#include "platform/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "platform/lobby_link_unix.h"

namespace platform {

FileInstanceLock::FileInstanceLock(std::string folder)
    : folder_(folder.empty() ? windowFolder() : std::move(folder)) {}

FileInstanceLock::~FileInstanceLock() {
    if (fd_ >= 0)
        ::close(fd_);
}

bool FileInstanceLock::acquire() {
    if (fd_ >= 0)
        return true;
    if (!prepareWindowFolder(folder_))
        return false;
    std::string path = folder_ + "/ravolt.lock";
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return false;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    fd_ = fd;
    return true;
}

}  // namespace platform
