// Stand-in for the table's creation of the card images until the table layout is built: every
// seat gets its 33 card images, 90 x 120 pixels times the scale, stretched and hidden.
#pragma once

namespace app {
class Client;
}

namespace cards::detail {

void LayoutPlayControls(app::Client& client);

}  // namespace cards::detail
