/*
 * Connects the hint button to the rules' hint functions. readHand takes a snapshot of the own
 * hand's values and each slot's raised state from the card images. The rules return hand slots to
 * play, and raise lifts those slots' images to the same raised position a left click gives.
 * Nothing is lowered here; Operation_Click lowers the hand before calling.
 */
#include "cards/hint.h"

#include <algorithm>
#include <vector>

#include "app/client.h"
#include "rules/hint.h"

namespace cards {

namespace {

struct OwnHand {
    std::vector<CardValue> values;
    std::vector<rules::Slot> slots;
};

// The own hand's values and how each slot's picture stands: up when above the resting line,
// fixed when the slot has no picture.
OwnHand readHand(app::Client& client) {
    const State& st = client.cards;
    const CustomRec& own = st.custom[0];
    OwnHand h;
    // At most 33 slots, the hand's image count; a negative sum reads as empty.
    int sum = std::clamp<int>(own.sum, 0, 33);
    for (int i = 0; i < sum; ++i) {
        h.values.push_back(own.card[i].value);
        const ui::Image* img = client.MainForm().cardImage0.get(own.card[i].ind);
        h.slots.push_back(!img                      ? rules::Slot::Fixed
                          : img->Top < st.g_CardTop ? rules::Slot::Up
                                                    : rules::Slot::Down);
    }
    return h;
}

// The slots are positions in custom[0].card and are mapped to images through each slot's ind.
void raise(app::Client& client, const std::vector<int>& slots) {
    const State& st = client.cards;
    for (int slot : slots)
        if (ui::Image* img = client.MainForm().cardImage0.get(st.custom[0].card[slot].ind))
            img->Top = st.g_CardTop - 0.2 * img->Height;
}

}  // namespace

void ChuPaiTishi(app::Client& client) {
    raise(client, rules::ChuPaiTishi(readHand(client).values));
}

void YaPaiTishi(app::Client& client) {
    OwnHand h = readHand(client);
    const State& st = client.cards;
    // A follow also needs the trump and the trick's lead, and which slots are already up or fixed.
    raise(client, rules::YaPaiTishi(st.trump(), st.lead, h.values, h.slots));
}

}  // namespace cards
