// Opening a web address in the user's browser.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/runtime.h"
#include "platform/services.h"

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
    // Removes what runs that could not remove their pages left (ones killed outright), when
    // this process holds the single-instance lock; nothing without it.
    virtual void removeLeftovers(const InstanceLock& lock) { (void)lock; }

    // The opener of a program without a desktop: nothing opens.
    static UrlOpener& none();
};

// The desktop's opener: `xdg-open ARGUMENT` started directly (spawned from the program's path,
// never through a shell). Nothing waits for it; openers that have ended are reaped at the next
// opening and when the opener goes.
//
// A secret address goes to the browser through a page of one redirect: an HTML file
// ravolt-page-TAG-XXXXXX.html readable by the user only (mode 0600), in the user's runtime
// folder ($XDG_RUNTIME_DIR when it is a folder of the user's closed to others, else a 0700
// folder ravolt-pages-TAG-XXXXXX the opener makes under $TMPDIR or /tmp, removed with its last
// page), handed to the opener by its path and removed a minute later, when the opener goes, or
// as the program ends, even without destructors (held for the end: end_removal.h). TAG
// is the tag of the single-instance lock the run holds ("TAG-" is left out of names made before
// the opener knows it). What a run that could not remove its pages left (one killed outright)
// goes at the next start under the same lock, once it holds it (removeLeftovers); runs under
// other locks (other window folders) share the folders but never remove each other's pages.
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

    // Learns the tag of `lock` when it is held, for the names made from now on, and removes
    // what earlier runs left where this opener puts its pages: no other run under the lock is
    // going, so every page and folder of pages made under it is a leftover, whatever its age.
    // A page or folder without a tag goes once it has outlived a page's lifetime (or, for a
    // folder, held pages that had), as no run keeps it longer; one of another lock's tag stays,
    // as its run may be going. A folder of pages goes once empty. Only this user's regular files
    // and real folders of the opener's names are touched (a folder of pages only when closed to
    // others); links are never followed. This opener's own pages and folder stay. Nothing
    // without the lock.
    void removeLeftovers(const InstanceLock& lock) override;

  private:
    struct Page {
        std::string path;
        std::int64_t removeAtMs;
        int endSlot;  // its slot held for the end, -1 when it has none
    };
    bool spawn(const std::string& argument);
    void reap();
    std::string pageFolder();
    void removeDuePages();
    // Removes this user's leftover pages in the open folder `dirFd` (at `folder`) but this
    // opener's; how many it removed.
    int removePagesIn(int dirFd, const std::string& folder) const;
    void removePage(const Page& page);
    void removeOwnFolder();

    Runtime& rt_;
    std::string program_;
    std::string pageFolder_;
    std::string lockTag_;    // of the instance lock held, once known; in the names made since
    std::string ownFolder_;  // a folder made here for the pages, removed with its last page
    int ownFolderSlot_ = -1;
    TimerId timer_ = 0;
    std::vector<Page> pages_;
    std::vector<pid_t> running_;
};

// The page that sends the browser on to `url`: a meta refresh and a link, the address written
// so that it cannot leave the attribute it stands in.
std::string RedirectPage(const std::string& url);

}  // namespace platform
