// The server link's steps of the 50 ms main timer: the login step, one frame out, one frame
// in, the chat button's blinking and the connection watchdog. The tick that runs them in
// order is the Client's (app/main_timer.h).
#pragma once

#include "app/client_fwd.h"

namespace protocol {

// Raises the tick counters of the pump and the chat button's blinking by one.
void CountTick(app::Client& c);
// Sends the stored login (or reconnect) frame once the connection is up, on the fourth tick
// of a quiet connection.
void LoginStep(app::Client& c);
// At most one queued frame to the socket.
void SendStep(app::Client& c);
// At most one received frame to the dispatcher.
void ReceiveStep(app::Client& c);
// The chat-window button alternates while a received line is unread.
void ChatBlinkStep(app::Client& c);
// A connection lost after a login hands over to the reconnect window.
void WatchdogStep(app::Client& c);
// Whether the link's steps would only count ticks: nothing to log in, send or take, no blink,
// no login reply awaited, and the watched connection up.
bool LinkStepsAtRest(app::Client& c);

// Waits, pumping events, until the socket is connected, fails or closes, or `limitMs` pass.
void WaitForConnection(app::Client& c, int limitMs);

}  // namespace protocol
