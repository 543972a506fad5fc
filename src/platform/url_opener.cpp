#include "platform/url_opener.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/services.h"

namespace platform {

namespace {

class NoOpener : public UrlOpener {
  public:
    bool open(const std::string&) override { return false; }
};

}  // namespace

UrlOpener& UrlOpener::none() {
    static NoOpener opener;
    return opener;
}

XdgUrlOpener::~XdgUrlOpener() {
    reap();
}

void XdgUrlOpener::reap() {
    std::erase_if(running_, [](pid_t pid) { return ::waitpid(pid, nullptr, WNOHANG) != 0; });
}

bool XdgUrlOpener::open(const std::string& url) {
    reap();
    if (!isHttpUrl(url))
        return false;
    std::string program = "xdg-open";
    std::string address = url;
    char* argv[] = {program.data(), address.data(), nullptr};
    pid_t pid = 0;
    // posix_spawnp is safe in a program with threads, unlike a fork followed by more work.
    if (::posix_spawnp(&pid, argv[0], nullptr, nullptr, argv, environ) != 0)
        return false;
    running_.push_back(pid);
    return true;
}

}  // namespace platform
