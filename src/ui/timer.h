// The timer control: Interval, Enabled and Tag; enabling restarts the interval; an interval
// of 0 never ticks; the handler is never re-entered by its own timer.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/runtime.h"

namespace ui {

class Timer {
  public:
    Timer(platform::Runtime& rt, int intervalMs = 0, bool enabled = false);
    ~Timer();
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    int Interval() const { return interval_; }
    void setInterval(int ms);
    bool Enabled() const { return enabled_; }
    void setEnabled(bool on);

    std::string Tag;
    std::function<void()> onTimer;

    // Runs the handler as a tick would (tests and callers that fire the timer by hand).
    void fire();
    bool inHandler() const { return inHandler_; }

  private:
    void reschedule();

    platform::Runtime& rt_;
    platform::TimerId id_;
    int interval_;
    bool enabled_;
    bool inHandler_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace ui
