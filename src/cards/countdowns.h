// The phase countdowns the card core owns: the declaring, kitty and turn countdowns with the
// ready countdown, which share one label and its seconds, and the elapsed-time clock. The
// table's step of the main timer runs them; the others start, stop and read them here.
#pragma once

#include <cstdint>

#include "app/client_fwd.h"

namespace cards {

// Raises the countdowns' tick counters by one; they start again at 20.
void CountCountdownTicks(app::Client& c);
void WrapCountdownTicks(app::Client& c);

// The turn and ready countdowns and the game clock stop; the clock restarts at the time of
// day.
void StopCountdowns(app::Client& c);
// The game clock stops and its ticks start again.
void StopGameClock(app::Client& c);
// The deal stops the ready countdown (its ticks start again) and the turn countdown.
void StopForDeal(app::Client& c);
// The declaring countdown runs (or stops; its ticks and 8 seconds start again).
void StartDeclareCountdown(app::Client& c);
void ResetDeclareCountdown(app::Client& c);
// The turn countdown stops and its ticks start again.
void StopTurnCountdown(app::Client& c);
// The ready countdown runs from `seconds`, its ticks started again; or it stops.
void StartReadyCountdown(app::Client& c, int seconds);
void StopReadyCountdown(app::Client& c);
// The seconds the running countdown shows.
void SetCountdownSeconds(app::Client& c, int seconds);
std::int16_t CountdownSeconds(const app::Client& c);

// The clock Time_Img and its seconds Number hidden.
void HideTurnClock(app::Client& c);

// One tick of the three declaring countdowns (another seat's counter-declaring turn closes the
// buttons without a pass), then of the kitty countdown.
void DeclaringCountdowns(app::Client& c);
void KittyCountdown(app::Client& c);
// One tick of the turn countdown; when it runs out on the own turn, `onOwnRunOut` counts the
// run-out before the hint's cards are played.
void TurnCountdown(app::Client& c, void (*onOwnRunOut)(app::Client&));
// One tick of the ready countdown: true when it has run out in this tick (the clock hidden,
// the countdown still flagged until the caller stops it).
bool ReadyCountdownRanOut(app::Client& c);
// Until when no countdown acts (the runtime's clock; a little early rather than late).
std::int64_t CountdownsIdleUntil(app::Client& c);

}  // namespace cards
