#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <optional>
#include <string>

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

// Writes the file anew with `mode`; without one, 0666 less the umask.
bool writeAnew(const std::string& path, const void* data, std::size_t size,
               std::optional<mode_t> mode) {
    // The new file is created beside the name, under a name nobody else holds: O_EXCL never
    // opens what is there already, a link included.
    static unsigned counter = 0;
    std::string temp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        struct timespec now {};
        ::clock_gettime(CLOCK_MONOTONIC, &now);
        temp = path + kUnfinishedInfix + std::to_string(::getpid()) + "-" +
               std::to_string(++counter) + "-" + std::to_string(now.tv_nsec % 100000);
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY,
                    0666);
        if (fd < 0 && errno != EEXIST)
            return false;
    }
    if (fd < 0)
        return false;
    bool ok = !mode || ::fchmod(fd, *mode) == 0;
    int err = ok ? 0 : errno;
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
    if (::close(fd) != 0 && ok) {
        ok = false;
        err = errno;
    }
    // The rename replaces the name itself: a link standing there goes, its target is untouched.
    if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
        ok = false;
        err = errno;
    }
    if (!ok) {
        ::unlink(temp.c_str());
        errno = err;
    }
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

bool removeFile(const std::string& path) {
    return std::remove(path.c_str()) == 0;
}

}  // namespace platform
