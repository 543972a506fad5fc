// The economy's controls on the main window's table: their design, and the events that
// connect them to the economy's handlers.
#pragma once

#include "app/client_fwd.h"

namespace table {
class MainForm;
}

namespace economy {

// Puts the purchase panel, the stake bar's controls, the stake-rules popup, the prize-ranking
// panel and button and the jade task panel into the table with their designed properties
// (the main window's constructor calls it).
void DesignEconomyControls(table::MainForm& f);
// Connects their events (and the goods button's) to the economy's handlers.
void wireEconomyControls(app::Client& c);

}  // namespace economy
