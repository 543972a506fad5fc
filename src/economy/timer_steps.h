// The economy's steps of the 50 ms main timer: the prize animations, and the props plug-in's
// outputs with the hand result and the chests that wait for them. The tick that runs them in
// order is the Client's (app/main_timer.h).
#pragma once

#include "app/client_fwd.h"

namespace economy {

// The own prize, the jade reward and its end, the jade ready frame and the prize pool, each
// while its animation or wait runs.
void PrizeStep(app::Client& c);
// While the plug-in is ready: its outputs pumped, then the result held for it shown and the
// chests counted down. False when an output shut the plug-in down before the next one was
// taken: the tick ends there.
bool PropStep(app::Client& c);

// Whether the economy's main-timer steps would do nothing: no prize animation, jade step or
// chest countdown, and no plug-in whose outputs are pumped.
bool TimerStepsAtRest(const app::Client& c);

}  // namespace economy
