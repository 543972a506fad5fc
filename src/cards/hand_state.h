// The card core's state at the table's reset between hands and at a deal: the routines the
// table calls instead of writing the card core's fields itself.
#pragma once

#include "app/client_fwd.h"

namespace cards {

// Clears the card core's hand state for the next hand: the deal geometry at the current scale
// (the own cards' resting Top, the deal's left edge, each seat's row of played cards), the hand
// counts, the declaration, trump, kitty and trick records and the points.
void ResetHandState(app::Client& client);

// A deal has begun: the hand is being dealt, the kitty not yet given, no own play yet.
void BeginDeal(app::Client& client);

// The deal's trump rank and banker (its seat flag in the low four bits); declaring opens, no
// declaration counted yet, no own play.
void SetDealTrump(app::Client& client, int trumpRank, int banker);

}  // namespace cards
