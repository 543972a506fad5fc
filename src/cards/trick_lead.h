// The trick's lead state, recorded from the frame that carries a trick's lead (command 6).
#pragma once

#include "cards/state.h"

namespace cards {

// Records bytes 17..21 of a lead frame as the lead, and, for a lead sent as groups, its
// singles and tractors for the hint. A suit of 9 or more clears the suit and the trump suit.
void recordLead(State& st, const Frame& frame);

}  // namespace cards
