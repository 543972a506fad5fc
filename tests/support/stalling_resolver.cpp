/*
 * Lookups pass through the getaddrinfo defined here. Names under kDomain wait in stall() on one
 * shared State until release() bumps its counter or the stall set by stallFor() passes, then fail
 * with EAI_AGAIN. Other names go to the next getaddrinfo in the dynamic linker's order. One mutex
 * guards the counts, and one condition variable wakes both stalled lookups and
 * waitUntilNoneBlocked().
 */
#include "support/stalling_resolver.h"

#include <dlfcn.h>
#include <netdb.h>

#include <condition_variable>
#include <mutex>
#include <optional>
#include <string_view>

namespace testsupport::stalling_resolver {

namespace {

struct State {
    std::mutex mutex;
    std::condition_variable changed;
    int started = 0;
    int blocked = 0;
    unsigned releases = 0;
    std::optional<std::chrono::milliseconds> stall;
};

State& state() {
    static State s;
    return s;
}

bool stalls(const char* node) {
    const std::string_view name = node ? node : "";
    const std::string_view domain = kDomain;
    // The name must be longer than the domain: "a.stalls.invalid" stalls, while ".stalls.invalid"
    // itself does not.
    return name.size() > domain.size() && name.substr(name.size() - domain.size()) == domain;
}

// Blocks until released or until the stall has passed.
void stall() {
    State& s = state();
    std::unique_lock lock(s.mutex);
    ++s.started;
    ++s.blocked;
    // A snapshot of the release count, so only a release() after this lookup began frees it.
    const unsigned release = s.releases;
    auto released = [&] { return s.releases != release; };
    if (s.stall)
        s.changed.wait_for(lock, *s.stall, released);
    else
        s.changed.wait(lock, released);
    --s.blocked;
    // Wakes waitUntilNoneBlocked() to recheck the blocked count.
    s.changed.notify_all();
}

}  // namespace

int started() {
    std::lock_guard lock(state().mutex);
    return state().started;
}

int blocked() {
    std::lock_guard lock(state().mutex);
    return state().blocked;
}

void release() {
    std::lock_guard lock(state().mutex);
    ++state().releases;
    state().changed.notify_all();
}

void waitUntilNoneBlocked() {
    std::unique_lock lock(state().mutex);
    state().changed.wait(lock, [] { return state().blocked == 0; });
}

void stallFor(std::chrono::milliseconds stall) {
    std::lock_guard lock(state().mutex);
    state().stall = stall;
}

}  // namespace testsupport::stalling_resolver

// In front of the C library's (and a sanitizer's) getaddrinfo for every library of the
// program: the program's own definition comes first in the dynamic linker's search.
extern "C" int getaddrinfo(const char* node, const char* service, const addrinfo* hints,
                           addrinfo** res) noexcept {
    if (testsupport::stalling_resolver::stalls(node)) {
        testsupport::stalling_resolver::stall();
        return EAI_AGAIN;
    }
    using Lookup = int (*)(const char*, const char*, const addrinfo*, addrinfo**);
    // Looked up once, on the first lookup that does not stall.
    static const auto next = reinterpret_cast<Lookup>(::dlsym(RTLD_NEXT, "getaddrinfo"));
    return next ? next(node, service, hints, res) : EAI_SYSTEM;
}
