// Leaving the table and connecting again, as far as the table is concerned: the link reaches
// these through its hooks.
#pragma once

#include "app/client_fwd.h"

namespace table {

// Play stops before the socket closes: nothing is played, the ready button is down.
void StopPlaying(app::Client& c);
// The seat-change offer hidden and ended.
void EndShuffleOffer(app::Client& c);
// After the socket closed: the seats, the hero list and score board, the rules, chat and match
// panels, the stake panels and the jade task cleared, the plug-in shut down, the window
// minimised.
void ClearTableOnLeave(app::Client& c);
// Leaves the table and clears it: the ready flag down, the link reset, the cards and the table
// cleared. False when another leave came while the reset waited: what follows belongs to that
// one, and the caller stops too.
[[nodiscard]] bool LeaveAndClearTable(app::Client& c);
// The own player is playing a hand.
bool Playing(const app::Client& c);
// Connecting again: the ready button up and the turn clock hidden.
void ReadyForConnect(app::Client& c);

}  // namespace table
