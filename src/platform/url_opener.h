// Opening a web address in the user's browser.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace platform {

class UrlOpener {
  public:
    virtual ~UrlOpener() = default;
    // Hands an http or https address to the desktop's browser; false when the address is not
    // one or the opener could not be started. Nothing waits for the browser.
    virtual bool open(const std::string& url) = 0;

    // The opener of a program without a desktop: nothing opens.
    static UrlOpener& none();
};

// The desktop's opener: `xdg-open URL` started directly (spawned from the program's path,
// never through a shell). Nothing waits for it; openers that have ended are reaped at the next
// opening and when the opener goes.
class XdgUrlOpener : public UrlOpener {
  public:
    XdgUrlOpener() = default;
    XdgUrlOpener(const XdgUrlOpener&) = delete;
    XdgUrlOpener& operator=(const XdgUrlOpener&) = delete;
    ~XdgUrlOpener() override;
    bool open(const std::string& url) override;

  private:
    void reap();
    std::vector<pid_t> running_;
};

}  // namespace platform
