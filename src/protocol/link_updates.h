// What the subsystems above the link change in it, each through one routine.
#pragma once

#include <cstdint>

#include "app/client_fwd.h"

namespace protocol {

// The check byte of the own turn, returned in every play.
void SetTurnCheck(app::Client& c, std::uint8_t check);
// A turn's countdown never runs below one second (the boss key's automatic mode).
void ShortenTurns(app::Client& c);
// The hand's time limit, set by the deal, ends once: true the first time after a deal or login.
bool EndTimeLimit(app::Client& c);
// The deal: the hand has begun under the room key it names.
void BeginHand(app::Client& c, std::uint32_t roomKey);
// The plug-in frames held back since the hand result go out, and nothing is held any more.
void ReleaseHeldFrames(app::Client& c);
// The connection watchdog stops: a coming close is no lost connection.
void StopWatchdog(app::Client& c);
// The chat-window button blinks for a received line (eight changes); a new emoticon restarts
// a running blink and starts none.
void StartChatBlink(app::Client& c);
void RestartChatBlink(app::Client& c);
// After a hand result, the first plug-in frame of each held kind waits for the next deal.
void HoldPluginFrames(app::Client& c);
// The reconnection's count and attempts start again.
void ResetReconnection(app::Client& c);

}  // namespace protocol
