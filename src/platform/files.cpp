#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/folder_walk.h"

namespace platform {

std::string programFolder() {
    if (const char* home = std::getenv("RAVOLT_HOME"); home && *home)
        return home;
    char buf[4096];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0)
        return ".";
    std::string exe(buf, static_cast<size_t>(n));
    auto slash = exe.rfind('/');
    return slash == std::string::npos ? std::string(".") : exe.substr(0, slash == 0 ? 1 : slash);
}

std::string programFolderProblem(const std::string& path, bool make) {
    const FolderWalk walk = walkToOwnFolder(path, make);
    if (walk.fd >= 0)
        ::close(walk.fd);
    if (walk.fd >= 0 && walk.toMake)
        return "is not there";
    if (walk.fd >= 0 || !walk.others)
        return walk.why;
    const std::string elsewhere = "set RAVOLT_HOME to another folder";
    return walk.why + ": " +
           (walk.mend.empty() ? elsewhere : "chmod go-w " + walk.mend + ", or " + elsewhere);
}

std::string joinPath(std::string_view folder, std::string_view relative) {
    std::string out(folder);
    while (out.size() > 1 && out.back() == '/') out.pop_back();
    std::string part;
    auto flush = [&] {
        if (part.empty() || part == ".") {
            part.clear();
            return;
        }
        if (!out.empty() && out.back() != '/')
            out += '/';
        out += part;
        part.clear();
    };
    for (char c : relative) {
        if (c == '\\' || c == '/') {
            flush();
        } else {
            part += c;
        }
    }
    flush();
    return out;
}

bool isPlainFileName(std::string_view name) {
    if (name.empty() || name.front() == '.')
        return false;
    for (char c : name) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                  c == '.' || c == '_' || c == '-';
        if (!ok)
            return false;
    }
    return true;
}

bool IsFileNamed(const std::string& path, const std::string& name) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    auto slash = path.find_last_of('/');
    std::string own = slash == std::string::npos ? path : path.substr(slash + 1);
    return own == name;
}

bool fileExists(const std::string& path, FileOrigin origin) {
    struct stat st {};
    const int found =
        origin == FileOrigin::Own ? ::lstat(path.c_str(), &st) : ::stat(path.c_str(), &st);
    return found == 0 && S_ISREG(st.st_mode);
}

int openRegularFile(const std::string& path, FileOrigin origin) {
    // O_NOFOLLOW: a link at the name of an own file fails the open, so it reads as no file.
    const int noFollow = origin == FileOrigin::Own ? O_NOFOLLOW : 0;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | noFollow);
    if (fd < 0)
        return -1;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

std::optional<std::vector<std::uint8_t>> readFile(const std::string& path, FileOrigin origin,
                                                  std::size_t maxBytes) {
    const int fd = openRegularFile(path, origin);
    if (fd < 0)
        return std::nullopt;
    std::vector<std::uint8_t> bytes;
    std::uint8_t chunk[65536];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            ::close(fd);
            if (n < 0)
                return std::nullopt;
            return bytes;
        }
        // One byte over the cap is enough to know the file is too large.
        if (bytes.size() + static_cast<std::size_t>(n) > maxBytes) {
            ::close(fd);
            return std::nullopt;
        }
        bytes.insert(bytes.end(), chunk, chunk + n);
    }
}

std::optional<std::vector<std::uint8_t>> readFileHead(const std::string& path, FileOrigin origin,
                                                      std::size_t maxBytes) {
    const int fd = openRegularFile(path, origin);
    if (fd < 0)
        return std::nullopt;
    std::vector<std::uint8_t> bytes;
    std::uint8_t chunk[65536];
    while (bytes.size() < maxBytes) {
        const std::size_t want = std::min(sizeof chunk, maxBytes - bytes.size());
        const ssize_t n = ::read(fd, chunk, want);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0)
            break;
        bytes.insert(bytes.end(), chunk, chunk + n);
    }
    ::close(fd);
    return bytes;
}

