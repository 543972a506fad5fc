#include "platform/lobby_link_unix.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "platform/change_rule.h"
#include "platform/end_removal.h"
#include "platform/fd_util.h"
#include "platform/folder_walk.h"
#include "platform/md5.h"

namespace platform {

namespace {

// The longest path a socket's address holds (its last byte ends the text).
constexpr std::size_t kAddressRoom = sizeof(sockaddr_un::sun_path) - 1;

bool makeAddress(const std::string& path, sockaddr_un& addr) {
    addr = {};
    addr.sun_family = AF_UNIX;
    if (path.empty() || path.size() > kAddressRoom)
        return false;
    std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
    return true;
}

// The address of the window `caption` in `folder`; false when none reaches it.
bool windowAddressIn(const WindowFolder* folder, const std::string& caption, sockaddr_un& addr) {
    return folder != nullptr && makeAddress(folder->address(windowName(caption)), addr);
}

int datagramSocket() {
    return loopSocket(AF_UNIX, SOCK_DGRAM);
}

std::string errorText(int err) {
    return std::strerror(err);
}

// Set to "off", windows are reached by the window folder's path only, as where /proc cannot be
// used.
bool procRouteOff() {
    const char* route = std::getenv("RAVOLT_WINDOW_PROC");
    return route != nullptr && std::strcmp(route, "off") == 0;
}

// Whether /proc/self/fd names the folder open as `fd` (whose status is `st`): a short address
// whatever the folder's path.
bool procReaches(int fd, const struct stat& st) {
    struct stat viaProc {};
    return !procRouteOff() &&
           ::stat(("/proc/self/fd/" + std::to_string(fd)).c_str(), &viaProc) == 0 &&
           viaProc.st_dev == st.st_dev && viaProc.st_ino == st.st_ino;
}

// What holds a window's name when a bind finds it in use.
enum class Holder {
    Live,       // a socket that takes datagrams: a window is open under it
    Stale,      // a socket no process listens on any more, or nothing now
    NotSocket,  // a file, a folder or a link: nothing the link made
    Unknown,    // it cannot be checked (errno in `err`)
};

Holder holderOf(const WindowFolder& folder, const std::string& name, const std::string& address,
                int& err) {
    struct stat st {};
    if (::fstatat(folder.fd(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
        err = errno;
        return err == ENOENT ? Holder::Stale : Holder::Unknown;
    }
    if (!S_ISSOCK(st.st_mode))
        return Holder::NotSocket;
    sockaddr_un addr;
    if (!makeAddress(address, addr)) {
        err = ENAMETOOLONG;
        return Holder::Unknown;
    }
    const int fd = datagramSocket();
    if (fd < 0) {
        err = errno;
        return Holder::Unknown;
    }
    // A connect to a name no socket is bound to is refused; nothing is sent.
    const int rc = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    err = errno;
    ::close(fd);
    if (rc == 0)
        return Holder::Live;
    return err == ECONNREFUSED || err == ENOENT ? Holder::Stale : Holder::Unknown;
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

WindowFolder::WindowFolder(std::string path, bool make) : path_(std::move(path)) {
    const std::string refused = openChecked(make);
    if (refused.empty())
        return;
    why_ = "the window folder " + path_ + " " + refused;
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
}

std::string WindowFolder::openChecked(bool make) {
    FolderWalk walked = walkToFolder(path_, make, false);
    fd_ = walked.fd;
    error_ = walked.err;
    if (fd_ < 0)
        return walked.why;
    if (walked.toMake)
        return "is not there";
    struct stat st {};
    if (::fstat(fd_, &st) != 0) {
        error_ = errno;
        return "cannot be read: " + errorText(error_);
    }
    if (std::string problem = folderProblem(st); !problem.empty())
        return problem;
    dev_ = st.st_dev;
    ino_ = st.st_ino;
    proc_ = procReaches(fd_, st);
    return {};
}

WindowFolder::~WindowFolder() {
    if (fd_ >= 0)
        ::close(fd_);
}

std::string WindowFolder::address(const std::string& name, std::string* why) const {
    if (!proc_ && fd_ >= 0) {
        // By its path only: while the path still names this folder.
        struct stat st {};
        if (::lstat(path_.c_str(), &st) != 0 || st.st_dev != dev_ || st.st_ino != ino_) {
            if (why)
                *why = "the window folder " + path_ + " is no longer there (moved or removed), " +
                       "and /proc/self/fd, which would reach it where it is, cannot be used";
            return {};
        }
    }
    return windowAddress(path_, fd_, proc_, name, why);
}

std::string windowAddress(const std::string& path, int fd, bool proc, const std::string& name,
                          std::string* why) {
    if (proc)
        return "/proc/self/fd/" + std::to_string(fd) + "/" + name;
    std::string plain = path + "/" + name;
    if (plain.size() <= kAddressRoom)
        return plain;
    if (why)
        *why = "the window folder " + path + " is too long a path for a socket's address (" +
               std::to_string(plain.size()) + " bytes with the window's name, " +
               std::to_string(kAddressRoom) + " at most), and /proc/self/fd, which would reach " +
               "it by a short one, cannot be used";
    return {};
}

bool windowFolderReady(const std::string& folder, const std::string& caption, bool make,
                       std::string* why) {
    std::string problem;
    if (make) {
        const WindowFolder f(folder);
        if (!f.open())
            problem = f.why();
        else
            f.address(windowName(caption), &problem);
    } else {
        // Nothing is made: a folder there is checked as a run opens it; one not there, for
        // whether it could be made, with the deepest folder there standing in for it in the
        // look at /proc.
        FolderWalk walked = walkToFolder(folder, false, false);
        struct stat st {};
        if (walked.fd < 0) {
            problem = "the window folder " + folder + " " + walked.why;
        } else if (!walked.toMake) {
            ::close(walked.fd);
            const WindowFolder f(folder, false);
            if (!f.open())
                problem = f.why();
            else
                f.address(windowName(caption), &problem);
            walked.fd = -1;
        } else if (::fstat(walked.fd, &st) != 0) {
            problem = "the window folder " + folder + " cannot be made: " + errorText(errno);
        }
        if (walked.fd >= 0) {
            const bool proc = problem.empty() && procReaches(walked.fd, st);
            ::close(walked.fd);
            if (problem.empty())
                windowAddress(folder, walked.fd, proc, windowName(caption), &problem);
        }
    }
    if (why)
        *why = problem;
    return problem.empty();
}

std::string windowName(std::string_view caption) {
    return md5Hex(caption.data(), caption.size());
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
    : rt_(rt), folderPath_(folder.empty() ? windowFolder() : std::move(folder)) {}

UnixLobbyLink::~UnixLobbyLink() {
    stopRoomWait();
    unbind();
}

std::shared_ptr<WindowFolder> UnixLobbyLink::usableFolder(std::string* why, int* error) {
    if (!folder_) {
        auto opened = std::make_shared<WindowFolder>(folderPath_, !triedFolder_);
        triedFolder_ = true;
        if (!opened->open()) {
            if (why)
                *why = opened->why();
            if (error)
                *error = opened->error();
            return nullptr;
        }
        folder_ = std::move(opened);
    }
    return folder_;
}

void UnixLobbyLink::unbind() {
    closeWatched(rt_, watch_, fd_);
    // The name goes only while it is still the socket bound here: whatever has taken it since
    // (another's socket, a file) stays.
    if (boundFolder_ && !boundName_.empty()) {
        const EndSignalsDeferred deferred;  // no end between giving the name up and removing it
        if (releaseForEnd(endSlot_))
            removeIfStill(boundFolder_->fd(), boundName_.c_str(), boundDev_, boundIno_);
    }
    endSlot_ = -1;
    boundFolder_.reset();
    boundName_.clear();
    boundAddress_.clear();
}

bool UnixLobbyLink::bindWindow(const std::string& caption) {
    unbind();
    failure_ = BindFailure::None;
    problem_.clear();
    auto fail = [&](const std::string& why, BindFailure failure = BindFailure::Socket) {
        problem_ = why;
        failure_ = failure;
        return false;
    };
    std::string why;
    std::shared_ptr<WindowFolder> folder = usableFolder(&why);
    if (!folder)
        return fail(why, BindFailure::Folder);
    const std::string window = "the window \"" + caption + "\"";
    const std::string name = windowName(caption);
    const std::string address = folder->address(name, &why);
    sockaddr_un addr;
    if (!makeAddress(address, addr))
        return fail(why, BindFailure::Folder);
    const int fd = datagramSocket();
    if (fd < 0)
        return fail("no socket for " + window + ": " + errorText(errno));
    auto bindFails = [&] {
        return ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0;
    };
    // An end signal between the bind and the hold below would leave the name behind.
    std::optional<EndSignalsDeferred> deferred(std::in_place);
    if (bindFails()) {
        int err = errno;
        std::string problem;
        BindFailure failure = BindFailure::Socket;
        if (err == EADDRINUSE) {
            // A name left behind by a process that ended is taken over; a live window keeps
            // it, and whatever else holds the name is left alone.
            int checkErr = 0;
            switch (holderOf(*folder, name, address, checkErr)) {
                case Holder::Live:
                    failure = BindFailure::CaptionTaken;
                    problem = "another window has the caption \"" + caption + "\" in " +
                              folder->path() + " (its name " + name + ")";
                    break;
                case Holder::NotSocket:
                    problem = "the name " + name + " of " + window + " in " + folder->path() +
                              " is taken by a file that is no window";
                    break;
                case Holder::Unknown:
                    problem = "the name " + name + " of " + window + " in " + folder->path() +
                              " is in use and cannot be checked: " + errorText(checkErr);
                    break;
                case Holder::Stale:
                    if (::unlinkat(folder->fd(), name.c_str(), 0) != 0 && errno != ENOENT) {
                        problem = "the name " + name + " left in " + folder->path() +
                                  " by an ended window cannot be removed: " + errorText(errno);
                    } else if (bindFails()) {
                        err = errno;
                    } else {
                        err = 0;
                    }
                    break;
            }
        }
        if (err != 0 || !problem.empty()) {
            ::close(fd);
            if (problem.empty())
                problem = window + " cannot be opened in " + folder->path() + ": " + errorText(err);
            return fail(problem, failure);
        }
    }
    // The socket the name now holds, which alone is removed at the end.
    struct stat st {};
    if (::fstatat(folder->fd(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
        const int err = errno;
        ::close(fd);
        return fail(window + " cannot be opened in " + folder->path() + ": " + errorText(err));
    }
    if (!S_ISSOCK(st.st_mode)) {
        ::close(fd);
        return fail("the name " + name + " of " + window + " in " + folder->path() +
                    " is taken by a file that is no window");
    }
    fd_ = fd;
    boundFolder_ = std::move(folder);
    boundName_ = name;
    boundAddress_ = address;
    boundDev_ = st.st_dev;
    boundIno_ = st.st_ino;
    // The name goes at the program's end too, which may run no destructor.
    endSlot_ = holdForEnd(boundFolder_->fd(), boundName_, boundDev_, boundIno_);
    deferred.reset();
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
        // it answer itself for ever. The sender's address is the one it bound to, as this
        // process spelled it.
        if (fromLen > offsetof(sockaddr_un, sun_path)) {
            const std::size_t size = fromLen - offsetof(sockaddr_un, sun_path);
            if (std::string_view(from.sun_path, ::strnlen(from.sun_path, size)) == boundAddress_)
                continue;
        }
        auto m = parseWindowMessage(std::string_view(buf, static_cast<std::size_t>(n)));
        if (m && onMessage)
            onMessage(m->msg, m->wParam, m->lParam);
    }
}

bool UnixLobbyLink::windowExists(const std::string& caption) {
    lookProblem_.clear();
    int error = 0;
    std::shared_ptr<WindowFolder> folder = usableFolder(&lookProblem_, &error);
    const std::string name = windowName(caption);
    if (!folder) {
        // No descriptor to open the folder with: a bound name is taken for a live window
        // rather than reported gone, which would end the program.
        struct stat st {};
        return (error == EMFILE || error == ENFILE) &&
               ::lstat((folderPath_ + "/" + name).c_str(), &st) == 0 && S_ISSOCK(st.st_mode);
    }
    const std::string address = folder->address(name, &lookProblem_);
    if (address.empty())
        return false;
    int err = 0;
    switch (holderOf(*folder, name, address, err)) {
        case Holder::Live:
            return true;
        case Holder::Unknown:
            // Likewise when no socket can be had to check with.
            return err == EMFILE || err == ENFILE;
        default:
            return false;
    }
}

bool UnixLobbyLink::post(const std::string& caption, int msg, long wParam, long lParam) {
    int error = 0;
    return tryPost(caption, msg, wParam, lParam, error) == Posting::Posted;
}

LobbyLink::Posting UnixLobbyLink::tryPost(const std::string& caption, int msg, long wParam,
                                          long lParam, int& error) {
    error = 0;
    sockaddr_un addr;
    if (!windowAddressIn(usableFolder().get(), caption, addr))
        return Posting::NoWindow;
    const std::string text = formatWindowMessage(msg, wParam, lParam);
    int fd = fd_;
    int own = -1;
    if (fd < 0) {
        own = datagramSocket();
        if (own < 0) {
            error = errno;
            return Posting::Failed;
        }
        fd = own;
    }
    ssize_t n = -1;
    do {
        n = ::sendto(fd, text.data(), text.size(), MSG_NOSIGNAL, reinterpret_cast<sockaddr*>(&addr),
                     sizeof addr);
    } while (n < 0 && errno == EINTR);
    error = n < 0 ? errno : 0;
    if (own >= 0)
        ::close(own);
    if (n == static_cast<ssize_t>(text.size()))
        return Posting::Posted;
    if (error == ENOENT || error == ECONNREFUSED)
        return Posting::NoWindow;
    if (error == EAGAIN || error == EWOULDBLOCK)
        return Posting::Full;
    if (error == 0)
        error = EMSGSIZE;  // sent in part
    return Posting::Failed;
}

void UnixLobbyLink::whenRoom(const std::string& caption, int waitMs,
                             std::function<void(bool room)> ready) {
    stopRoomWait();
    roomReady_ = std::move(ready);
    // A datagram socket connected to the window polls writable while the window's queue has
    // room, and when the window goes. Without one (the window gone since, or no socket to be
    // had) the post is tried again soon, and says what it finds.
    constexpr int kTryAgainMs = 50;
    sockaddr_un addr;
    if (windowAddressIn(usableFolder().get(), caption, addr))
        roomFd_ = datagramSocket();
    const bool watched =
        roomFd_ >= 0 && ::connect(roomFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    if (watched) {
        roomWatch_ = rt_.watchFd(roomFd_, true, [this](bool, bool writable) {
            if (writable)
                endRoomWait(true);
        });
    } else {
        closeWatched(rt_, roomWatch_, roomFd_);
    }
    roomTimer_ = rt_.createTimer([this, watched] { endRoomWait(!watched); });
    rt_.startTimer(roomTimer_, watched ? waitMs : std::min(waitMs, kTryAgainMs));
}

void UnixLobbyLink::endRoomWait(bool room) {
    std::function<void(bool)> ready = std::move(roomReady_);
    stopRoomWait();
    if (ready)
        ready(room);
}

void UnixLobbyLink::stopRoomWait() {
    closeWatched(rt_, roomWatch_, roomFd_);
    if (roomTimer_ != 0)
        rt_.destroyTimer(roomTimer_);
    roomTimer_ = 0;
    roomReady_ = nullptr;
}

}  // namespace platform
