#include "platform/lobby_link_unix.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstddef>
#include <cstdlib>
#include <cstring>

#include "platform/fd_util.h"
#include "platform/md5.h"

namespace platform {

namespace {

bool makeAddress(const std::string& path, sockaddr_un& addr) {
    addr = {};
    addr.sun_family = AF_UNIX;
    if (path.size() >= sizeof addr.sun_path)
        return false;
    std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
    return true;
}

int datagramSocket() {
    return loopSocket(AF_UNIX, SOCK_DGRAM);
}

// The address of `path` and a fresh datagram socket to use with it; -1 when the path is too
// long or no socket can be had.
int socketFor(const std::string& path, sockaddr_un& addr) {
    return makeAddress(path, addr) ? datagramSocket() : -1;
}

// True when a socket is bound at `path` and takes datagrams (a connect to a stale name is
// refused; nothing is sent).
bool socketAlive(const std::string& path) {
    sockaddr_un addr;
    if (!makeAddress(path, addr))
        return false;
    const int fd = datagramSocket();
    if (fd < 0) {
        // No descriptor to check with: a bound name is taken for a live window rather than
        // reported gone, which would end the program.
        struct stat st {};
        return ::lstat(path.c_str(), &st) == 0 && S_ISSOCK(st.st_mode);
    }
    bool alive = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    ::close(fd);
    return alive;
}

template <class T>
bool parseNumber(std::string_view& text, T& out) {
    const char* begin = text.data();
    const char* end = text.data() + text.size();
    if (begin == end || (*begin != '-' && (*begin < '0' || *begin > '9')))
        return false;
    auto [next, ec] = std::from_chars(begin, end, out);
    if (ec != std::errc())
        return false;
    text.remove_prefix(static_cast<std::size_t>(next - begin));
    return true;
}

}  // namespace

std::string windowFolder() {
    if (const char* dir = std::getenv("RAVOLT_WINDOW_DIR"); dir != nullptr && *dir != '\0')
        return dir;
    if (const char* run = std::getenv("XDG_RUNTIME_DIR"); run != nullptr && *run != '\0')
        return std::string(run) + "/ravolt-windows";
    return "/tmp/ravolt-windows-" + std::to_string(::getuid());
}

bool prepareWindowFolder(const std::string& folder, std::string* why) {
    auto refuse = [&](const std::string& reason) {
        if (why)
            *why = "the window folder " + folder + " " + reason;
        return false;
    };
    if (folder.empty())
        return refuse("is not named");
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return refuse(std::string("cannot be made: ") + std::strerror(errno));
    struct stat st {};
    // lstat: a symbolic link planted in place of the folder is refused as well.
    if (::lstat(folder.c_str(), &st) != 0)
        return refuse(std::string("cannot be read: ") + std::strerror(errno));
    if (!S_ISDIR(st.st_mode))
        return refuse("is not a folder (a link or a file)");
    if (st.st_uid != ::geteuid())
        return refuse("belongs to another user");
    if ((st.st_mode & 077) != 0)
        return refuse("is open to other users");
    return true;
}

std::string windowSocketPath(const std::string& folder, std::string_view caption) {
    return folder + "/" + md5Hex(caption.data(), caption.size());
}

std::optional<WindowMessage> parseWindowMessage(std::string_view text) {
    WindowMessage m;
    if (!parseNumber(text, m.msg))
        return std::nullopt;
    if (text.empty() || text.front() != ' ')
        return std::nullopt;
    text.remove_prefix(1);
    if (!parseNumber(text, m.wParam))
        return std::nullopt;
    if (text.empty() || text.front() != ' ')
        return std::nullopt;
    text.remove_prefix(1);
    if (!parseNumber(text, m.lParam))
        return std::nullopt;
    if (!text.empty())
        return std::nullopt;
    return m;
}

std::string formatWindowMessage(int msg, long wParam, long lParam) {
    return std::to_string(msg) + " " + std::to_string(wParam) + " " + std::to_string(lParam);
}

UnixLobbyLink::UnixLobbyLink(Runtime& rt, std::string folder)
    : rt_(rt), folder_(folder.empty() ? windowFolder() : std::move(folder)) {}

UnixLobbyLink::~UnixLobbyLink() {
    unbind();
}

bool UnixLobbyLink::folderUsable() {
    return prepareWindowFolder(folder_);
}

void UnixLobbyLink::unbind() {
    closeWatched(rt_, watch_, fd_);
    if (!boundPath_.empty())
        ::unlink(boundPath_.c_str());
    boundPath_.clear();
}

bool UnixLobbyLink::bindWindow(const std::string& caption) {
    unbind();
    if (!folderUsable())
        return false;
    std::string path = windowSocketPath(folder_, caption);
    sockaddr_un addr;
    int fd = socketFor(path, addr);
    if (fd < 0)
        return false;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        // A name left behind by a process that ended is taken over; a live window keeps it.
        if (errno != EADDRINUSE || socketAlive(path) || ::unlink(path.c_str()) != 0 ||
            ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
            ::close(fd);
            return false;
        }
    }
    fd_ = fd;
    boundPath_ = path;
    watch_ = rt_.watchFd(fd_, false, [this](bool readable, bool) {
        if (readable)
            receive();
    });
    return true;
}

void UnixLobbyLink::receive() {
    // A bounded number of datagrams per event; the rest come on the next round.
    for (int round = 0; round < 64 && fd_ >= 0; ++round) {
        char buf[256];
        sockaddr_un from{};
        socklen_t fromLen = sizeof from;
        ssize_t n =
            ::recvfrom(fd_, buf, sizeof buf, 0, reinterpret_cast<sockaddr*>(&from), &fromLen);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        // A message from the program's own window (its caption equals the lobby's) would make
        // it answer itself for ever.
        if (fromLen > offsetof(sockaddr_un, sun_path)) {
            const std::size_t size = fromLen - offsetof(sockaddr_un, sun_path);
            if (std::string_view(from.sun_path, ::strnlen(from.sun_path, size)) == boundPath_)
                continue;
        }
        auto m = parseWindowMessage(std::string_view(buf, static_cast<std::size_t>(n)));
        if (m && onMessage)
            onMessage(m->msg, m->wParam, m->lParam);
    }
}

bool UnixLobbyLink::windowExists(const std::string& caption) {
    if (!folderUsable())
        return false;
    return socketAlive(windowSocketPath(folder_, caption));
}

bool UnixLobbyLink::post(const std::string& caption, int msg, long wParam, long lParam) {
    if (!folderUsable())
        return false;
    sockaddr_un addr;
    if (!makeAddress(windowSocketPath(folder_, caption), addr))
        return false;
    std::string text = formatWindowMessage(msg, wParam, lParam);
    int fd = fd_;
    int own = -1;
    if (fd < 0) {
        own = datagramSocket();
        if (own < 0)
            return false;
        fd = own;
    }
    ssize_t n = ::sendto(fd, text.data(), text.size(), MSG_NOSIGNAL,
                         reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    if (own >= 0)
        ::close(own);
    return n == static_cast<ssize_t>(text.size());
}

}  // namespace platform
