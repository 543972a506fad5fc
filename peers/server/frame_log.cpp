#include "frame_log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace peer {

namespace {

constexpr int kNewFile = O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC;

// The folder part of `path` ("." for a bare name) and its last name.
void splitPath(const std::string& path, std::string& folder, std::string& name) {
    const auto slash = path.rfind('/');
    folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
    name = slash == std::string::npos ? path : path.substr(slash + 1);
}

bool isCharacterDevice(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISCHR(st.st_mode);
}

std::string reason(int error) {
    return error == ELOOP ? "it is a link, and the log is never written through one"
                          : std::strerror(error);
}

}  // namespace

FrameLog::~FrameLog() {
    close();
}

bool FrameLog::open(const std::string& path, bool keepLast, std::string& error) {
    path_ = path;
    int fd = -1;
    if (isCharacterDevice(path)) {
        fd = ::open(path.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
    } else {
        std::string folder;
        splitPath(path, folder, name_);
        folder_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (folder_ >= 0 && name_.empty())
            errno = EISDIR;
        else if (folder_ >= 0 && !keepLast)
            fd = ::openat(folder_, name_.c_str(), kNewFile | O_TRUNC, 0666);
        else if (folder_ >= 0) {
            // One left by a server that was killed goes: a link is removed, never followed.
            const std::string fresh = name_ + ".new";
            ::unlinkat(folder_, fresh.c_str(), 0);
            fd = ::openat(folder_, fresh.c_str(), kNewFile | O_EXCL, 0666);
            pending_ = fd >= 0;
        }
    }
    if (fd >= 0)
        file_ = ::fdopen(fd, "w");
    if (file_ == nullptr) {
        error = path + (keepLast ? ".new" : "") + ": " + reason(errno);
        if (fd >= 0)
            ::close(fd);
        pending_ = false;
        return false;
    }
    std::setvbuf(file_, nullptr, _IOLBF, 0);
    return true;
}

void FrameLog::write(const std::string& line) {
    if (file_ != nullptr)
        std::fprintf(file_, "%s\n", line.c_str());
}

bool FrameLog::sameFile(const std::string& name) const {
    struct stat mine {
    }, there{};
    return ::fstat(::fileno(file_), &mine) == 0 &&
           ::fstatat(folder_, name.c_str(), &there, AT_SYMLINK_NOFOLLOW) == 0 &&
           mine.st_dev == there.st_dev && mine.st_ino == there.st_ino;
}

std::string FrameLog::gameStarts() {
    if (!pending_)
        return "";
    pending_ = false;
    const std::string fresh = name_ + ".new";
    const std::string kept = name_ + ".1";
    if (!sameFile(fresh))
        return "the game's log " + path_ + ".new is not the one this server made: it stays";
    if (::renameat(folder_, name_.c_str(), folder_, kept.c_str()) != 0 && errno != ENOENT)
        return "the last game's log " + path_ + " cannot be kept as " + path_ + ".1 (" +
               std::strerror(errno) + "): both stay, this game's log in " + path_ + ".new";
    if (::renameat(folder_, fresh.c_str(), folder_, name_.c_str()) != 0)
        return "the game's log cannot become " + path_ + " (" + std::strerror(errno) +
               "): it stays in " + path_ + ".new";
    return "";
}

void FrameLog::close() {
    if (pending_ && sameFile(name_ + ".new"))
        ::unlinkat(folder_, (name_ + ".new").c_str(), 0);
    pending_ = false;
    if (file_ != nullptr)
        std::fclose(file_);
    file_ = nullptr;
    if (folder_ >= 0)
        ::close(folder_);
    folder_ = -1;
}

}  // namespace peer
