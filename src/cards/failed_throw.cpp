/*
 * Shows a failed throw in two phases separated by a two-second notice. First the attempted cards
 * are recorded as the trick and shown in the thrower's row. Then the row markers go back to their
 * earlier position, and the forced play is recorded and shown in place of the attempt. For the own
 * seat keepOwnForcedPlay keeps the forced cards in the row and puts the rest back into the hand,
 * re-sorted and laid out again. For another seat, its card count and played count move by the
 * forced count only. The lead state ends up describing the forced play.
 */
#include "cards/failed_throw.h"

#include <string>

#include "app/client.h"
#include "cards/card.h"
#include "cards/hand_layout.h"
#include "foundations/helpers.h"
#include "media/effects.h"
#include "protocol/link_queries.h"
#include "rules/analysis.h"
#include "rules/declaring.h"

namespace cards {

namespace {

constexpr const char* kPlaySound = "\\..\\common\\pk\\sys070.wav";
constexpr const char* kOwnName = "您";
constexpr const char* kFailedText = "甩牌失败，自动出小!";
// Events run during this wait, so the table may be left before the forced play is shown.
constexpr int kNoticeMs = 2000;

// Nothing is shown while the window is not in its normal state or the first hint label is missing.
// Other seats' names are cut with CutString to 8 before the text.
void showNotice(app::Client& client, int s) {
    auto& f = client.MainForm();
    if (f.windowState != ui::WindowState::Normal)
        return;
    const std::string name = s == 0
                                 ? std::string(kOwnName)
                                 : client.foundations.Detail[static_cast<std::size_t>(s)].username;
    ui::Label* notice = f.lblTishi.get(0);
    if (!notice)
        return;
    notice->Caption = foundations::CutString(name, 8) + kFailedText;
    notice->ZOrder(0);
    notice->Visible = true;
}

void hideNotice(app::Client& client) {
    if (ui::Label* notice = client.MainForm().lblTishi.get(0)) {
        notice->Caption = "";
        notice->Visible = false;
    }
}

// The forced play stays in the own row; the attempted cards it does not keep go back to the
// hand on the images that showed them, and the hand is sorted and laid out again.
void keepOwnForcedPlay(app::Client& client, const TrickPlay& play, int first) {
    State& st = client.cards;
    CustomRec& own = st.custom[0];
    auto& images = client.MainForm().cardImage0;
    // The forced cards are the first kept entries of PlaySlots. Entry 27 of PlayedSlot and
    // TrickSlot0 holds the row's count.
    const int kept = play.forced.count;
    for (int i = 0; i < kept; ++i) {
        showOwnRowCard(client, st.PlaySlots[i], first + i, i, kept);
        st.PlayedSlot[0][i] = st.PlaySlots[i];
        st.TrickSlot0[0][i] = st.PlaySlots[i];
    }
    st.PlayedSlot[0][27] = static_cast<std::int16_t>(kept);
    st.TrickSlot0[0][27] = static_cast<std::int16_t>(kept);

    // Returned cards take the images after the kept ones and are appended at own.sum; appending
    // stops once the hand holds 33.
    for (int k = 0; k < play.forced.returnedCount && own.sum < 33; ++k) {
        const std::int16_t image = st.PlaySlots[kept + k];
        const CardValue value = play.forced.returned[k];
        own.card[own.sum] = {value, image};
        if (ui::Image* img = images.get(image)) {
            ShowCardPicture(client, 0, image, rules::pictureCode(value));
            img->Top = st.g_CardTop;
            img->Visible = false;
            img->Enabled = true;
            img->ZOrder(0);
        }
        ++own.sum;
    }
    // The attempt is settled: nothing of it is put back again by a later play.
    st.OwnPlayedCount = 0;

    // Every hand card is repainted and hidden at a temporary left, then sorted by suit and by
    // value, arranged and shown again.
    const double width = images[0].Width;
    for (int i = 0; i < own.sum; ++i)
        if (ui::Image* img = images.get(own.card[i].ind)) {
            ShowCardPicture(client, 0, own.card[i].ind, rules::pictureCode(own.card[i].value));
            img->Top = st.g_CardTop;
            img->Left = 250 + i * 0.22 * width;
            img->Visible = false;
        }
    sortbyhs(client, 0, own.sum);
    sortbyval(client, 0, own.sum);
    ArrangeOwnCards(client, own.sum);
    for (int i = 0; i < own.sum; ++i)
        if (ui::Image* img = images.get(own.card[i].ind)) {
            img->Visible = true;
            img->Enabled = true;
        }
}

}  // namespace

void DaPaiFail(app::Client& client, const TrickPlay& play) {
    State& st = client.cards;
    const int s = rules::relativeSeat(play.seat, st.custom[0].seat);
    // The row position where the attempt starts; the forced play is later shown from the same
    // position.
    const int first = st.TrickPm[s][27];
    const int attempted = play.count;
    const int kept = play.forced.count;

    media::PlayEffect(client, kPlaySound);
    recordTrickCards(st, s, play.cards.data(), attempted);
    st.lead.formerNum = attempted;

    // The attempt, in the thrower's row: for the own seat on the images the play check moved
    // there, for another seat on its next free images, not yet counted as played.
    if (s == 0) {
        for (int i = 0; i < attempted; ++i) {
            st.PlaySlots[i] = st.OwnPlayed[i].ind;
            showOwnRowCard(client, st.PlaySlots[i], first + i, i, attempted);
        }
    } else {
        placeSeatRow(client, s, attempted);
        showSeatPlay(client, s, attempted, first, false);
    }
    st.PlayedSlot[s][27] = static_cast<std::int16_t>(attempted);

    showNotice(client, s);
    // A change in the leave count across the wait means the player left the table.
    const std::uint32_t leaves = protocol::LeaveCount(client);
    foundations::WaitMs(client, kNoticeMs);
    hideNotice(client);
    // The table was left during the notice: nothing of this hand is shown any more.
    if (protocol::LeaveCount(client) != leaves)
        return;

    if (s != 0)
        for (int k = 0; k < attempted; ++k) {
            const int j = st.PlayedCards[s - 1] + k;
            if (j >= 33)
                break;
            if (ui::Image* img = client.MainForm().cardImage(s).get(st.custom[s].card[j].ind))
                img->Visible = false;
        }

    // Both row markers return to the value read before the attempt was recorded.
    st.TrickPm[s][27] = static_cast<std::int16_t>(first);
    st.TrickHs[s][27] = static_cast<std::int16_t>(first);
    recordTrickCards(st, s, play.forced.cards.data(), kept);

    st.lead.formerNum = kept;
    st.lead.formerType = play.forced.type;
    st.lead.formerHS = play.forced.suit;
    st.lead.formerZhu = play.forced.trumps;
    // A suit of 9 or above is stored as 0, and it also clears g_zhuhuase.
    if (st.lead.formerHS >= 9) {
        st.lead.formerHS = 0;
        st.g_zhuhuase = 0;
    }

    if (s == 0) {
        keepOwnForcedPlay(client, play, first);
    } else {
        // Only the forced count leaves the seat's hand and is added to its played cards.
        placeSeatRow(client, s, kept);
        showSeatPlay(client, s, kept, first, true);
        st.PlayedSlot[s][27] = static_cast<std::int16_t>(kept);
        st.TrickSlot0[s][27] = static_cast<std::int16_t>(kept);
        CustomRec& seat = st.custom[s];
        seat.sum = static_cast<std::int16_t>(seat.sum - kept);
        st.PlayedCards[s - 1] = static_cast<std::int16_t>(st.PlayedCards[s - 1] + kept);
    }

    if (play.forced.type == rules::kTractor)
        showTractorBanner(client);
}

}  // namespace cards
