// Where the purchase panel and the stake bar lie with their children, for a screen scale.
#pragma once

namespace table {
class MainForm;
}

namespace economy {

// Places and sizes the purchase panel and the stake bar with all their children (and scales
// their fonts) by the factors sx across and sy down: the designed places at 1.0, the same
// proportions on a smaller table.
void PlaceStakeBarAndPurchasePanel(table::MainForm& f, double sx, double sy);

}  // namespace economy
