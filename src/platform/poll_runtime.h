// The runtime of Qt-free programs (the stand-in peers, tests over real sockets): one thread,
// poll(2) on the watched descriptors, timers on the monotonic clock.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "platform/runtime.h"

namespace platform {

class PollRuntime : public Runtime {
  public:
    PollRuntime();
    ~PollRuntime() override;

    // Runtime, as documented there. pump() never sleeps; run() and runUntil() below do.
    std::int64_t nowMs() const override;
    double secondsSinceMidnight() const override;
    void pump() override;
    void wait(std::int64_t untilMs) override;
    TimerId createTimer(std::function<void()> tick) override;
    void startTimer(TimerId id, int intervalMs) override;
    void startTimerAt(TimerId id, int intervalMs, std::int64_t firstDueMs) override;
    void stopTimer(TimerId id) override;
    void destroyTimer(TimerId id) override;
    WatchId watchFd(int fd, bool wantWrite, std::function<void(bool, bool)> ready) override;
    void setWantWrite(WatchId id, bool wantWrite) override;
    void unwatchFd(WatchId id) override;
    void post(std::function<void()> fn) override;
    // Calls the end hook (when set), then exits the process with `code`.
    [[noreturn]] void endProgram(int code, const std::string& why) override;
    void setEndHook(std::function<void(int code, const std::string& why)> hook) {
        endHook_ = std::move(hook);
    }

    // Handles events until quit() is called; sleeps in poll until the next timer or
    // descriptor event.
    void run();
    // How many passes the loop has made: a wait that sleeps makes few.
    int dispatchCount() const { return dispatches_; }
    void quit() { quit_ = true; }

    // Handles events, sleeping in poll between them, until `done()` holds or `maxMs` passed.
    // Returns done().
    bool runUntil(const std::function<bool()>& done, std::int64_t maxMs);

  private:
    struct TimerState {
        std::shared_ptr<std::function<void()>> tick;
        int interval = 0;
        bool running = false;
        std::int64_t due = 0;
    };
    struct Watch {
        int fd = -1;
        bool wantWrite = false;
        std::shared_ptr<std::function<void(bool, bool)>> ready;
    };

    // One round: posted work, a poll of at most `timeoutMs` (-1: no limit), ready
    // descriptors, then due timers.
    void dispatch(int timeoutMs);
    int dispatches_ = 0;
    // Milliseconds until the next timer is due (0 when posted work waits); -1 when nothing
    // is scheduled.
    int idleTimeout() const;
    void runPosted();
    void runDueTimers();

    TimerId nextTimer_ = 0;
    WatchId nextWatch_ = 0;
    std::map<TimerId, TimerState> timers_;
    std::map<WatchId, Watch> watches_;
    std::vector<std::function<void()>> posted_;
    std::function<void(int, const std::string&)> endHook_;
    bool quit_ = false;
};

}  // namespace platform
