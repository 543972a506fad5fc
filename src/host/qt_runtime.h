// The program's runtime on the Qt event loop: a QTimer per timer, a QSocketNotifier per watched
// descriptor, pump() = one pass of the event loop. With nothing to do the process sleeps in the
// event loop and wakes only for its own timers and descriptors.
#pragma once

#include <QObject>
#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>
#include <chrono>
#include <functional>
#include <map>
#include <memory>

#include "platform/runtime.h"

namespace host {

class QtRuntime : public platform::Runtime {
  public:
    QtRuntime();
    ~QtRuntime() override;
    QtRuntime(const QtRuntime&) = delete;
    QtRuntime& operator=(const QtRuntime&) = delete;

    std::int64_t nowMs() const override;
    double secondsSinceMidnight() const override;

    // Processes the pending events once (input, timers, descriptors, posted work), then runs
    // afterPump (the renderer's refresh, so a waiting handler still sees the screen move).
    void pump() override;
    // The same, sleeping in the event loop first when nothing is pending.
    void wait(std::int64_t untilMs) override;

    platform::TimerId createTimer(std::function<void()> tick) override;
    void startTimer(platform::TimerId id, int intervalMs) override;
    void startTimerAt(platform::TimerId id, int intervalMs, std::int64_t firstDueMs) override;
    void stopTimer(platform::TimerId id) override;
    void destroyTimer(platform::TimerId id) override;

    platform::WatchId watchFd(int fd, bool wantWrite,
                              std::function<void(bool readable, bool writable)> ready) override;
    void setWantWrite(platform::WatchId id, bool wantWrite) override;
    void unwatchFd(platform::WatchId id) override;

    void post(std::function<void()> fn) override;

    // Runs beforeEnd (restoring the lobby and the like), flushes the output streams and ends
    // the process at once with `code`.
    [[noreturn]] void endProgram(int code, const std::string& why) override;

    std::function<void()> afterPump;
    std::function<void(int code, const std::string& why)> beforeEnd;

    // For tests: whether a timer runs and its effective interval.
    bool timerRunning(platform::TimerId id) const;
    int timerInterval(platform::TimerId id) const;

  private:
    struct TimerEntry {
        QPointer<QTimer> timer;
        std::shared_ptr<std::function<void()>> tick;
        int interval = 0;  // the interval after a first tick that came at its own time
        bool rearm = false;
    };
    struct Watch {
        QPointer<QSocketNotifier> read, write;
        std::function<void(bool, bool)> ready;
        bool wantWrite = false;
        bool busy = false;
        bool removed = false;
    };
    static void notify(const std::shared_ptr<Watch>& w, bool readable, bool writable);

    std::chrono::steady_clock::time_point start_;
    QObject context_;  // posted work is dropped with the runtime
    platform::TimerId nextTimer_ = 0;
    platform::WatchId nextWatch_ = 0;
    std::map<platform::TimerId, TimerEntry> timers_;
    std::map<platform::WatchId, std::shared_ptr<Watch>> watches_;
};

}  // namespace host
