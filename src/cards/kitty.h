// The kitty: its flight to the banker, burying the banker's eight cards and viewing the buried
// kitty.
#pragma once

#include "app/client_fwd.h"

namespace cards {

// The bury button: exactly eight raised cards go back to the server as the kitty and leave
// the hand; any other count only shows a notice for a second.
void ImageGaiPai_Click(app::Client& c);
// The bury button's hover picture, loaded once per entry of the pointer.
void ImageGaiPai_MouseMove(app::Client& c, int button, int shift, double x, double y);
// The kitty view: the buried cards for three seconds; a second click closes it early.
void imgKanDiPai_Click(app::Client& c);

// The kitty's cards raised, every other card of the own hand lowered, wherever sorting put
// them; only for the own seat as the banker of the kitty.
void RaiseKittyCards(app::Client& c);

// The kitty picture flies from its resting place to the banker at relative seat r (1..3), then
// hides; events run during each step's wait.
void flyKitty(app::Client& c, int r);

// Connects the bury and kitty-view buttons to the handlers above.
void wireKitty(app::Client& c);

}  // namespace cards
