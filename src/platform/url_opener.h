// Opening a web address in the user's browser.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/runtime.h"

namespace platform {

class UrlOpener {
  public:
    virtual ~UrlOpener() = default;
    // Hands an http or https address to the desktop's browser; false when the address is not
    // one or the opener could not be started. Nothing waits for the browser.
    virtual bool open(const std::string& url) = 0;
    // The same for an address that carries a secret (a password): the address never stands
    // in any process's arguments.
    virtual bool openSecret(const std::string& url) = 0;

    // The opener of a program without a desktop: nothing opens.
    static UrlOpener& none();
};

// The desktop's opener: `xdg-open ARGUMENT` started directly (spawned from the program's path,
// never through a shell). Nothing waits for it; openers that have ended are reaped at the next
// opening and when the opener goes.
//
// A secret address goes to the browser through a page of one redirect: an HTML file readable
// by the user only (mode 0600), in the user's runtime folder ($XDG_RUNTIME_DIR when it is a
// folder of the user's closed to others, else a 0700 folder the opener makes), handed to the
// opener by its path and removed a minute later (or when the opener goes).
class XdgUrlOpener : public UrlOpener {
  public:
    static constexpr int kPageLifetimeMs = 60'000;

    // `program` is the opener started (looked up on the PATH unless it holds a '/');
    // `pageFolder` the folder of the redirect pages, "" for the user's runtime folder.
    explicit XdgUrlOpener(Runtime& rt, std::string program = "xdg-open",
                          std::string pageFolder = "");
    XdgUrlOpener(const XdgUrlOpener&) = delete;
    XdgUrlOpener& operator=(const XdgUrlOpener&) = delete;
    ~XdgUrlOpener() override;
    bool open(const std::string& url) override;
    bool openSecret(const std::string& url) override;

  private:
    struct Page {
        std::string path;
        std::int64_t removeAtMs;
    };
    bool spawn(const std::string& argument);
    void reap();
    std::string pageFolder();
    void removeDuePages();

    Runtime& rt_;
    std::string program_;
    std::string pageFolder_;
    std::string ownFolder_;  // a folder made here for the pages, removed when the opener goes
    TimerId timer_ = 0;
    std::vector<Page> pages_;
    std::vector<pid_t> running_;
};

// The page that sends the browser on to `url`: a meta refresh and a link, the address written
// so that it cannot leave the attribute it stands in.
std::string RedirectPage(const std::string& url);

}  // namespace platform
