/*
 * Keeps the runtime's sleep watches, which are checks stored under rising ids, removed by id, and
 * run once per pass before the loop sleeps.
 */
#include "platform/runtime.h"

#include <algorithm>

namespace platform {

std::uint64_t Runtime::watchSleep(std::function<void()> check) {
    // Pre-incremented, so the first id is 1 and no watch ever gets 0.
    sleepWatches_.emplace_back(++nextSleepWatch_,
                               std::make_shared<std::function<void()>>(std::move(check)));
    return nextSleepWatch_;
}

void Runtime::unwatchSleep(std::uint64_t id) {
    std::erase_if(sleepWatches_, [id](const auto& w) { return w.first == id; });
}

void Runtime::beforeSleep() {
    if (sleepWatches_.empty())
        return;
    // A check may add or remove watches (a timer destroyed by what it starts).
    const auto watches = sleepWatches_;
    for (const auto& [id, check] : watches) {
        // A watch removed earlier in this pass is skipped. One added during the pass is not in the
        // copy, so it waits for the next sleep. The copy's shared pointers keep a running check
        // alive even if it removes itself.
        const bool stillWatched = std::any_of(sleepWatches_.begin(), sleepWatches_.end(),
                                              [id = id](const auto& w) { return w.first == id; });
        if (stillWatched)
            (*check)();
    }
}

}  // namespace platform
