// The 50 ms main timer of the main window: the one list that fixes the order of the tick's
// steps. Each step belongs to the subsystem that owns it.
#pragma once

#include <cstdint>

#include "app/client_fwd.h"

namespace app {

void TimerBong_Timer(Client& c);
// Until when the main timer's ticks would only count ticks (0 when one has work now,
// ui::Timer::kNever when nothing is expected): the timer rests until then, or until a frame
// arrives, a click queues one, a countdown starts.
std::int64_t MainTimerIdleUntil(Client& c);

}  // namespace app
