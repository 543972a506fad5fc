/*
 * Opens event-loop sockets non-blocking and close-on-exec, and releases a watched descriptor
 * together with its watch.
 */
#include "platform/fd_util.h"

#include <sys/socket.h>
#include <unistd.h>

namespace platform {

int loopSocket(int domain, int type) {
    return ::socket(domain, type | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
}

void closeWatched(Runtime& rt, WatchId& watch, int& fd) {
    if (watch != 0)
        rt.unwatchFd(watch);
    // Both are reset, so a second call on the same pair does nothing.
    watch = 0;
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

}  // namespace platform
