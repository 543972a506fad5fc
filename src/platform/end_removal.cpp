#include "platform/end_removal.h"

#include <fcntl.h>
#include <limits.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <ctime>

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
    bool same = false;  // removed only while still the file `dev`/`ino`
    dev_t dev = 0;
    ino_t ino = 0;
    char name[PATH_MAX] = {};
};
static_assert(std::atomic<int>::is_always_lock_free);
EndSlot g_endSlots[kEndSlots];

constexpr int kEndSignals[] = {SIGINT, SIGTERM, SIGHUP};

// Set by the first end signal, which removes what is held and then ends the program.
std::atomic<bool> g_ending{false};
static_assert(std::atomic<bool>::is_always_lock_free);

// How many threads are between making an entry and holding it (EndSignalsDeferred).
std::atomic<int> g_making{0};
static_assert(std::atomic<int>::is_always_lock_free);

sigset_t endSignalSet() {
    sigset_t set;
    ::sigemptyset(&set);
    for (int sig : kEndSignals) ::sigaddset(&set, sig);
    return set;
}

extern "C" void removeHeldAndEnd(int sig) {
    const int saved = errno;
    if (g_ending.exchange(true)) {
        // Another end signal got here first, maybe in another thread, and is removing what is
        // held: the program ends by it once the removal is done. (Here, the end signals are
        // blocked while this runs; in another thread, this one just returns.)
        errno = saved;
        return;
    }
    // An entry another thread has made but not yet held is held in a moment: the removal waits
    // for it, a second at most (that thread might wait for a lock this one was holding when
    // the signal came). No thread starts making another from now on (EndSignalsDeferred).
    for (int waited = 0; g_making.load() != 0 && waited < 1000; ++waited) {
        const timespec moment{0, 1'000'000};
        ::nanosleep(&moment, nullptr);
    }
    removeHeldForEnd();
    // Raised again with its default action, it ends the program as it would have without the
    // handler: it is blocked while this runs, and taken as this returns.
    struct sigaction plain {};
    plain.sa_handler = SIG_DFL;
    ::sigemptyset(&plain.sa_mask);
    ::sigaction(sig, &plain, nullptr);
    ::raise(sig);
    errno = saved;
}

int holdSlot(int dirFd, const std::string& name, bool folder, bool same, dev_t dev, ino_t ino) {
    if (name.size() >= PATH_MAX)
        return -1;
    for (int i = 0; i < kEndSlots; ++i) {
        EndSlot& slot = g_endSlots[i];
        int expected = kFree;
        if (!slot.state.compare_exchange_strong(expected, kFilling))
            continue;
        slot.dirFd = dirFd;
        slot.folder = folder;
        slot.same = same;
        slot.dev = dev;
        slot.ino = ino;
        std::memcpy(slot.name, name.c_str(), name.size() + 1);
        slot.state.store(kHeld);
        return i;
    }
    return -1;
}

}  // namespace

int holdForEnd(int dirFd, const std::string& name, bool folder) {
    return holdSlot(dirFd, name, folder, false, 0, 0);
}

int holdForEnd(int dirFd, const std::string& name, dev_t dev, ino_t ino) {
    return holdSlot(dirFd, name, false, true, dev, ino);
}

bool removeIfStill(int dirFd, const char* name, dev_t dev, ino_t ino) {
    struct stat st {};
    return ::fstatat(dirFd, name, &st, AT_SYMLINK_NOFOLLOW) == 0 && st.st_dev == dev &&
           st.st_ino == ino && ::unlinkat(dirFd, name, 0) == 0;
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
            if (slot.same)
                removeIfStill(slot.dirFd, slot.name, slot.dev, slot.ino);
            else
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
        // Kept installed: a second end signal, in whichever thread it is taken, finds the
        // removal under way and leaves the end to the first.
        now.sa_flags = 0;
        ::sigaction(sig, &now, nullptr);
    }
}

EndSignalsDeferred::EndSignalsDeferred() {
    const sigset_t end = endSignalSet();
    ::pthread_sigmask(SIG_BLOCK, &end, &was_);
    g_making.fetch_add(1);
    if (g_ending.load()) {
        // An end signal taken by another thread is removing what is held, and ends the program
        // once that is done: nothing is made that it would leave behind.
        g_making.fetch_sub(1);
        for (;;) ::pause();
    }
}

EndSignalsDeferred::~EndSignalsDeferred() {
    g_making.fetch_sub(1);
    ::pthread_sigmask(SIG_SETMASK, &was_, nullptr);
}

}  // namespace platform
