// Pure rules of the phase countdowns: when a second has passed, the colour of the seconds,
// the warning seconds of a turn, and when run-out turns switch the automatic mode on.
#pragma once

#include "ui/control.h"

namespace cards {

// A second has passed on the time-of-day clock since `last`: at least a whole second later
// (within a microsecond, so that the rounding of fractions never makes a second late), or the
// clock below it (midnight has passed).
template <class Seconds>
bool SecondHasPassed(Seconds now, Seconds last) {
    return now - last >= static_cast<Seconds>(1 - 1e-6) || now < last;
}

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
