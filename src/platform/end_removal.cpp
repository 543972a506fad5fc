#include "platform/end_removal.h"

#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

namespace platform {

namespace {

// A signal handler may neither allocate nor lock, so each entry is kept in a fixed slot. A slot
// is free, being filled, held, or taken by the end: the end takes a held slot before it reads
// the entry, and a slot is only filled again once freed, so no entry changes while it is read.
enum SlotState : int { kFree, kFilling, kHeld, kTaken };
constexpr int kEndSlots = 64;
struct EndSlot {
    std::atomic<int> state{kFree};
    int dirFd = AT_FDCWD;
    bool folder = false;
    char name[PATH_MAX] = {};
};
static_assert(std::atomic<int>::is_always_lock_free);
EndSlot g_endSlots[kEndSlots];

constexpr int kEndSignals[] = {SIGINT, SIGTERM, SIGHUP};

extern "C" void removeHeldAndEnd(int sig) {
    const int saved = errno;
    removeHeldForEnd();
    // The handler was reset on entry (SA_RESETHAND) and the signal is blocked while it runs:
    // raised again, it ends the program as it would have without the handler once this returns.
    ::raise(sig);
    errno = saved;
}

}  // namespace

int holdForEnd(int dirFd, const std::string& name, bool folder) {
    if (name.size() >= PATH_MAX)
        return -1;
    for (int i = 0; i < kEndSlots; ++i) {
        EndSlot& slot = g_endSlots[i];
        int expected = kFree;
        if (!slot.state.compare_exchange_strong(expected, kFilling))
            continue;
        slot.dirFd = dirFd;
        slot.folder = folder;
        std::memcpy(slot.name, name.c_str(), name.size() + 1);
        slot.state.store(kHeld);
        return i;
    }
    return -1;
}

bool releaseForEnd(int slot) {
    if (slot < 0)
        return true;
    int expected = kHeld;
    return g_endSlots[slot].state.compare_exchange_strong(expected, kFree);
}

void removeHeldForEnd() {
    for (bool folders : {false, true})
        for (EndSlot& slot : g_endSlots) {
            int expected = kHeld;
            if (slot.folder != folders || slot.state.load() != kHeld ||
                !slot.state.compare_exchange_strong(expected, kTaken))
                continue;
            ::unlinkat(slot.dirFd, slot.name, folders ? AT_REMOVEDIR : 0);
        }
}

void removeHeldOnEndSignals() {
    for (int sig : kEndSignals) {
        struct sigaction was {};
        if (::sigaction(sig, nullptr, &was) != 0 || was.sa_handler != SIG_DFL ||
            (was.sa_flags & SA_SIGINFO) != 0)
            continue;
        struct sigaction now {};
        now.sa_handler = removeHeldAndEnd;
        ::sigemptyset(&now.sa_mask);
        for (int other : kEndSignals) ::sigaddset(&now.sa_mask, other);
        now.sa_flags = SA_RESETHAND;
        ::sigaction(sig, &now, nullptr);
    }
}

}  // namespace platform
