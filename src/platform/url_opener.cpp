#include "platform/url_opener.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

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

bool XdgUrlOpener::open(const std::string& url) {
    if (!isHttpUrl(url))
        return false;
    // Everything the child needs is prepared before the fork: after it only exec and _exit run.
    std::string program = "xdg-open";
    std::string address = url;
    char* argv[] = {program.data(), address.data(), nullptr};
    const pid_t child = ::fork();
    if (child < 0)
        return false;
    if (child == 0) {
        // The grandchild runs the opener; the child ends at once so that the program reaps it
        // here and the opener is nobody's zombie.
        if (::fork() == 0) {
            ::execvp(argv[0], argv);
            ::_exit(127);
        }
        ::_exit(0);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace platform
