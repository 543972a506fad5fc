// The server hands out the kitty (command 3): the kitty flies to the banker, the declaring is
// over, the banker's hand takes the eight kitty cards, raised, with the bury button, and every
// seat sees the kitty countdown at the banker's place.
#include <algorithm>
#include <array>
#include <string>

#include "app/client.h"
#include "cards/card.h"
#include "cards/commands.h"
#include "cards/declaration_display.h"
#include "cards/declaring.h"
#include "cards/hand_layout.h"
#include "cards/kitty.h"
#include "foundations/helpers.h"
#include "foundations/pictures.h"
#include "media/effects.h"
#include "platform/files.h"
#include "rules/declaring.h"
#include "rules/kitty.h"

namespace cards {

namespace {

constexpr const char* kBuryingText = "正在埋底牌，请稍等.....";
constexpr float kDealingWaitSeconds = 4;
constexpr int kBadgeNoTrump = 930;
constexpr int kBadgeFirstSuit = 926;

struct Place {
    double left, top;
};

// By the banker's relative seat: the countdown picture at full and at reduced scale, and the
// banker mark on the hand's first deal.
constexpr Place kClockFull[4] = {{930, 525}, {96, 340}, {528, 116}, {848, 340}};
constexpr Place kClockReduced[4] = {{935, 500}, {96, 340}, {528, 116}, {848, 340}};
constexpr Place kBankerMark[4] = {{3, 557}, {40, 328}, {472, 104}, {936, 328}};

struct TakeKittyFrame {
    std::uint8_t seat = 0;     // byte 6: the banker's seat flag in the low four bits
    int count = 0;             // byte 8: the kitty cards, read for the own banker only
    std::int16_t seconds = 0;  // byte 12: the kitty countdown
    std::array<CardValue, rules::kKittyCards> cards{};
};

void hideDeclaring(app::Client& c) {
    auto& f = c.MainForm();
    State& st = c.cards;
    for (int k = 0; k <= rules::kPassButton; ++k) {
        st.JiaoZhuState[static_cast<std::size_t>(k)] = 0;
        st.JiaoZhuUsed[static_cast<std::size_t>(k)] = 0;
        if (!f.jiaozhu.exists(k))
            continue;
        switchDeclareButtonOff(c, k);
        f.jiaozhu[k].Visible = false;
    }
    for (int i = 0; i <= 2; ++i) f.Speak[i].Visible = false;
    f.Img_fan.Visible = false;
}

// The trump suit's badges: one for a single card declared, two for a pair of a suit, one
// no-trump badge for a pair without a suit; none when nobody declared.
void showTrumpBadges(app::Client& c) {
    auto& f = c.MainForm();
    const State& st = c.cards;
    for (int i = 0; i <= 1; ++i) {
        f.imgXianShiDiPai[i].Visible = false;
        f.Img_BaopaiHS[i].Visible = false;
    }
    const int suit = st.g_zhuhuase;
    const int suitBadge = kBadgeFirstSuit + foundations::GetLog2(static_cast<std::int16_t>(suit));
    auto show = [&c](ui::Image& badge, int picture) {
        foundations::LoadResGif(c, picture, "GIF", badge);
        badge.Visible = true;
        c.MainForm().Pic1.bringToFront(badge);
    };
    if (st.g_DeclareCards == 1) {
        show(f.Img_BaopaiHS[0], suit >= 1 && suit <= 8 ? suitBadge : kBadgeNoTrump);
    } else if (st.g_DeclareCards == 2) {
        if (suit < 9) {
            show(f.Img_BaopaiHS[0], suitBadge);
            show(f.Img_BaopaiHS[1], suitBadge);
        } else {
            show(f.Img_BaopaiHS[0], kBadgeNoTrump);
            f.Pic1.bringToFront(f.Img_BaopaiHS[1]);
        }
    }
}

void placeClock(app::Client& c, int r) {
    auto& f = c.MainForm();
    const double sx = c.foundations.g_ScaleX;
    const double sy = c.foundations.g_ScaleY;
    const Place p = sx == 1.0 ? kClockFull[r] : kClockReduced[r];
    f.Time_Img.Move(p.left * sx, p.top * sy);
    f.Number.Move(f.Time_Img.Left + 48 * sx, f.Time_Img.Top + 5 * sy);
}

void placeBankerMark(app::Client& c, int r) {
    auto& f = c.MainForm();
    f.ImageZhuangJia.Move(kBankerMark[r].left * c.foundations.g_ScaleX,
                          kBankerMark[r].top * c.foundations.g_ScaleY);
}

// The own seat takes the kitty: its cards join the hand at its end, raised, shown in the
// dealt row after the hand's cards; a hand that has no room for them takes none.
void takeIntoHand(app::Client& c, const TakeKittyFrame& k) {
    State& st = c.cards;
    auto& own = st.custom[0];
    st.RecvDiPai.fill(0);
    if (own.sum < 0 || own.sum + k.count > rules::kMaxHandCards)
        return;
    auto& f = c.MainForm();
    const double spread = c.foundations.g_ScaleX == 1.0 ? 0.22 : 0.19;
    const double width = f.cardImage0[0].Width;
    for (int i = 0; i < k.count; ++i) {
        const int slot = own.sum;
        const CardValue v = k.cards[static_cast<std::size_t>(i)];
        own.card[slot].value = v;
        own.card[slot].ind = static_cast<std::int16_t>(slot);
        st.RecvDiPai[static_cast<std::size_t>(i)] = v;
        ShowCardPicture(c, 0, slot, rules::pictureCode(v));
        if (ui::Image* img = f.cardImage0.get(slot)) {
            img->Stretch = true;
            img->Left = st.g_DealLeft + own.sum * spread * width;
            img->Top = st.g_CardTop - img->Height / 5;
            img->Visible = true;
            f.Pic1.bringToFront(*img);
        }
        ++own.sum;
    }
}

void showBuryButton(app::Client& c) {
    auto& f = c.MainForm();
    f.ImageGaiPai.Move(450 * c.foundations.g_ScaleX, 440 * c.foundations.g_ScaleY);
    f.ImageGaiPai.Visible = true;
    f.Pic1.bringToFront(f.ImageGaiPai);
}

void showBankerBurying(app::Client& c, int r) {
    auto& f = c.MainForm();
    if (f.windowState != ui::WindowState::Normal)
        return;
    auto& line = f.lblTishi[1];
    line.Caption =
        foundations::CutString(c.foundations.Detail[static_cast<std::size_t>(r)].username, 14) +
        kBuryingText;
    f.Pic1.bringToFront(line);
    line.Visible = true;
}

// The own hand after the kitty: every card lowered, the kitty's raised wherever sorting put
// them. While the deal is still laid out only the kitty's images are touched: the deal's end
// sorts and lays out the whole hand.
void settleHand(app::Client& c, int r, bool dealing) {
    State& st = c.cards;
    const auto& own = st.custom[0];
    auto& f = c.MainForm();
    const int held = std::clamp<int>(own.sum, 0, rules::kMaxHandCards);
    auto isKitty = [&st](CardValue v) {
        return std::any_of(st.RecvDiPai.begin(), st.RecvDiPai.end(),
                           [v](CardValue k) { return k != 0 && k == v; });
    };
    for (int i = 0; i < held; ++i) {
        ui::Image* img = f.cardImage0.get(own.card[i].ind);
        if (!img)
            continue;
        const bool kitty = r == 0 && isKitty(own.card[i].value);
        if (dealing && !kitty)
            continue;
        img->Top = st.g_CardTop;
        if (kitty)
            img->Top = st.g_CardTop - img->Height / 5;
        f.Pic1.bringToFront(*img);
        img->Visible = true;
        img->Enabled = true;
    }
}

}  // namespace

void DecodeTakeKitty(app::Client& c, const foundations::Frame& message) {
    State& st = c.cards;
    foundations::FrameReader reader(message);
    TakeKittyFrame k;
    k.seat = reader.byte(6);
    k.seconds = reader.byte(12);
    const int r = rules::relativeSeat(k.seat, st.custom[0].seat);
    if (r == 0) {
        k.count = reader.byte(8);
        for (int i = 0; i < k.count && i < rules::kKittyCards; ++i)
            k.cards[static_cast<std::size_t>(i)] =
                reader.le32(16 + 4 * static_cast<std::size_t>(i));
    }
    if (!reader.ok())
        return;
    // More cards than a kitty holds, or a kitty for a hand that already holds one, is dropped.
    if (r == 0 &&
        (k.count > rules::kKittyCards || st.custom[0].sum + k.count > rules::kMaxHandCards))
        return;

    {
        auto& f = c.MainForm();
        f.Pic1.bringToFront(f.Bank);
        f.imgXianShiDiPai[0].Visible = false;
        f.imgXianShiDiPai[1].Visible = false;
    }
    st.buriedOutOfHand = false;
    if (st.g_bDealing)
        foundations::Delay(c, kDealingWaitSeconds);
    {
        auto& notice = c.MainForm().lblTishi[0];
        if (notice.Tag.get() == "1")
            notice.Tag = "0";
        else
            notice.Visible = false;
    }
    st.g_bKittyTaken = true;
    media::PlayEffect(c, "\\..\\common\\pk\\sys200.wav");

    for (int i = 0; i < rules::kKittyCards; ++i)
        if (ui::Image* img = c.MainForm().imgDiPai.get(i))
            img->Visible = false;
    if (r != 0)
        flyKitty(c, r);

    auto& f = c.MainForm();
    auto& cd = c.cards.countdown;
    const bool firstHand = c.table.g_DealsSinceSeated == 1;
    if (r != 0) {
        f.imgKanDiPai.Visible = false;
        f.imgKanDiPai.Enabled = false;
    }
    cd.g_bDeclareCountdown = false;
    st.g_bKittyGiven = true;
    if (firstHand) {
        st.g_BankerSeat = k.seat & 15;
        f.lblMingXi[1].Caption = c.foundations.Detail[static_cast<std::size_t>(r)].username;
    }
    hideDeclaring(c);
    showTrumpBadges(c);

    st.g_KittyMode = static_cast<std::int16_t>(r);
    st.g_bAutoBury = false;
    cd.g_CountSeconds = c.table.g_bBossKey ? 1 : k.seconds;
    cd.g_bKittyCountdown = true;

    if (r == 0) {
        st.g_bKittyCover = true;
        st.g_bAutoBury = true;
        if (firstHand)
            placeBankerMark(c, 0);
        placeClock(c, 0);
        f.ImageZhuangJia.Visible = true;
        f.Pic1.bringToFront(f.ImageZhuangJia);
        takeIntoHand(c, k);
        showBuryButton(c);
    } else {
        showBankerBurying(c, r);
        placeClock(c, r);
        if (firstHand)
            placeBankerMark(c, r);
        f.ImageZhuangJia.Visible = true;
    }

    if (st.g_zhuhuase > 8)
        st.g_zhuhuase = 0;
    const int held = std::clamp<int>(st.custom[0].sum, 0, rules::kMaxHandCards);
    if (!st.g_bDealing) {
        sortbyhs(c, 0, held);
        sortbyval(c, 0, held);
        if (r == 0)
            ArrangeOwnCards(c, held);
    }
    settleHand(c, r, st.g_bDealing);
    showCountdownSeconds(c);

    cd.g_bReadyCountdown = false;
    cd.g_bDeclareWaitCountdown = false;
    cd.g_bFanCountdown = false;
    cd.g_bDeclareCountdown = false;
    cd.g_bTurnCountdown = false;
    st.g_bKittyPhase = true;
}

}  // namespace cards
