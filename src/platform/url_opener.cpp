#include "platform/url_opener.h"

#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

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
    for (const Page& p : pages_) ::unlink(p.path.c_str());
    if (!ownFolder_.empty())
        ::rmdir(ownFolder_.c_str());
    reap();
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
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp == '/' ? tmp : "/tmp") + "/ravolt-XXXXXX";
        if (!::mkdtemp(pattern.data()))  // made 0700
            return {};
        ownFolder_ = pattern;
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
    std::string path = folder + "/ravolt-page-XXXXXX.html";
    const int fd = ::mkostemps(path.data(), 5, O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool written = ::fchmod(fd, 0600) == 0 && writeAllTo(fd, RedirectPage(url));
    if (::close(fd) != 0 || !written || !spawn(path)) {
        ::unlink(path.c_str());
        return false;
    }
    // The browser reads the page soon after it starts; a minute later it goes.
    pages_.push_back({path, rt_.nowMs() + kPageLifetimeMs});
    if (pages_.size() == 1)
        rt_.startTimer(timer_, kPageLifetimeMs);
    return true;
}

void XdgUrlOpener::removeDuePages() {
    const std::int64_t now = rt_.nowMs();
    std::erase_if(pages_, [now](const Page& p) {
        if (p.removeAtMs > now)
            return false;
        ::unlink(p.path.c_str());
        return true;
    });
    if (pages_.empty())
        rt_.stopTimer(timer_);
    else
        rt_.startTimer(timer_, static_cast<int>(pages_.front().removeAtMs - now));
}

}  // namespace platform
