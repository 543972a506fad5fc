// Sorting the own hand (trumps first, then spades, hearts, clubs, diamonds, each from ace
// down) and laying it out as one overlapping row.
#pragma once

namespace app {
class Client;
}

namespace cards {

void sortbyhs(app::Client& client, int seat, int n);
void sortbyval(app::Client& client, int seat, int n);
void ArrangeOwnCards(app::Client& client, int n);

}  // namespace cards