namespace {

std::function<void(const std::string&)>& unfinishedHook() {
    static std::function<void(const std::string&)> hook;
    return hook;
}

// The mode a new file gets from open(): 0666 less the umask. The umask is read from /proc, as
// umask() would change it for every thread while it is read; without /proc the file stays closed
// to others (0600).
mode_t newFileMode() {
    const int fd = ::open("/proc/self/status", O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return 0600;
    char buf[4096];
    std::size_t got = 0;
    for (ssize_t n; got < sizeof buf - 1 && (n = ::read(fd, buf + got, sizeof buf - 1 - got)) != 0;)
        if (n > 0)
            got += static_cast<std::size_t>(n);
        else if (errno != EINTR)
            break;
    ::close(fd);
    buf[got] = '\0';
    const char* at = std::strstr(buf, "\nUmask:");
    if (at == nullptr)
        return 0600;
    char* end = nullptr;
    const unsigned long mask = std::strtoul(at + 7, &end, 8);
    return end == at + 7 ? mode_t{0600} : static_cast<mode_t>(0666 & ~mask);
}

// Writes the file anew with `mode`; without one, 0666 less the umask.
bool writeAnew(const std::string& path, const void* data, std::size_t size,
               std::optional<mode_t> mode) {
    // The new file is created beside the name, under a name nobody else holds: O_EXCL never
    // opens what is there already, a link included. It is made closed to everyone but its owner
    // (a folder's default access list is then masked to nothing too), so that nobody can open it
    // for writing while it is written; it gets its mode once written. It is locked while it is
    // written: removeUnfinished leaves it alone.
    static std::atomic<unsigned> counter = 0;
    std::string temp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        struct timespec now {};
        ::clock_gettime(CLOCK_MONOTONIC, &now);
        temp = path + kUnfinishedInfix + std::to_string(::getpid()) + "-" +
               std::to_string(++counter) + "-" + std::to_string(now.tv_nsec % 100000);
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY,
                    0600);
        if (fd < 0 && errno != EEXIST)
            return false;
        if (fd < 0)
            continue;
        // Another writer's removeUnfinished may have taken it before the lock: then it is gone
        // from its name, and another name is taken. Where the file system keeps no locks the
        // file is written unlocked (nor can removeUnfinished take a lock there).
        struct stat held {};
        struct stat named {};
        while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
        }
        if (::fstat(fd, &held) != 0) {
            const int err = errno;
            ::close(fd);
            ::unlink(temp.c_str());
            errno = err;
            return false;
        }
        if (::lstat(temp.c_str(), &named) != 0 || named.st_dev != held.st_dev ||
            named.st_ino != held.st_ino) {
            ::close(fd);
            fd = -1;
        }
    }
    if (fd < 0) {
        errno = EEXIST;
        return false;
    }
    // The lock goes with the file's last descriptor: a second one holds it until the file has
    // its name (or is gone), while the first is closed before the rename to learn of a write
    // that failed late.
    const int hold = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    bool ok = hold >= 0;
    int err = ok ? 0 : errno;
    if (ok && unfinishedHook())
        unfinishedHook()(temp);
    const auto* bytes = static_cast<const char*>(data);
    std::size_t done = 0;
    while (ok && done < size) {
        const ssize_t n = ::write(fd, bytes + done, size - done);
        if (n < 0 && errno == EINTR)
            continue;
        ok = n > 0;
        if (ok)
            done += static_cast<std::size_t>(n);
        else
            err = n < 0 ? errno : ENOSPC;
    }
    if (ok && ::fchmod(fd, mode ? *mode : newFileMode()) != 0) {
        ok = false;
        err = errno;
    }
    if (::close(fd) != 0 && ok) {
        ok = false;
        err = errno;
    }
    // The rename replaces the name itself: a link standing there goes, its target is untouched.
    if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
        ok = false;
        err = errno;
    }
    if (!ok)
        ::unlink(temp.c_str());
    if (hold >= 0)
        ::close(hold);
    if (!ok)
        errno = err;
    return ok;
}

}  // namespace

bool writeFile(const std::string& path, const void* data, std::size_t size) {
    // A regular file already there keeps its permissions.
    struct stat old {};
    const bool keepMode = ::lstat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode);
    return writeAnew(path, data, size,
                     keepMode ? std::optional<mode_t>(old.st_mode & 07777) : std::nullopt);
}

bool writeFile(const std::string& path, const void* data, std::size_t size, mode_t mode) {
    return writeAnew(path, data, size, mode);
}

void removeUnfinished(const std::string& path) {
    const auto slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    const std::string unfinished =
        (slash == std::string::npos ? path : path.substr(slash + 1)) + kUnfinishedInfix;
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    DIR* dir = ::fdopendir(fd);
    if (dir == nullptr) {
        ::close(fd);
        return;
    }
    while (const dirent* entry = ::readdir(dir)) {
        if (!std::string_view(entry->d_name).starts_with(unfinished))
            continue;
        // A link or anything but a file is nobody's unfinished file: its name goes, never
        // followed. A file goes only when its writer's lock can be taken, and is still the file
        // at the name.
        struct stat named {};
        if (::fstatat(fd, entry->d_name, &named, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        if (!S_ISREG(named.st_mode)) {
            ::unlinkat(fd, entry->d_name, 0);
            continue;
        }
        const int file =
            ::openat(fd, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (file < 0)
            continue;
        struct stat held {};
        if (::flock(file, LOCK_EX | LOCK_NB) == 0 && ::fstat(file, &held) == 0 &&
            ::fstatat(fd, entry->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
            named.st_dev == held.st_dev && named.st_ino == held.st_ino)
            ::unlinkat(fd, entry->d_name, 0);
        ::close(file);
    }
    ::closedir(dir);
}

void setUnfinishedHook(std::function<void(const std::string&)> hook) {
    unfinishedHook() = std::move(hook);
}

bool removeFile(const std::string& path) {
    return std::remove(path.c_str()) == 0;
}

}  // namespace platform
