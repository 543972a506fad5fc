// Cigarette purchase and stakes.
#pragma once

#include <cstdint>

#include "app/client_fwd.h"

namespace economy {

// Queues command 93: kind 2 a purchase, 3 a stake; item 3 the cigarettes.
void Send93(app::Client& c, int kind, int item, std::int32_t count);
// Lays the purchase, stake and prize panels out again.
void InitChipUI(app::Client& c);
// Applies the player's stake for the coming hand.
void ApplyStake(app::Client& c, bool flag);

}  // namespace economy
