#include "platform/url_opener.h"

#include <dirent.h>
#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <string_view>

#include "platform/end_removal.h"
#include "platform/services.h"

namespace platform {

namespace {

class NoOpener : public UrlOpener {
  public:
    bool open(const std::string&) override { return false; }
    bool openSecret(const std::string&) override { return false; }
};

// A folder of this user, a real folder (not a link), closed to everybody else.
bool isPrivateFolder(const std::string& path) {
    struct stat st {};
    return !path.empty() && path.front() == '/' && ::lstat(path.c_str(), &st) == 0 &&
           S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 077) == 0;
}

constexpr const char* kPagePrefix = "ravolt-page-";
constexpr const char* kPageSuffix = ".html";
constexpr const char* kFolderPrefix = "ravolt-pages-";
constexpr std::size_t kRandomPart = 6;  // the XXXXXX of mkstemp and mkdtemp

// A tag of an instance lock: kTagLength lower-case hex digits.
bool isLockTag(std::string_view tag) {
    return tag.size() == InstanceLock::kTagLength &&
           tag.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

// The tag in the name of a page or a page folder: the prefix, the tag of the lock it was made
// under and '-' (neither in a name made before the lock was known), six characters of
// mkstemp's, the suffix. "" for a name without a tag; none for a name the opener never makes.
std::optional<std::string_view> madeNameTag(std::string_view name, std::string_view prefix,
                                            std::string_view suffix) {
    if (!name.starts_with(prefix) || !name.ends_with(suffix))
        return std::nullopt;
    std::string_view middle = name.substr(prefix.size());
    middle.remove_suffix(suffix.size());
    std::string_view tag;
    if (middle.size() == InstanceLock::kTagLength + 1 + kRandomPart) {
        tag = middle.substr(0, InstanceLock::kTagLength);
        if (!isLockTag(tag) || middle[tag.size()] != '-')
            return std::nullopt;
        middle.remove_prefix(tag.size() + 1);
    }
    if (middle.size() != kRandomPart)
        return std::nullopt;
    for (const char c : middle)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            return std::nullopt;
    return tag;
}

// Older than a page lives: no run that is still going keeps it.
bool outlived(const struct stat& st) {
    struct timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<std::int64_t>(now.tv_sec) - static_cast<std::int64_t>(st.st_mtim.tv_sec) >
           XdgUrlOpener::kPageLifetimeMs / 1000;
}

// Whether a page or folder of the opener's (`st` its status) is left by a run that has ended,
// to its holder of the lock of `lockTag`: one made under that lock is, whatever its age; one
// made under no lock known (by a run before it knew its lock, or by an older program) once it
// outlived a page's lifetime; one made under another lock never (its run may be going).
bool isLeftover(std::string_view tag, std::string_view lockTag, const struct stat& st) {
    if (tag.empty())
        return outlived(st);
    return tag == lockTag;
}

// The start of the names the opener makes under the lock of `lockTag` ("" for none known).
std::string namePrefix(const char* prefix, const std::string& lockTag) {
    return lockTag.empty() ? prefix : prefix + lockTag + "-";
}

// Opens `path` as a folder of this user's closed to others, never through a link; -1 else.
int openPrivateFolder(const std::string& path, struct stat& st) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return -1;
    if (::fstat(fd, &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid() ||
        (st.st_mode & 077) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// The folder the opener makes its own folder in.
std::string temporaryFolder() {
    const char* tmp = std::getenv("TMPDIR");
    return tmp && *tmp == '/' ? tmp : "/tmp";
}

bool writeAllTo(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

UrlOpener& UrlOpener::none() {
    static NoOpener opener;
    return opener;
}

std::string RedirectPage(const std::string& url) {
    // Characters that could end the attribute or the refresh's address are percent-encoded
    // (they never stand raw in an address); '&' is written as the entity.
    static const char* kHex = "0123456789ABCDEF";
    std::string address;
    for (char ch : url) {
        const auto u = static_cast<unsigned char>(ch);
        if (u <= 0x20 || u >= 0x7F || ch == '"' || ch == '\'' || ch == '<' || ch == '>' ||
            ch == '\\' || ch == '`') {
            address += '%';
            address += kHex[u >> 4];
            address += kHex[u & 15];
        } else if (ch == '&') {
            address += "&amp;";
        } else {
            address += ch;
        }
    }
    return "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\">"
           "<meta name=\"referrer\" content=\"no-referrer\">"
           "<meta http-equiv=\"refresh\" content=\"0; url='" +
           address +
           "'\"><title>Ravolt</title></head>\n"
           "<body><a href=\"" +
           address + "\">Continue</a></body></html>\n";
}

XdgUrlOpener::XdgUrlOpener(Runtime& rt, std::string program, std::string pageFolder)
    : rt_(rt), program_(std::move(program)), pageFolder_(std::move(pageFolder)) {
    timer_ = rt_.createTimer([this] { removeDuePages(); });
}

XdgUrlOpener::~XdgUrlOpener() {
    rt_.destroyTimer(timer_);
    for (const Page& p : pages_) removePage(p);
    pages_.clear();
    removeOwnFolder();
    reap();
}

void XdgUrlOpener::removePage(const Page& page) {
    const EndSignalsDeferred deferred;  // no end between giving the page up and removing it
    if (releaseForEnd(page.endSlot))
        ::unlink(page.path.c_str());
}

void XdgUrlOpener::removeOwnFolder() {
    if (ownFolder_.empty())
        return;
    const EndSignalsDeferred deferred;  // no end between giving the folder up and removing it
    if (releaseForEnd(ownFolderSlot_))
        ::rmdir(ownFolder_.c_str());
    ownFolder_.clear();
    ownFolderSlot_ = -1;
}

void XdgUrlOpener::removeLeftovers(const InstanceLock& lock) {
    // Only the holder of the lock can tell that no other run under it is going.
    if (!lock.held())
        return;
    if (const std::string tag = lock.tag(); isLockTag(tag))
        lockTag_ = tag;
    // Pages straight in the page folder: the one given, else the runtime folder.
    std::string folder = pageFolder_;
    if (folder.empty())
        if (const char* runtime = std::getenv("XDG_RUNTIME_DIR");
            runtime && isPrivateFolder(runtime))
            folder = runtime;
    struct stat st {};
    if (!folder.empty())
        if (const int fd = openPrivateFolder(folder, st); fd >= 0) {
            removePagesIn(fd, folder);
            ::close(fd);
        }
    if (!pageFolder_.empty())
        return;
    // Folders of pages in the temporary folder: their pages, then the folder once empty. A
    // folder without a tag that a run may have just made (it holds no page yet) stays: only one
    // untouched for a page's lifetime, or one that held pages that outlived it, goes.
    const std::string tmp = temporaryFolder();
    DIR* dir = ::opendir(tmp.c_str());
    if (!dir)
        return;
    while (const dirent* e = ::readdir(dir)) {
        const std::string path = tmp + "/" + e->d_name;
        const auto tag = madeNameTag(e->d_name, kFolderPrefix, "");
        if (!tag || (!tag->empty() && *tag != lockTag_) || path == ownFolder_)
            continue;
        const int fd = openPrivateFolder(path, st);
        if (fd < 0)
            continue;
        const bool leftover = isLeftover(*tag, lockTag_, st);  // before its pages go
        const int removed = removePagesIn(fd, path);
        ::close(fd);
        if (leftover || removed > 0)
            ::rmdir(path.c_str());  // only when empty
    }
    ::closedir(dir);
}

int XdgUrlOpener::removePagesIn(int dirFd, const std::string& folder) const {
    const int fd = ::dup(dirFd);
    if (fd < 0)
        return 0;
    DIR* dir = ::fdopendir(fd);
    if (!dir) {
        ::close(fd);
        return 0;
    }
    int removed = 0;
    while (const dirent* e = ::readdir(dir)) {
        struct stat st {};
        const auto tag = madeNameTag(e->d_name, kPagePrefix, kPageSuffix);
        if (!tag || ::fstatat(dirFd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISREG(st.st_mode) || st.st_uid != ::geteuid() || !isLeftover(*tag, lockTag_, st))
            continue;
        const std::string path = folder + "/" + e->d_name;
        if (std::none_of(pages_.begin(), pages_.end(),
                         [&](const Page& p) { return p.path == path; }) &&
            ::unlinkat(dirFd, e->d_name, 0) == 0)
            ++removed;
    }
    ::closedir(dir);
    return removed;
}

void XdgUrlOpener::reap() {
    std::erase_if(running_, [](pid_t pid) { return ::waitpid(pid, nullptr, WNOHANG) != 0; });
}

bool XdgUrlOpener::spawn(const std::string& argument) {
    reap();
    std::string program = program_;
    std::string arg = argument;
    char* argv[] = {program.data(), arg.data(), nullptr};
    pid_t pid = 0;
    // posix_spawnp is safe in a program with threads, unlike a fork followed by more work.
    if (::posix_spawnp(&pid, argv[0], nullptr, nullptr, argv, environ) != 0)
        return false;
    running_.push_back(pid);
    return true;
}

bool XdgUrlOpener::open(const std::string& url) {
    reap();
    if (!isHttpUrl(url))
        return false;
    return spawn(url);
}

std::string XdgUrlOpener::pageFolder() {
    if (!pageFolder_.empty())
        return pageFolder_;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && isPrivateFolder(runtime))
        return runtime;
    if (ownFolder_.empty() || !isPrivateFolder(ownFolder_)) {
        // A folder of ours that went, or is no longer ours to remove: only forgotten.
        releaseForEnd(ownFolderSlot_);
        ownFolder_.clear();
        ownFolderSlot_ = -1;
        std::string pattern =
            temporaryFolder() + "/" + namePrefix(kFolderPrefix, lockTag_) + "XXXXXX";
        const EndSignalsDeferred deferred;  // no end between making the folder and holding it
        if (!::mkdtemp(pattern.data()))     // made 0700
            return {};
        ownFolder_ = pattern;
        ownFolderSlot_ = holdForEnd(AT_FDCWD, ownFolder_, true);
    }
    return ownFolder_;
}

bool XdgUrlOpener::openSecret(const std::string& url) {
    reap();
    if (!isHttpUrl(url))
        return false;
    const std::string folder = pageFolder();
    if (folder.empty())
        return false;
    // A new file of a name nobody holds (O_EXCL), mode 0600 whatever the umask.
    std::string path = folder + "/" + namePrefix(kPagePrefix, lockTag_) + "XXXXXX" + kPageSuffix;
    std::optional<EndSignalsDeferred> deferred(std::in_place);  // until the page is held
    const int fd = ::mkostemps(path.data(), static_cast<int>(std::strlen(kPageSuffix)), O_CLOEXEC);
    if (fd < 0) {
        deferred.reset();
        if (pages_.empty())
            removeOwnFolder();
        return false;
    }
    // Held for the end at once: a signal from here on removes it.
    const Page page{path, rt_.nowMs() + kPageLifetimeMs, holdForEnd(AT_FDCWD, path, false)};
    deferred.reset();
    const bool written = ::fchmod(fd, 0600) == 0 && writeAllTo(fd, RedirectPage(url));
    if (::close(fd) != 0 || !written || !spawn(path)) {
        removePage(page);
        if (pages_.empty())
            removeOwnFolder();
        return false;
    }
    // The browser reads the page soon after it starts; a minute later it goes.
    pages_.push_back(page);
    if (pages_.size() == 1)
        rt_.startTimer(timer_, kPageLifetimeMs);
    return true;
}

void XdgUrlOpener::removeDuePages() {
    const std::int64_t now = rt_.nowMs();
    std::erase_if(pages_, [&](const Page& p) {
        if (p.removeAtMs > now)
            return false;
        removePage(p);
        return true;
    });
    if (pages_.empty()) {
        rt_.stopTimer(timer_);
        removeOwnFolder();  // made again for the next page
    } else {
        rt_.startTimer(timer_, static_cast<int>(pages_.front().removeAtMs - now));
    }
}

}  // namespace platform
