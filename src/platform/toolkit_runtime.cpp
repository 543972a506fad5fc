#include "platform/toolkit_runtime.h"

#include <fcntl.h>
#include <netdb.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/end_removal.h"

namespace platform {

ToolkitRuntimeFolder::ToolkitRuntimeFolder() {
    if (const char* set = std::getenv("XDG_RUNTIME_DIR"); set != nullptr && *set != '\0')
        return;
    // In $TMPDIR, else in /tmp. Where TMPDIR names no folder this user can make one in (none
    // there, a file, one closed to the user), the toolkit would fall back on a folder of its
    // own, which stays; as root, for a TMPDIR that is not there, at the file system's root.
    std::vector<std::string> bases;
    if (const char* tmp = std::getenv("TMPDIR"); tmp != nullptr && *tmp == '/')
        bases.emplace_back(tmp);
    if (bases.empty() || bases.front() != "/tmp")
        bases.emplace_back("/tmp");
    for (const std::string& base : bases) {
        std::string pattern = base + "/ravolt-start-XXXXXX";
        int err = 0;
        {
            // No end signal between making the folder and holding it for the end.
            const EndSignalsDeferred deferred;
            if (::mkdtemp(pattern.data()) != nullptr) {  // made 0700
                folder_ = pattern;
                slot_ = holdForEnd(AT_FDCWD, folder_, true);
            } else {
                err = errno;
            }
        }
        if (!folder_.empty())
            break;
        why_ += (why_.empty() ? "" : ", nor in ") + base + " (" + std::strerror(err) + ")";
    }
    if (folder_.empty()) {
        why_ = "no folder for the window toolkit's start can be made in " + why_;
        return;
    }
    why_.clear();
    ::setenv("XDG_RUNTIME_DIR", folder_.c_str(), 1);
    // The toolkit aborts where it cannot start (a display that does not answer, a refused
    // connection, no platform plug-in): what is held goes first, then the abort ends the
    // program as it would have.
    struct sigaction sa {};
    sa.sa_handler = [](int sig) {
        removeHeldForEnd();
        ::signal(sig, SIG_DFL);
        ::raise(sig);  // taken as this handler returns
    };
    ::sigemptyset(&sa.sa_mask);
    abortHandled_ = ::sigaction(SIGABRT, &sa, &wasAbort_) == 0;
}

ToolkitRuntimeFolder::~ToolkitRuntimeFolder() {
    if (folder_.empty())
        return;
    if (abortHandled_)
        ::sigaction(SIGABRT, &wasAbort_, nullptr);
    ::unsetenv("XDG_RUNTIME_DIR");
    const EndSignalsDeferred deferred;  // no end between giving the folder up and removing it
    if (releaseForEnd(slot_))
        ::rmdir(folder_.c_str());  // only when empty
}

namespace {

// Whether a stream socket connects to `addr`; errno says why not. A local server whose queue
// of connections is full is there all the same (EAGAIN): no wait for it.
bool connects(int family, const sockaddr* addr, socklen_t length) {
    const int fd =
        ::socket(family, SOCK_STREAM | SOCK_CLOEXEC | (family == AF_UNIX ? SOCK_NONBLOCK : 0), 0);
    if (fd < 0)
        return false;
    const bool connected =
        ::connect(fd, addr, length) == 0 || (family == AF_UNIX && errno == EAGAIN);
    const int err = errno;
    ::close(fd);
    errno = err;
    return connected;
}

// Whether the local socket at `path` (abstract: a leading '\0') takes a connection.
bool unixConnects(const std::string& path) {
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    if (path.size() >= sizeof addr.sun_path) {
        errno = ENAMETOOLONG;
        return false;
    }
    std::memcpy(addr.sun_path, path.data(), path.size());
    return connects(AF_UNIX, reinterpret_cast<const sockaddr*>(&addr),
                    static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + path.size() +
                                           (path[0] == '\0' ? 0 : 1)));
}

// Whether `host` takes a TCP connection on `port`; `why` says why not.
bool tcpConnects(const std::string& host, int port, std::string& why) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (const int rc = ::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found);
        rc != 0) {
        why = "the host " + host + " is not found (" + ::gai_strerror(rc) + ")";
        return false;
    }
    bool connected = false;
    int err = 0;
    for (const addrinfo* a = found; a != nullptr && !connected; a = a->ai_next) {
        connected = connects(a->ai_family, a->ai_addr, a->ai_addrlen);
        err = errno;
    }
    ::freeaddrinfo(found);
    if (!connected)
        why = "nothing answers at " + host + " port " + std::to_string(port) + " (" +
              std::strerror(err) + ")";
    return connected;
}

}  // namespace

std::string xDisplayProblem() {
    const char* set = std::getenv("DISPLAY");
    if (set == nullptr || *set == '\0')
        return "";
    if (const char* wayland = std::getenv("WAYLAND_DISPLAY"); wayland != nullptr && *wayland)
        return "";
    if (const char* qpa = std::getenv("QT_QPA_PLATFORM");
        qpa != nullptr && *qpa != '\0' && std::strncmp(qpa, "xcb", 3) != 0)
        return "";
    const std::string display = set;
    const std::string said = "the display " + display + " (DISPLAY) does not answer: ";
    // [protocol/]host:number[.screen]
    std::string protocol, rest = display;
    if (const auto slash = rest.find('/'); slash != std::string::npos && slash > 0) {
        protocol = rest.substr(0, slash);
        rest.erase(0, slash + 1);
    }
    const auto colon = rest.rfind(':');
    std::string number = colon == std::string::npos ? "" : rest.substr(colon + 1);
    number = number.substr(0, number.find('.'));
    const bool digits = !number.empty() && number.size() <= 5 &&
                        number.find_first_not_of("0123456789") == std::string::npos;
    if (colon == std::string::npos || !digits || (colon > 0 && rest[colon - 1] == ':'))
        return said + "it is no display name (they read host:number, as :0)";
    const int n = std::atoi(number.c_str());
    std::string host = rest.substr(0, colon);
    std::string why;
    if (host.empty() || host == "unix" || protocol == "unix") {
        const std::string path = "/tmp/.X11-unix/X" + number;
        if (unixConnects(std::string(1, '\0') + path) || unixConnects(path))
            return "";
        why = "nothing answers at " + path + " (" + std::strerror(errno) + ")";
        if (protocol == "unix")
            return said + why;
        host = "localhost";
    }
    std::string tcpWhy;
    if (6000 + n <= 65535 && tcpConnects(host, 6000 + n, tcpWhy))
        return "";
    return said + (why.empty() ? tcpWhy : why);
}

}  // namespace platform
