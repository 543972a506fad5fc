// Leaving the table: the leave frame, and the reset to the state before login.
#pragma once

#include "app/client_fwd.h"
#include "foundations/frame.h"

namespace protocol {

// The leave frame: command 16, the own seat flag, byte 14 = 1, no echo bytes.
foundations::Frame LeaveFrame(const app::Client& c);
// Sends the leave frame at once when connected, stops the link's activity and pauses.
void exitBianma(app::Client& c);
// The watchdog stops (the coming close is no lost connection), then exitBianma: the leave frame
// goes out when connected, the link's activity stops and it pauses.
void StopWatchdogAndLeave(app::Client& c);
// Tells the server the player leaves, when connected: StopWatchdogAndLeave; nothing otherwise.
void TellServerLeaving(app::Client& c);
// Takes the program back to its state before login; also stops a reconnection under way.
void ResetOnLeave(app::Client& c);
// Clears the pump flags; the countdowns stop and the game clock restarts.
void StopActivity(app::Client& c);

}  // namespace protocol
