// A failed throw: the attempt shown with a notice, then replaced by the forced smaller play,
// which leads the trick; the thrower's other cards go back to the hand.
#pragma once

#include "app/client_fwd.h"
#include "cards/table_plays.h"

namespace cards {

// Called by DaPai for a play flagged as a failed throw, after the attempt was taken as the
// trick's lead.
void DaPaiFail(app::Client& client, const TrickPlay& play);

}  // namespace cards
