// Cards and hands on the table: the card pictures and the small operations on the four seats'
// hands. The values themselves and the trump test are the rules' (rules/card.h).
#pragma once

#include "app/client_fwd.h"
#include "cards/state.h"
#include "rules/card.h"

namespace cards {

void ShowCardPicture(app::Client& client, int seat, int index, int code);
bool IsCardInHand(const app::Client& client, int index);
int CheckJokerPair(const app::Client& client, int n);
void ClearCards(app::Client& client);
void ClearAllCards(app::Client& client);

}  // namespace cards
