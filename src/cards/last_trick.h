// The last-trick view: the play button 3 shows the previous trick in place of the current one
// for a moment; the main window's timer Timerformer, or a second press, brings the current
// trick back.
#pragma once

#include "app/client_fwd.h"

namespace cards {

// Button 3: opens the view while a hand is played, or ends a view that is showing.
void ShowLastTrick(app::Client& client);
// Ends the view: the current trick's images show again.
void Timerformer_Timer(app::Client& client);

}  // namespace cards
