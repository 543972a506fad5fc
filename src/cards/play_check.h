// The play button: checks the raised cards with the rules (rules/play_check.h), queues an
// accepted play as command 7 and moves it out of the hand to the own played row.
#pragma once

#include "app/client_fwd.h"

namespace cards {

void judgechupai(app::Client& client);

}  // namespace cards
