// The 50 ms main timer: one frame each way per tick, the login step and the watchdog.
#pragma once

#include <string>

#include "app/client_fwd.h"

namespace protocol {

void TimerBong_Timer(app::Client& c);
// The once-a-second phase countdowns and their automatic actions (empty for now).
void PhaseCountdowns(app::Client& c);
// The decimal number at the start of a text (0 when there is none), rounded half to even;
// how the plug-in's outputs name a seat or a key.
double LeadingNumber(const std::string& text);
// Waits, pumping events, until the socket is connected, fails or closes, or `limitMs` pass.
void WaitForConnection(app::Client& c, int limitMs);

}  // namespace protocol
