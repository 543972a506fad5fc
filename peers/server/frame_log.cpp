#include "frame_log.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/folder_walk.h"

namespace peer {

namespace {

// Opened for writing, never through a link, never waiting on a pipe or a device.
constexpr int kWrite = O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

// The folder part of `path` ("." for a bare name) and its last name.
void splitPath(const std::string& path, std::string& folder, std::string& name) {
    const auto slash = path.rfind('/');
    folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
    name = slash == std::string::npos ? path : path.substr(slash + 1);
}

// What is at `name` in `folder`, opened once without following a link (a link is opened as
// itself) and looked at through what was opened: 0 with its status, or the errno.
int lookAt(int folder, const std::string& name, struct stat& st) {
    const int fd = ::openat(folder, name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return errno;
    const int err = ::fstat(fd, &st) == 0 ? 0 : errno;
    ::close(fd);
    return err;
}

bool playersFile(const struct stat& st) {
    return S_ISREG(st.st_mode) && st.st_uid == ::geteuid();
}

// What keeps a name from being a log: "" for a file of this user's or a character device.
std::string notALog(const struct stat& st) {
    if (S_ISLNK(st.st_mode))
        return "is a link: a log is never written through one, nor moved";
    if (S_ISDIR(st.st_mode))
        return "is a folder";
    if (S_ISFIFO(st.st_mode))
        return "is a pipe";
    if (S_ISSOCK(st.st_mode))
        return "is a socket";
    if (S_ISBLK(st.st_mode))
        return "is a disk";
    if (S_ISREG(st.st_mode) && st.st_uid != ::geteuid())
        return "is another user's file (uid " + std::to_string(st.st_uid) + ")";
    if (!S_ISREG(st.st_mode) && !S_ISCHR(st.st_mode))
        return "is not a file";
    return {};
}

// What keeps a name from being a kept log, which only a file of this user's is.
std::string notAKeptLog(const struct stat& st) {
    const std::string why = notALog(st);
    return why.empty() && S_ISCHR(st.st_mode) ? "is a device" : why;
}

// Moves `from` to `to` in `folder`, never over what is there.
int moveNotOver(int folder, const std::string& from, const std::string& to) {
    if (::renameat2(folder, from.c_str(), folder, to.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL)
        return errno;
    // A file system that cannot rename so: a second name made, then the first removed.
    if (::linkat(folder, from.c_str(), folder, to.c_str(), 0) != 0)
        return errno;
    return ::unlinkat(folder, from.c_str(), 0) == 0 ? 0 : errno;
}

bool sameObject(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino &&
           (a.st_mode & S_IFMT) == (b.st_mode & S_IFMT);
}

// A descriptor opened without waiting is written waiting, as a file is.
void writeWaiting(int fd) {
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
}

}  // namespace

FrameLog::~FrameLog() {
    close();
}

FrameLog::Opened FrameLog::open(const std::string& path, bool keepLast, std::string& error) {
    return start(path, keepLast, false, error);
}

FrameLog::Opened FrameLog::check(const std::string& path, bool keepLast, std::string& error) {
    FrameLog log;
    return log.start(path, keepLast, true, error);
}

// A kept log's folder is walked to as the client walks to its program folder: every folder on
// the way, and the folder itself, can be changed by nobody but this user or root.
FrameLog::Opened FrameLog::openFolder(const std::string& folder, bool keepLast,
                                      std::string& error) {
    if (!keepLast) {
        folder_ = ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (folder_ < 0) {
            error = "the log " + path_ + ": its folder " + folder + ": " + std::strerror(errno);
            return Opened::Refused;
        }
        return Opened::Yes;
    }
    platform::FolderWalk walk = platform::walkToOwnFolder(folder, false);
    if (walk.fd >= 0 && !walk.toMake) {
        folder_ = walk.fd;
        return Opened::Yes;
    }
    if (walk.fd >= 0)
        ::close(walk.fd);
    const std::string why = walk.toMake ? "is not there" : walk.why;
    error = "the log " + path_ + " is in " + folder + ", which " + why +
            ": a log is kept only in a folder nobody but you or root can change";
    return Opened::Refused;
}

// The lock a server holds on <log>.lock while it writes a kept log; a check only tries it.
FrameLog::Opened FrameLog::takeLock(bool checkOnly, std::string& error) {
    const std::string name = name_ + ".lock";
    const int fd = checkOnly ? ::openat(folder_, name.c_str(),
                                        O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)
                             : ::openat(folder_, name.c_str(), kWrite | O_APPEND | O_CREAT, 0666);
    if (fd < 0 && checkOnly && errno == ENOENT)
        return Opened::Yes;
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0 || !playersFile(st)) {
        error =
            path_ + ".lock, the lock beside the log, " +
            (fd < 0                ? (errno == ELOOP ? std::string("is a link, never followed")
                                                     : std::string("cannot be opened: ") + std::strerror(errno))
             : notALog(st).empty() ? "is not a file"
                                   : notALog(st)) +
            ": remove it, or choose another log";
        if (fd >= 0)
            ::close(fd);
        return Opened::Refused;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int err = errno;
        ::close(fd);
        if (err == EWOULDBLOCK) {
            error = "the log " + path_ + " is written by another server still going (it holds " +
                    path_ + ".lock): end it, or choose another log";
            return Opened::Busy;
        }
        error = path_ + ".lock, the lock beside the log, cannot be locked: " + std::strerror(err);
        return Opened::Refused;
    }
    if (checkOnly)
        ::close(fd);
    else
        lock_ = fd;
    return Opened::Yes;
}

// What an earlier server left at <log>.new: no server holds the log now, so it is a game's log
// one could not move, or one of a server that was killed. A link is removed (it is no log);
// anything else is kept, moved aside to the first free <log>.new.N, and said.
bool FrameLog::setAsideLeftover(std::string& error) {
    const std::string fresh = name_ + ".new";
    struct stat st {};
    const int err = lookAt(folder_, fresh, st);
    if (err == ENOENT)
        return true;
    if (err == 0 && S_ISLNK(st.st_mode) && ::unlinkat(folder_, fresh.c_str(), 0) == 0)
        return true;
    int moveErr = err;
    for (int n = 1; moveErr == 0 && n <= 1000; ++n) {
        const std::string aside = fresh + "." + std::to_string(n);
        const int moved = moveNotOver(folder_, fresh, aside);
        if (moved == 0) {
            std::fprintf(
                stderr,
                "ravolt-server: a log an earlier server left at %s.new is kept as %s.new.%d\n",
                path_.c_str(), path_.c_str(), n);
            return true;
        }
        if (moved != EEXIST)
            moveErr = moved;
    }
    error = "the log " + path_ + ".new, left by an earlier server, cannot be moved aside (" +
            std::strerror(moveErr == 0 ? EEXIST : moveErr) + "): it stays; move it away";
    return false;
}

FrameLog::Opened FrameLog::start(const std::string& path, bool keepLast, bool checkOnly,
                                 std::string& error) {
    path_ = path;
    std::string folder;
    splitPath(path, folder, name_);
    if (name_.empty() || name_ == "." || name_ == "..") {
        error = "the log " + path + " is a folder's name";
        return Opened::Refused;
    }
    if (const Opened o = openFolder(folder, keepLast, error); o != Opened::Yes)
        return o;
    // What is at the log's name now.
    struct stat there {};
    const int err = lookAt(folder_, name_, there);
    if (err != 0 && err != ENOENT) {
        error = "the log " + path + " cannot be looked at: " + std::strerror(err);
        return Opened::Refused;
    }
    if (err == 0) {
        if (const std::string why = notALog(there); !why.empty()) {
            error = "the log " + path + " " + why + " (name a file, or - for standard output)";
            return Opened::Refused;
        }
    }
    const bool device = err == 0 && S_ISCHR(there.st_mode);
    if (checkOnly && (device || !keepLast))
        return Opened::Yes;
    int fd = -1;
    if (device || !keepLast) {
        // The device is written as it is, and so is the file without keepLast, truncated.
        fd = ::openat(folder_, name_.c_str(), kWrite | (device ? 0 : O_CREAT), 0666);
    } else {
        if (const Opened o = takeLock(checkOnly, error); o != Opened::Yes || checkOnly)
            return o;
        if (!setAsideLeftover(error))
            return Opened::Refused;
        fd = ::openat(folder_, (name_ + ".new").c_str(), kWrite | O_CREAT | O_EXCL, 0666);
        pending_ = fd >= 0;
    }
    // What was opened is what was looked at: a device the same device, a file a file of ours.
    struct stat opened {};
    const std::string written = path + (pending_ ? ".new" : "");
    if (fd < 0 || ::fstat(fd, &opened) != 0) {
        error = "cannot write the log " + written + ": " + std::strerror(errno);
    } else if (device ? !sameObject(opened, there) || opened.st_rdev != there.st_rdev
                      : !playersFile(opened)) {
        error = "the log " + written + " changed while it was opened: it is not written";
    } else if (!device && !pending_ && ::ftruncate(fd, 0) != 0) {
        error = "cannot write the log " + written + ": " + std::strerror(errno);
    } else {
        writeWaiting(fd);
        fd_ = fd;
        return Opened::Yes;
    }
    if (fd >= 0)
        ::close(fd);
    pending_ = false;
    return Opened::Refused;
}

void FrameLog::write(const std::string& line) {
    if (fd_ < 0 || failed_)
        return;
    const std::string out = line + "\n";
    std::size_t at = 0;
    while (at < out.size()) {
        const ssize_t n = ::write(fd_, out.data() + at, out.size() - at);
        if (n > 0) {
            at += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        const int err = n == 0 ? EIO : errno;
        failed_ = true;
        std::fprintf(stderr, "ravolt-server: the log %s%s cannot be written: %s: it ends here\n",
                     path_.c_str(), pending_ ? ".new" : "", std::strerror(err));
        return;
    }
}

bool FrameLog::sameFile(const std::string& name) const {
    struct stat mine {
    }, there{};
    return ::fstat(fd_, &mine) == 0 && lookAt(folder_, name, there) == 0 && sameObject(mine, there);
}

std::string FrameLog::gameStarts() {
    if (!pending_)
        return "";
    pending_ = false;
    const std::string fresh = name_ + ".new";
    const std::string kept = name_ + ".1";
    const std::string stays = ": both stay, this game's log in " + path_ + ".new";
    if (!sameFile(fresh))
        return "the game's log " + path_ + ".new is not the one this server made: it stays";
    // Only a file of the player's at the log's name is the last game's log, and moved.
    struct stat last {};
    const int err = lookAt(folder_, name_, last);
    if (err != 0 && err != ENOENT)
        return "the last game's log " + path_ + " cannot be looked at (" + std::strerror(err) +
               ")" + stays;
    if (err == 0 && !playersFile(last))
        return "the last game's log " + path_ + " " + notAKeptLog(last) + ", and is not moved" +
               stays;
    if (err == 0 && ::renameat(folder_, name_.c_str(), folder_, kept.c_str()) != 0)
        return "the last game's log " + path_ + " cannot be kept as " + path_ + ".1 (" +
               std::strerror(errno) + ")" + stays;
    if (::renameat(folder_, fresh.c_str(), folder_, name_.c_str()) != 0)
        return "the game's log cannot become " + path_ + " (" + std::strerror(errno) +
               "): it stays in " + path_ + ".new";
    return "";
}

void FrameLog::close() {
    if (pending_ && sameFile(name_ + ".new"))
        ::unlinkat(folder_, (name_ + ".new").c_str(), 0);
    pending_ = false;
    for (int* fd : {&fd_, &folder_, &lock_}) {
        if (*fd >= 0)
            ::close(*fd);
        *fd = -1;
    }
}

}  // namespace peer
