// Pure rules of the phase countdowns: when a second has passed, the colour of the seconds,
// the warning seconds of a turn, and when run-out turns switch the automatic mode on.
#pragma once

#include <algorithm>

#include "ui/control.h"

namespace cards {

// A second has passed on the time-of-day clock since `last`: at least a whole second later
// (within a microsecond, so that the rounding of fractions never makes a second late), or the
// clock below it (midnight has passed).
template <class Seconds>
bool SecondHasPassed(Seconds now, Seconds last) {
    return now - last >= static_cast<Seconds>(1 - 1e-6) || now < last;
}

// The time of day at which SecondHasPassed(·, last) first holds, from `now` on: now when it
// already does, else a second after `last`, or midnight, where the clock goes below it.
inline double NextSecondAt(double now, double last) {
    if (SecondHasPassed(now, last))
        return now;
    return std::min(last + (1 - 1e-6), 86'400.0);
}

// How much earlier than the next counted second the main timer wakes from its rest: more than
// a tick, so that the rounding of the clocks (the ready countdown's is single precision) never
// makes it late; a wake that comes early finds nothing and rests again.
inline constexpr int kCountdownWakeMarginMs = 60;

// The seconds stand green above 5 and red from 5 down.
inline ui::Color CountdownColor(int seconds) {
    return seconds > 5 ? ui::rgb(0, 255, 0) : ui::rgb(255, 0, 0);
}

// A turn's last seconds sound the warning.
inline bool IsWarningSecond(int seconds) {
    return seconds <= 5;
}

// The run-out turns in a row have reached the login's limit: F1 is pressed for the player.
inline bool TimeoutsReachLimit(int timeouts, int limit) {
    return limit > 0 && timeouts >= limit;
}

}  // namespace cards
