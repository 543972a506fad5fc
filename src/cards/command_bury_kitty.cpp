// The server names the buried kitty (command 4). Only the banker's client acts: the cards the
// bury button took out come back, the cards the server names leave the hand and become the
// kitty, and the kitty view is offered.
#include <algorithm>
#include <array>

#include "app/client.h"
#include "cards/commands.h"
#include "cards/hand_layout.h"
#include "rules/declaring.h"
#include "rules/kitty.h"

namespace cards {

namespace {

constexpr int kHandImages = 33;

struct BuryKittyFrame {
    std::uint8_t seat = 0;  // byte 6: the banker's seat flag in the low four bits
    std::array<std::uint8_t, rules::kKittyCards> indexes{};  // bytes 16..23
};

// Slot `at` leaves the hand; the later slots move down one place, each bound to the image of
// its new place.
void removeSlot(CustomRec& own, int at) {
    for (int m = at; m < own.sum - 1; ++m) {
        own.card[m].value = own.card[m + 1].value;
        own.card[m].ind = static_cast<std::int16_t>(m);
    }
    --own.sum;
}

}  // namespace

void DecodeBuryKitty(app::Client& c, const foundations::Frame& message) {
    foundations::FrameReader reader(message);
    BuryKittyFrame b;
    b.seat = reader.byte(6);
    for (std::size_t k = 0; k < b.indexes.size(); ++k) b.indexes[k] = reader.byte(16 + k);
    if (!reader.ok())
        return;
    State& st = c.cards;
    auto& own = st.custom[0];
    if (rules::relativeSeat(b.seat, own.seat) != 0)
        return;

    c.MainForm().ImageGaiPai.Visible = false;
    // The kitty is buried, whoever chose it: the bury button has nothing left to do.
    st.g_bKittyCover = false;
    own.sum = static_cast<std::int16_t>(std::clamp<int>(own.sum, 0, rules::kMaxHandCards));

    if (st.buriedOutOfHand && own.sum + rules::kKittyCards <= rules::kMaxHandCards) {
        for (int k = 0; k < rules::kKittyCards; ++k) {
            const int slot = own.sum;
            own.card[slot].value = st.DiPai[static_cast<std::size_t>(k)];
            own.card[slot].ind = static_cast<std::int16_t>(slot);
            ++own.sum;
        }
    }
    st.buriedOutOfHand = false;

    for (int k = 0; k < rules::kKittyCards; ++k) {
        const auto index = b.indexes[static_cast<std::size_t>(k)];
        for (int j = 0; j < own.sum; ++j)
            if (rules::serverIndex(own.card[j].value) == index) {
                st.DiPai[static_cast<std::size_t>(k)] = own.card[j].value;
                removeSlot(own, j);
                break;
            }
    }

    auto& f = c.MainForm();
    f.imgKanDiPai.Visible = true;
    f.imgKanDiPai.Enabled = true;
    for (int i = 0; i < kHandImages; ++i)
        if (ui::Image* img = f.cardImage0.get(i)) {
            img->Visible = false;
            img->Enabled = false;
        }
    sortbyhs(c, 0, own.sum);
    sortbyval(c, 0, own.sum);
    ArrangeOwnCards(c, own.sum);
    // The hand stands lowered: a kitty card the server left in it is no selection.
    for (int i = 0; i < own.sum; ++i)
        if (ui::Image* img = c.MainForm().cardImage0.get(own.card[i].ind)) {
            img->Top = st.g_CardTop;
            img->Visible = true;
            img->Enabled = true;
        }
}

}  // namespace cards
