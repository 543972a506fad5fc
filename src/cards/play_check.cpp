/*
 * The play button's logic. judgechupai collects the hand and the raised cards from custom[0] and
 * the image positions and asks rules::checkPlay. It then either shows the refusal notice, or sends
 * the verdict's frame, closes the own turn, moves the played images to the own row and takes them
 * out of the hand. g_bPlayed, set here, makes the input handlers skip any further play.
 */
#include "cards/play_check.h"

#include <algorithm>
#include <vector>

#include "app/client.h"
#include "cards/hand_layout.h"
#include "rules/play_check.h"

namespace cards {

namespace {

inline constexpr const char* kRefusal = "出牌不符合规则！";

}  // namespace

void judgechupai(app::Client& client) {
    State& st = client.cards;
    CustomRec& own = st.custom[0];
    auto& form = client.MainForm();
    st.g_bPlayOK = false;

    int sum = std::clamp<int>(own.sum, 0, 33);
    std::vector<CardValue> hand, sel;
    std::vector<int> selSlots;
    for (int i = 0; i < sum; ++i) {
        hand.push_back(own.card[i].value);
        const ui::Image* img = form.cardImage0.get(own.card[i].ind);
        if (img && img->Top < st.g_CardTop) {
            sel.push_back(own.card[i].value);
            selSlots.push_back(i);
        }
    }
    // Nothing raised: nothing happens and no notice shows.
    if (sel.empty())
        return;
    // PlaySlots records the raised cards' image indexes, up to its size.
    for (std::size_t i = 0; i < selSlots.size() && i < st.PlaySlots.size(); ++i)
        st.PlaySlots[i] = own.card[selSlots[i]].ind;

    ui::Label& tishi = form.lblTishi[1];
    tishi.Visible = false;
    rules::PlayVerdict v =
        rules::checkPlay(st.trump(), st.lead, client.cards.g_bILead, own.seat, hand, sel);
    // A refusal leaves the hand and the raised cards as they were.
    if (!v.accepted) {
        tishi.Caption = kRefusal;
        tishi.ZOrder(0);
        tishi.Visible = true;
        return;
    }
    st.g_bPlayOK = true;

    // Queue the frame, close the turn.
    st.g_bPlayOK = false;
    if (st.hooks.SendCommand)
        st.hooks.SendCommand(v.frame);
    client.cards.g_bMyTurn = false;
    form.Time_Img.Visible = false;
    form.Number.Visible = false;
    for (int b : {0, 1}) {
        form.Operation[b].Enabled = false;
        form.Operation[b].Visible = false;
    }
    st.g_bPlayed = true;

    // The played cards go, hidden, to the own row; the server's broadcast shows them.
    int n = static_cast<int>(sel.size());
    st.OwnPlayedCount = 0;
    std::vector<std::int16_t> played;
    for (int i = 0; i < n; ++i) {
        const CardSlot& slot = own.card[selSlots[i]];
        if (ui::Image* img = form.cardImage0.get(slot.ind))
            img->Visible = false;
        played.push_back(slot.ind);
        st.OwnPlayed[i] = slot;
        ++st.OwnPlayedCount;
        st.PlayedSlot[0][i] = slot.ind;
    }
    // Element 27 of the own row holds the count of played cards rather than a slot.
    st.PlayedSlot[0][27] = static_cast<std::int16_t>(n);
    // Default spread and each card's own width, at the own row's position; images that do not
    // exist leave gaps.
    CardRow row;
    row.left = own.rowLeft;
    row.top = own.rowTop;
    row.scale = client.foundations.g_ScaleX;
    LayCardRow(form.cardImage0, played, row);

    // Take the played cards out of the hand, keeping the order of the others.
    int j = 0;
    // selSlots is ascending, so one pass suffices; e.g. sum 5 with slots 1 and 3 played leaves
    // slots 0, 2 and 4 at 0, 1 and 2, with sum 3.
    for (int i = 0, k = 0; i < sum; ++i) {
        if (k < n && selSlots[k] == i) {
            ++k;
            continue;
        }
        own.card[j++] = own.card[i];
    }
    own.sum = static_cast<std::int16_t>(j);

    // The hand is hidden during the new layout and shown again after it.
    auto forHand = [&](bool on) {
        for (int i = 0; i < own.sum; ++i)
            if (ui::Image* img = form.cardImage0.get(own.card[i].ind)) {
                img->Visible = on;
                img->Enabled = on;
            }
    };
    forHand(false);
    ArrangeOwnCards(client, own.sum);
    forHand(true);
}

}  // namespace cards
