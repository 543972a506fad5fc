// Code run in a forked child of the test, for what changes the whole process (its user, its
// mounts) and must not stay with the test: what the child says comes back through a pipe.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <string>

namespace support {

// Runs `say` in a forked child and returns the text it returned, once the child has ended.
inline std::string childSays(const std::function<std::string()>& say) {
    int out[2];
    if (::pipe(out) != 0)
        return std::string("no pipe: ") + std::strerror(errno);
    const pid_t child = ::fork();
    if (child < 0) {
        const std::string why = std::string("no child: ") + std::strerror(errno);
        ::close(out[0]);
        ::close(out[1]);
        return why;
    }
    if (child == 0) {
        ::close(out[0]);
        const std::string said = say();
        const ssize_t n = ::write(out[1], said.data(), said.size());
        ::_exit(n == static_cast<ssize_t>(said.size()) ? 0 : 1);
    }
    ::close(out[1]);
    std::string said;
    char buf[512];
    for (ssize_t n; (n = ::read(out[0], buf, sizeof buf)) > 0;)
        said.append(buf, static_cast<std::size_t>(n));
    ::close(out[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    return said;
}

}  // namespace support
