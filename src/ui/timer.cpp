#include "ui/timer.h"

namespace ui {

Timer::Timer(platform::Runtime& rt, int intervalMs, bool enabled)
    : rt_(rt), id_(rt.createTimer([this] { fire(); })), interval_(intervalMs), enabled_(enabled) {
    reschedule();
}

Timer::~Timer() {
    *alive_ = false;
    rt_.destroyTimer(id_);
}

void Timer::setInterval(int ms) {
    interval_ = ms;
    reschedule();
}

void Timer::setEnabled(bool on) {
    enabled_ = on;
    reschedule();
}

void Timer::reschedule() {
    if (enabled_ && interval_ > 0) {
        rt_.startTimer(id_, interval_);
    } else {
        rt_.stopTimer(id_);
    }
}

void Timer::fire() {
    if (inHandler_ || !onTimer)
        return;
    // The handler may destroy this timer (a window unloading itself from its own tick).
    auto alive = alive_;
    inHandler_ = true;
    struct Reset {
        Timer* self;
        std::shared_ptr<bool> alive;
        ~Reset() {
            if (*alive)
                self->inHandler_ = false;
        }
    } reset{this, alive};
    auto handler = onTimer;
    handler();
}

}  // namespace ui
