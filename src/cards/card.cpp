/*
 * Loads card pictures into the seats' images and answers small questions about the own hand in
 * custom[0]. The two clear functions share one step: it empties all four seats' hands and flags
 * the deal aborted and play stopped. Both then hide the jade task through a hook, and
 * ClearAllCards also zeroes the deal count.
 */
#include "cards/card.h"

#include <string>

#include "app/client.h"
#include "foundations/pictures.h"

namespace cards {

void ShowCardPicture(app::Client& client, int seat, int index, int code) {
    // An invalid picture code shows nothing: the main window is minimized and the hall restored,
    // if that hook is bound.
    if (!rules::isValidPictureCode(code)) {
        client.MainForm().setWindowState(ui::WindowState::Minimized);
        if (client.cards.hooks.RestoreHall)
            client.cards.hooks.RestoreHall();
        return;
    }
    if (seat < 0 || seat > 3)
        return;
    ui::Image* img = client.MainForm().cardImage(seat).get(index);
    if (!img)
        return;
    foundations::LoadPicIdGif(client, client.foundations.CardPicId[static_cast<std::size_t>(code)],
                              *img);
}

bool IsCardInHand(const app::Client& client, int index) {
    const CustomRec& own = client.cards.custom[0];
    // The scan stops at 33 slots, the count of own card images, whatever sum says.
    for (int i = 0; i < own.sum && i < 33; ++i)
        if (own.card[i].ind == index)
            return true;
    return false;
}

int CheckJokerPair(const app::Client& client, int n) {
    if (n < 2)
        return 0;
    const CustomRec& own = client.cards.custom[0];
    int big = 0, small = 0;
    for (int i = 0; i < n && i < 33; ++i) {
        if (rules::pm(own.card[i].value) == 16)
            ++big;
        if (rules::pm(own.card[i].value) == 15)
            ++small;
    }
    // Two cards of pm value 16 win over two of 15. For example, pm values 16, 15, 16 in the first
    // three cards give 2, while three cards of 16 give 0.
    if (big == 2)
        return 2;
    if (small == 2)
        return 1;
    return 0;
}

namespace {

void emptyHands(app::Client& client) {
    for (CustomRec& seat : client.cards.custom) {
        seat.sum = 0;
        // Only slots 0 to 24 get ind -1; with sum at 0, later slots are never read by the loops
        // above.
        for (int i = 0; i <= 24; ++i) seat.card[i].ind = -1;
    }
    client.cards.g_bDealAbort = true;
    client.table.g_bPlaying = false;
}

}  // namespace

void ClearCards(app::Client& client) {
    emptyHands(client);
    if (client.cards.hooks.HideJadeTask)
        client.cards.hooks.HideJadeTask();
}

void ClearAllCards(app::Client& client) {
    emptyHands(client);
    client.cards.g_DealCount = 0;
    if (client.cards.hooks.HideJadeTask)
        client.cards.hooks.HideJadeTask();
}

}  // namespace cards
