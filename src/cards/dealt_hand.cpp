#include "cards/dealt_hand.h"

#include <algorithm>

#include "app/client.h"
#include "cards/card.h"
#include "cards/declaring.h"
#include "cards/hand_layout.h"
#include "cards/kitty.h"
#include "foundations/helpers.h"
#include "foundations/pictures.h"
#include "rules/declaring.h"

namespace cards {

namespace {

// A full hand as dealt; the kitty brings the banker's to 33.
constexpr int kFullDeal = 25;
constexpr int kDealStepMs = 200;

void showSlots(app::Client& client, int n, bool enable) {
    auto& own = client.cards.custom[0];
    auto& images = client.MainForm().cardImage0;
    for (int i = 0; i < n && i < 33; ++i)
        if (ui::Image* img = images.get(own.card[i].ind)) {
            img->Visible = true;
            if (enable)
                img->Enabled = true;
        }
}

// Lays card i of the deal at the next place of the row, face up, in front of the others.
void layCard(app::Client& client, int i) {
    State& st = client.cards;
    const CardSlot& slot = st.custom[0].card[static_cast<std::size_t>(i)];
    auto& images = client.MainForm().cardImage0;
    ui::Image* img = images.get(slot.ind);
    if (!img)
        return;
    img->Visible = false;
    const double spread = client.foundations.g_ScaleX == 1.0 ? 0.22 : 0.19;
    img->Left = st.g_DealLeft + st.g_DealCount * spread * images[0].Width;
    img->Top = st.g_CardTop;
    ShowCardPicture(client, 0, slot.ind, rules::pictureCode(slot.value));
}

}  // namespace

void JiePai(app::Client& client, const foundations::Frame& frame) {
    foundations::FrameReader r(frame);
    const int n = r.byte(8);
    if (n > 33)
        return;
    std::array<CardValue, 33> dealt{};
    for (int i = 0; i < n; ++i) dealt[static_cast<std::size_t>(i)] = r.le32(16 + 4 * i);
    if (!r.ok())
        return;

    auto& f = client.MainForm();
    State& st = client.cards;
    f.Pic1.bringToFront(f.ImgJadeExch);
    auto& own = st.custom[0];
    own.sum = 0;
    for (int i = 0; i < n; ++i) {
        const auto at = static_cast<std::size_t>(i);
        own.card[at].value = dealt[at];
        for (CustomRec& seat : st.custom) seat.card[at].ind = static_cast<std::int16_t>(i);
        if (ui::Image* img = f.cardImage0.get(i))
            img->Stretch = true;
        ++own.sum;
    }
    for (int s = 1; s <= 3; ++s)
        st.custom[static_cast<std::size_t>(s)].sum = static_cast<std::int16_t>(n);
    f.tmrJiePai.setEnabled(true);
}

void tmrJiePai_Timer(app::Client& client) {
    // A deal of fewer cards than a full hand lays only the cards it holds.
    firstfapai(client, 0, std::min<int>(kFullDeal, client.cards.custom[0].sum));
}

void firstfapai(app::Client& client, int /*seat*/, int count) {
    State& st = client.cards;
    {
        auto& f = client.MainForm();
        for (int k = 0; k <= 4; ++k) {
            st.JiaoZhuUsed[static_cast<std::size_t>(k)] = 0;
            st.JiaoZhuState[static_cast<std::size_t>(k)] = 0;
            f.jiaozhu[k].Visible = true;
            f.jiaozhu[k].Enabled = false;
        }
        f.tmrJiePai.setEnabled(false);
    }

    count = std::clamp(count, 0, 33);
    // Events run during each wait: a clear of the hands stops the deal, and the hand may
    // change under it, so every step reads the hand afresh.
    for (int i = 0; i < count && !st.g_bDealAbort && i < st.custom[0].sum; ++i) {
        if (i > 0 && i % 3 == 0) {
            sortbyhs(client, 0, i);
            showSlots(client, i, false);
        }
        foundations::WaitMs(client, kDealStepMs);
        if (st.g_bDealAbort || i >= st.custom[0].sum)
            break;
        layCard(client, i);
        if (st.g_bDealAbort)
            break;
        auto& images = client.MainForm().cardImage0;
        if (ui::Image* img = images.get(st.custom[0].card[static_cast<std::size_t>(i)].ind)) {
            img->Visible = true;
            img->ZOrder(0);
        }
        jiaopai(client, i + 1);
        if (st.g_bDealAbort)
            break;
        ++st.g_DealCount;
    }

    auto& f = client.MainForm();
    // A kitty handed out during the deal has closed declaring: its buttons stay hidden, nothing
    // is offered again and the declaring countdown, which would pass for the player, stays off.
    const bool kittyGiven = st.g_bKittyPhase;
    for (int k = 0; k <= 4; ++k) {
        st.JiaoZhuState[static_cast<std::size_t>(k)] = 0;
        if (!kittyGiven)
            f.jiaozhu[k].Visible = true;
        f.jiaozhu[k].Enabled = false;
        foundations::LoadResGif(client, rules::buttonOffPicture(k), "GIF", f.jiaozhu[k]);
    }
    const int sum = st.custom[0].sum;
    if (!kittyGiven)
        jiaopai(client, sum);
    sortbyhs(client, 0, sum);
    if (st.g_bKittyPhase) {
        sortbyval(client, 0, sum);
        ArrangeOwnCards(client, sum);
        // The kitty came during the deal: its cards stand raised wherever sorting put them.
        RaiseKittyCards(client);
    }
    showSlots(client, sum, true);
    for (int s = 1; s <= 3; ++s)
        st.custom[static_cast<std::size_t>(s)].sum = static_cast<std::int16_t>(count);
    if (!kittyGiven)
        client.cards.countdown.g_bDeclareCountdown = true;
    st.g_bDealing = false;
}

}  // namespace cards
