// The card commands: the kitty taken and buried, a play at the table, a trump declaration.
#pragma once

#include "app/client_fwd.h"
#include "foundations/frame.h"

namespace cards {

void DecodeTakeKitty(app::Client& c, const foundations::Frame& message);     // 3
void DecodeBuryKitty(app::Client& c, const foundations::Frame& message);     // 4
void DecodeTrickPlay(app::Client& c, const foundations::Frame& message);     // 6
void DecodeDeclareTrump(app::Client& c, const foundations::Frame& message);  // 10

}  // namespace cards
