// The trick's lead state, recorded from the frame that carries a trick's lead (command 6).
#pragma once

#include "cards/state.h"

namespace cards {

// Records the lead the frame carries (rules::recordLead); a suit of 9 or more clears the trump
// suit too.
void recordLead(State& st, const Frame& frame);

}  // namespace cards
