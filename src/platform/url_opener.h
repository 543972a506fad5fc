// Opening a web address in the user's browser.
#pragma once

#include <string>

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

// The desktop's opener: `xdg-open URL` started directly (fork and exec, never a shell) in a
// process of its own, so that the program neither waits for it nor leaves it behind.
class XdgUrlOpener : public UrlOpener {
  public:
    bool open(const std::string& url) override;
};

}  // namespace platform
