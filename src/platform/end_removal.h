// What the program removes as it ends without running destructors (its runtime's end leaves at
// once, and a signal that ends it runs none): the files and folders held here go at its own end
// (removeHeldForEnd) and on a signal that ends it (removeHeldOnEndSignals).
#pragma once

#include <signal.h>
#include <sys/types.h>

#include <string>

namespace platform {

// Holds the entry `name` of the folder open as `dirFd` for the end (AT_FDCWD: `name` is a path);
// `folder`: it is a folder, removed once empty. The descriptor must stay open while the entry is
// held. The slot, or -1 when none is free (the entry then goes only when its owner removes it).
int holdForEnd(int dirFd, const std::string& name, bool folder);
// Holds the file `name` of the folder open as `dirFd` for the end, to be removed only while it
// is still the file of device `dev` and inode `ino`: whatever has taken its name since stays.
int holdForEnd(int dirFd, const std::string& name, dev_t dev, ino_t ino);
// Removes the file `name` of the folder open as `dirFd` while it is still the file of device
// `dev` and inode `ino` (looked at just before); whether it did. Safe in a signal handler.
bool removeIfStill(int dirFd, const char* name, dev_t dev, ino_t ino);
// Gives the slot up (-1: none held); false when the end has taken it (and removes the entry).
bool releaseForEnd(int slot);
// Removes every entry held now, the files first, then the folders. Safe in a signal handler.
void removeHeldForEnd();
// From now on SIGINT, SIGTERM and SIGHUP remove every entry held before they end the program
// as they would have. The first of them to arrive does the removal and then ends the program;
// any that come meanwhile, in whichever thread, wait for that end. A signal that is ignored
// or already handled is left as it is.
void removeHeldOnEndSignals();

// While one lives, no end signal comes between making an entry and holding it: this thread
// takes none (one sent to it waits until this goes), and one taken by another thread waits with
// its removal until this goes (a second at most). Around the step that makes an entry and holds
// it for the end, and the one that gives it up and removes it.
class EndSignalsDeferred {
  public:
    EndSignalsDeferred();
    ~EndSignalsDeferred();
    EndSignalsDeferred(const EndSignalsDeferred&) = delete;
    EndSignalsDeferred& operator=(const EndSignalsDeferred&) = delete;

  private:
    sigset_t was_;
};

}  // namespace platform
