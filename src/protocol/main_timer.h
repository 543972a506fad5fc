// The 50 ms main timer: one frame each way per tick, the login step and the watchdog.
#pragma once

namespace app {
class Client;
}

namespace protocol {

void TimerBong_Timer(app::Client& c);
// The once-a-second phase countdowns and their automatic actions (empty for now).
void PhaseCountdowns(app::Client& c);
// Waits, pumping events, until the socket is connected, fails or closes, or `limitMs` pass.
void WaitForConnection(app::Client& c, int limitMs);

}  // namespace protocol
