// What the program removes as it ends without running destructors (its runtime's end leaves at
// once, and a signal that ends it runs none): the files and folders held here go at its own end
// (removeHeldForEnd) and on a signal that ends it (removeHeldOnEndSignals).
#pragma once

#include <string>

namespace platform {

// Holds the entry `name` of the folder open as `dirFd` for the end (AT_FDCWD: `name` is a path);
// `folder`: it is a folder, removed once empty. The descriptor must stay open while the entry is
// held. The slot, or -1 when none is free (the entry then goes only when its owner removes it).
int holdForEnd(int dirFd, const std::string& name, bool folder);
// Gives the slot up (-1: none held); false when the end has taken it (and removes the entry).
bool releaseForEnd(int slot);
// Removes every entry held now, the files first, then the folders. Safe in a signal handler.
void removeHeldForEnd();
// From now on SIGINT, SIGTERM and SIGHUP remove every entry held before they end the program
// as they would have. A signal that is ignored or already handled is left as it is.
void removeHeldOnEndSignals();

}  // namespace platform
