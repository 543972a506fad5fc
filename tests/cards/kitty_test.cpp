// The kitty: the server hands it to the banker (command 3), the banker buries eight cards with
// the bury button, the server names the buried cards (command 4), and the kitty view shows
// them for three seconds.
#include "cards/kitty.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "cards/commands.h"
#include "cards/dealt_hand.h"
#include "declare_table.h"
#include "rules/sort.h"

namespace {

using cards::CardValue;
using cardtest::DeclareTable;
using cardtest::hand;

// 25 cards of the deal, server indexes 1..25; none of the trump rank 7.
const char* kDealt = "D3 S5 H9 C4 SA DK H2 C8 S3 HT DJ CQ S9 H4 D8 CA ST H5 DQ C2 SK HJ D6 C9 S2";
// The kitty, server indexes 100..107: two fives, a ten and a king; its H9 doubles a dealt card.
const char* kKitty = "H9 H7 BJ D5 C5 CT HK D4";
// Trump rank 7 with suit 4; the constructor hands both parts to trump(), and sorted() uses the
// same value, so the expected orders match the table's.
const rules::Trump kTrump{7, 4};

// Seat flags as byte 6 of the frames carries them; g_BankerSeat takes the own flag 1 when the own
// seat is banker.
constexpr int kOwnFlag = 1;
constexpr int kAcrossFlag = 4;
constexpr int kRightFlag = 8;

// Builds a command-3 frame: banker flag in byte 6, card count in byte 8 (the kitty's size unless
// count is given), seconds in byte 12, and each card as four little-endian bytes from byte 16, so
// eight cards fill bytes 16 to 47.
cards::Frame takeKittyFrame(int bankerFlag, const std::vector<CardValue>& kitty, int seconds = 30,
                            int count = -1) {
    cards::Frame f{};
    f[3] = 3;
    f[6] = static_cast<std::uint8_t>(bankerFlag);
    f[8] = static_cast<std::uint8_t>(count < 0 ? static_cast<int>(kitty.size()) : count);
    f[12] = static_cast<std::uint8_t>(seconds);
    for (std::size_t i = 0; i < kitty.size(); ++i)
        for (std::size_t b = 0; b < 4; ++b)
            f[16 + 4 * i + b] = static_cast<std::uint8_t>(kitty[i] >> (8 * b));
    return f;
}

// Builds a command-4 frame holding only one server-index byte per named card, from byte 16, so
// eight cards fill bytes 16 to 23.
cards::Frame buryKittyFrame(int bankerFlag, const std::vector<CardValue>& buried) {
    cards::Frame f{};
    f[3] = 4;
    f[6] = static_cast<std::uint8_t>(bankerFlag);
    for (std::size_t k = 0; k < buried.size(); ++k) f[16 + k] = rules::serverIndex(buried[k]);
    return f;
}

// Builds a command-1 deal frame with the count in byte 8 and the cards in the same four-byte
// layout as takeKittyFrame.
cards::Frame dealFrame(const std::vector<CardValue>& cards) {
    cards::Frame f{};
    f[3] = 1;
    f[8] = static_cast<std::uint8_t>(cards.size());
    for (std::size_t i = 0; i < cards.size(); ++i)
        for (std::size_t b = 0; b < 4; ++b)
            f[16 + 4 * i + b] = static_cast<std::uint8_t>(cards[i] >> (8 * b));
    return f;
}

std::vector<CardValue> joined(std::vector<CardValue> a, const std::vector<CardValue>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Applies the suit sort first and then the value sort under kTrump, giving the order the tests
// expect the hand to show.
std::vector<CardValue> sorted(const std::vector<CardValue>& cards) {
    return rules::sortbyval(kTrump, rules::sortbyhs(kTrump, cards));
}

std::string textOf(const std::vector<CardValue>& cards) {
    std::string out;
    for (CardValue v : cards) cardtest::addWord(out, cardtest::text(v));
    return out;
}

bool contains(const std::vector<CardValue>& list, CardValue v) {
    return std::find(list.begin(), list.end(), v) != list.end();
}

// Compares whole values, server index included, so the kitty's H9 and the dealt H9 count as
// different cards.
std::vector<CardValue> without(const std::vector<CardValue>& all,
                               const std::vector<CardValue>& gone) {
    std::vector<CardValue> out;
    for (CardValue v : all)
        if (!contains(gone, v))
            out.push_back(v);
    return out;
}

struct KittyTable : DeclareTable {
    std::vector<CardValue> dealt = hand(kDealt, 1);
    std::vector<CardValue> kitty = hand(kKitty, 100);

    // GIFs 193 and 194 serve the bury button and 926 to 930 the trump badges; g_DealsSinceSeated 1
    // makes this the first hand, and 480/310 is the kitty's resting place, where its flight
    // starts.
    explicit KittyTable(double scale = 1.0) : DeclareTable(scale) {
        resources.add("GIF", 193, cardtest::gif(70, 42));
        resources.add("GIF", 194, cardtest::gif(70, 42));
        for (int n = 926; n <= 930; ++n) resources.add("GIF", n, cardtest::gif(20, 20));
        client.protocol.link.g_bInRoom = true;
        client.MainForm().setWindowState(ui::WindowState::Normal);
        const char* names[] = {"我", "左家", "对家", "右家"};
        for (int s = 0; s < 4; ++s) client.foundations.Detail[s].username = names[s];
        client.table.g_DealsSinceSeated = 1;
        cards::wireKitty(client);
        trump(kTrump.g_ZhuPaiMian, kTrump.g_zhuhuase);
        st().g_KittyLeft = 480;
        st().g_KittyTop = 310;
    }

    void dealHand() { deal(dealt); }
    void takeKitty(int bankerFlag, int seconds = 30) {
        cards::DecodeTakeKitty(client, takeKittyFrame(bankerFlag, kitty, seconds));
    }
    // The own seat as banker, holding the kitty.
    void holdKitty() {
        dealHand();
        takeKitty(kOwnFlag);
    }
    // Raises exactly the cards of the hand that are in `chosen` (whole values).
    void raiseOnly(const std::vector<CardValue>& chosen) {
        // Each slot is first set back to g_CardTop, so a raise left from earlier cannot linger
        // among the chosen cards.
        for (int i = 0; i < st().custom[0].sum; ++i) {
            slotImage(i).Top = st().g_CardTop;
            if (contains(chosen, st().custom[0].card[i].value))
                raise(i);
        }
    }
    std::vector<CardValue> raisedValues() {
        std::vector<CardValue> out;
        for (int i = 0; i < st().custom[0].sum; ++i)
            if (raised(i))
                out.push_back(st().custom[0].card[i].value);
        return out;
    }
    // The chosen cards in hand order.
    std::vector<CardValue> inHandOrder(const std::vector<CardValue>& chosen) {
        std::vector<CardValue> out;
        for (CardValue v : values())
            if (contains(chosen, v))
                out.push_back(v);
        return out;
    }
    table::MainForm& f() { return client.MainForm(); }
};

// --- Command 3 ---------------------------------------------------------------------------

TEST(TakeKitty, TheOwnBankerHoldsThirtyThreeWithTheKittyRaisedWhereverSortingPutIt) {
    KittyTable t;
    t.holdKitty();
    auto& own = t.st().custom[0];
    // 25 dealt plus 8 kitty cards make 33.
    ASSERT_EQ(own.sum, 33);
    EXPECT_EQ(t.values(), sorted(joined(t.dealt, t.kitty)));
    int raisedCount = 0;
    for (int i = 0; i < 33; ++i) {
        const bool kittyCard = contains(t.kitty, own.card[i].value);
        EXPECT_EQ(t.raised(i), kittyCard) << i << " " << cardtest::text(own.card[i].value);
        // A raised kitty card stands at 535 − 24 = 511.
        EXPECT_DOUBLE_EQ(t.slotImage(i).Top, kittyCard ? 535 - 120 / 5.0 : 535) << i;
        EXPECT_TRUE(t.slotImage(i).Visible) << i;
        EXPECT_TRUE(t.slotImage(i).Enabled) << i;
        raisedCount += t.raised(i) ? 1 : 0;
    }
    EXPECT_EQ(raisedCount, 8);
    // Laid out as one row, 0.22 of a card apart.
    for (int i = 1; i < 33; ++i)
        EXPECT_NEAR(t.slotImage(i).Left - t.slotImage(i - 1).Left, 0.22 * 90, 1e-9) << i;
    for (int i = 0; i < 8; ++i) EXPECT_EQ(t.st().RecvDiPai[i], t.kitty[i]) << i;

    auto& f = t.f();
    EXPECT_TRUE(f.ImageGaiPai.Visible);
    EXPECT_DOUBLE_EQ(f.ImageGaiPai.Left, 450);
    EXPECT_DOUBLE_EQ(f.ImageGaiPai.Top, 440);
    // The first hand places the banker mark; the countdown stands at the own banker's place.
    EXPECT_TRUE(f.ImageZhuangJia.Visible);
    EXPECT_DOUBLE_EQ(f.ImageZhuangJia.Left, 3);
    EXPECT_DOUBLE_EQ(f.ImageZhuangJia.Top, 557);
    // The number sits 48 right of and 5 below the clock (930/525 to 978/530), the same offset used
    // later for the seat across.
    EXPECT_DOUBLE_EQ(f.Time_Img.Left, 930);
    EXPECT_DOUBLE_EQ(f.Time_Img.Top, 525);
    EXPECT_DOUBLE_EQ(f.Number.Left, 978);
    EXPECT_DOUBLE_EQ(f.Number.Top, 530);
    EXPECT_EQ(f.Number.Caption.get(), "30");
    EXPECT_EQ(f.Number.ForeColor.get(), ui::rgb(0, 255, 0));
    EXPECT_TRUE(f.Number.Visible);
    EXPECT_TRUE(f.Time_Img.Visible);
    EXPECT_EQ(f.lblMingXi[1].Caption.get(), "我");
    EXPECT_EQ(t.st().g_BankerSeat, kOwnFlag);

    // Of all the countdown kinds, only the kitty countdown runs.
    const auto& cd = t.client.cards.countdown;
    EXPECT_TRUE(cd.g_bKittyCountdown);
    EXPECT_EQ(cd.g_CountSeconds, 30);
    EXPECT_FALSE(cd.g_bDeclareCountdown || cd.g_bDeclareWaitCountdown || cd.g_bFanCountdown ||
                 cd.g_bTurnCountdown || cd.g_bReadyCountdown);
    EXPECT_TRUE(t.st().g_bKittyCover);
    EXPECT_TRUE(t.st().g_bAutoBury);
    EXPECT_TRUE(t.st().g_bKittyPhase);
    EXPECT_TRUE(t.st().g_bKittyTaken);
    EXPECT_TRUE(t.st().g_bKittyGiven);
    // Mode 0 here for the own banker, against mode 2 when the banker sits across.
    EXPECT_EQ(t.st().g_KittyMode, 0);
}

TEST(TakeKitty, TheBossKeyStartsTheCountdownFromOne) {
    KittyTable t;
    // With the boss key set the countdown starts at 1, not at the frame's 30 seconds.
    t.client.table.g_bBossKey = true;
    t.holdKitty();
    EXPECT_EQ(t.client.cards.countdown.g_CountSeconds, 1);
}

TEST(TakeKitty, TheBankerAcrossOnALaterHandTakesItWhileTheKittyFliesUp) {
    KittyTable t;
    t.client.table.g_DealsSinceSeated = 2;
    // A sixteen-character name is cut to fourteen on the waiting line.
    t.client.foundations.Detail[2].username = "一二三四五六七八九十甲乙丙丁戊己";
    t.f().ImageZhuangJia.Move(472, 104);
    t.f().imgKanDiPai.Visible = true;
    t.dealHand();
    // A card raised before the kitty arrives must come down, since the test expects no raised card
    // afterwards.
    t.raise(3);
    std::vector<double> flightTops;
    const auto t0 = t.rt.nowMs();
    // Probes every 10 ms from 1 to 191 ms and records Picture1's Top while the picture is visible.
    for (int ms = 1; ms < 200; ms += 10)
        t.rt.at(t0 + ms, [&] {
            if (t.f().Picture1.Visible)
                flightTops.push_back(t.f().Picture1.Top);
        });
    t.takeKitty(kAcrossFlag, 25);

    // Up from the resting place in steps of 5 until its Top is at most 150, then hidden.
    ASSERT_FALSE(flightTops.empty());
    EXPECT_LT(flightTops.front(), 310);
    // Read back to front, the Tops rise in value, so over time the picture only moves up.
    EXPECT_TRUE(std::is_sorted(flightTops.rbegin(), flightTops.rend()));
    auto& f = t.f();
    EXPECT_FALSE(f.Picture1.Visible);
    // From 310 in steps of 5, the flight reaches 150 after 32 steps.
    EXPECT_DOUBLE_EQ(f.Picture1.Top, 150);
    EXPECT_DOUBLE_EQ(f.Picture1.Left, 480);

    EXPECT_EQ(f.lblTishi[1].Caption.get(), "一二三四五六七八九十甲乙丙丁正在埋底牌，请稍等.....");
    EXPECT_TRUE(f.lblTishi[1].Visible);
    // The clock moves to the seat across, and the number keeps its +48/+5 offset.
    EXPECT_DOUBLE_EQ(f.Time_Img.Left, 528);
    EXPECT_DOUBLE_EQ(f.Time_Img.Top, 116);
    EXPECT_DOUBLE_EQ(f.Number.Left, 576);
    EXPECT_DOUBLE_EQ(f.Number.Top, 121);
    EXPECT_EQ(f.Number.Caption.get(), "25");
    // The mark keeps the place the deal gave it.
    EXPECT_DOUBLE_EQ(f.ImageZhuangJia.Left, 472);
    EXPECT_DOUBLE_EQ(f.ImageZhuangJia.Top, 104);
    EXPECT_TRUE(f.ImageZhuangJia.Visible);
    EXPECT_FALSE(f.ImageGaiPai.Visible);
    EXPECT_FALSE(f.imgKanDiPai.Visible);
    EXPECT_FALSE(f.imgKanDiPai.Enabled);

    // The own 25 cards sorted, lowered and shown.
    EXPECT_EQ(t.values(), sorted(t.dealt));
    EXPECT_EQ(t.raisedCards(), "");
    for (int i = 0; i < 25; ++i) EXPECT_TRUE(t.slotImage(i).Visible) << i;
    // Another seat's banker leaves the own hand unburied: no auto-bury and no cover.
    EXPECT_EQ(t.st().g_KittyMode, 2);
    EXPECT_FALSE(t.st().g_bAutoBury);
    EXPECT_FALSE(t.st().g_bKittyCover);
    EXPECT_TRUE(t.client.cards.countdown.g_bKittyCountdown);
}

TEST(TakeKitty, AMinimisedWindowGetsNoWaitingLine) {
    KittyTable t;
    t.dealHand();
    t.f().setWindowState(ui::WindowState::Minimized);
    t.takeKitty(kRightFlag);
    EXPECT_FALSE(t.f().lblTishi[1].Visible);
    EXPECT_EQ(t.f().lblTishi[1].Caption.get(), "");
    EXPECT_TRUE(t.client.cards.countdown.g_bKittyCountdown);
}

TEST(TakeKitty, TheTrumpBadgesFollowTheDeclaration) {
    // Suits 9 and 10 show 930 and leave g_zhuhuase at 0, only a two-card declaration of suit 8
    // shows the second badge, and no declaration hides both.
    struct Row {
        int declareCards, suit;
        int badge0, badge1;  // the picture shown, 0 hidden
        int suitAfter;
    };
    const Row rows[] = {
        {1, 4, 928, 0, 4}, {1, 1, 926, 0, 1},  {1, 9, 930, 0, 0}, {2, 8, 929, 929, 8},
        {2, 9, 930, 0, 0}, {2, 10, 930, 0, 0}, {0, 0, 0, 0, 0},
    };
    for (const Row& row : rows) {
        KittyTable t;
        t.dealHand();
        t.st().g_DeclareCards = row.declareCards;
        t.st().g_zhuhuase = row.suit;
        t.takeKitty(kRightFlag);
        auto& badges = t.f().Img_BaopaiHS;
        const std::string where = std::to_string(row.declareCards) + "/" + std::to_string(row.suit);
        EXPECT_EQ(badges[0].Visible.get(), row.badge0 != 0) << where;
        EXPECT_EQ(badges[1].Visible.get(), row.badge1 != 0) << where;
        if (row.badge0) {
            EXPECT_EQ(badges[0].pictureNumber(), row.badge0) << where;
        }
        if (row.badge1) {
            EXPECT_EQ(badges[1].pictureNumber(), row.badge1) << where;
        }
        EXPECT_EQ(t.st().g_zhuhuase, row.suitAfter) << where;
    }
}

TEST(TakeKitty, DeclaringIsClosed) {
    KittyTable t;
    t.dealHand();
    t.showButtons();
    // Non-zero states beforehand show that taking the kitty clears all six entries.
    t.st().JiaoZhuState = {1, 2, 0, 0, 2, 0};
    t.st().JiaoZhuUsed = {1, 0, 0, 0, 0, 0};
    t.client.cards.countdown.g_bDeclareCountdown = true;
    t.f().Speak[1].Visible = true;
    t.f().Img_fan.Visible = true;
    t.takeKitty(kOwnFlag);
    for (int i = 0; i <= 5; ++i) {
        EXPECT_FALSE(t.button(i).Visible) << i;
        EXPECT_FALSE(t.button(i).Enabled) << i;
        // The six buttons return to pictures 908, 906, 904, 902, 900 and 898.
        EXPECT_EQ(t.button(i).pictureNumber(), 908 - 2 * i) << i;
        EXPECT_EQ(t.st().JiaoZhuState[i], 0) << i;
        EXPECT_EQ(t.st().JiaoZhuUsed[i], 0) << i;
    }
    EXPECT_FALSE(t.f().Speak[1].Visible);
    EXPECT_FALSE(t.f().Img_fan.Visible);
    EXPECT_FALSE(t.client.cards.countdown.g_bDeclareCountdown);
}

TEST(TakeKitty, MoreThanEightKittyCardsIsDropped) {
    KittyTable t;
    t.dealHand();
    t.kitty = hand("H9 H7 BJ D5 C5 CT HK D4 S4", 100);
    // Nine cards give a count of 9 in byte 8; the whole frame is dropped, so there is no countdown
    // and the hand keeps 25 cards.
    cards::DecodeTakeKitty(t.client, takeKittyFrame(kOwnFlag, t.kitty, 30));
    EXPECT_EQ(t.st().custom[0].sum, 25);
    EXPECT_FALSE(t.client.cards.countdown.g_bKittyCountdown);
    EXPECT_FALSE(t.st().g_bKittyTaken);
    EXPECT_FALSE(t.st().g_bKittyCover);
}

TEST(TakeKitty, ASecondKittyForAHandThatHoldsOneIsIgnored) {
    KittyTable t;
    t.holdKitty();
    const auto before = t.values();
    // A value of 5 shows that the second frame does not restart the countdown.
    t.client.cards.countdown.g_CountSeconds = 5;
    t.kitty = hand("S4 S6 S8 C3 C6 D2 DA HQ", 110);
    t.takeKitty(kOwnFlag, 30);
    EXPECT_EQ(t.st().custom[0].sum, 33);
    EXPECT_EQ(t.values(), before);
    EXPECT_EQ(t.client.cards.countdown.g_CountSeconds, 5);
    // RecvDiPai still holds the first kitty's cards.
    EXPECT_EQ(t.st().RecvDiPai[0], hand(kKitty, 100)[0]);
}

TEST(TakeKitty, DuringTheDealOnlyTheKittyShowsAndTheDealsEndSortsItIn) {
    KittyTable t;
    // The deal frame is decoded while g_bDealing is set, so its cards are laid out over time, as
    // the timer advances.
    t.st().g_bDealing = true;
    const auto t0 = t.rt.nowMs();
    cards::JiePai(t.client, dealFrame(t.dealt));
    bool checked = false;
    // One second in, the kitty arrives; the call returns only at 5000 ms or later.
    t.rt.at(t0 + 1000, [&] {
        t.takeKitty(kOwnFlag);
        // Back after the four-second wait, with the deal still being laid.
        EXPECT_GE(t.rt.nowMs() - t0, 5000);
        ASSERT_TRUE(t.st().g_bDealing);
        const int laid = t.st().g_DealCount;
        EXPECT_GT(laid, 0);
        for (int i = 0; i < 25; ++i) {
            EXPECT_EQ(t.image(i).Visible.get(), i < laid) << i;
            if (i < laid) {  // still where the deal laid it, not laid out as a hand
                // Dealt cards stand on the deal's layout, 220 + i × 19.8.
                EXPECT_NEAR(t.image(i).Left, 220 + i * 0.22 * 90, 1e-9) << i;
            }
        }
        for (int k = 0; k < 8; ++k) {
            // The kitty fills slots 25 to 32, raised 24 above the row and continuing the same
            // spacing.
            const int slot = 25 + k;
            EXPECT_EQ(t.st().custom[0].card[slot].value, t.kitty[k]) << k;
            EXPECT_TRUE(t.image(slot).Visible) << k;
            EXPECT_DOUBLE_EQ(t.image(slot).Top, 535 - 24) << k;
            EXPECT_NEAR(t.image(slot).Left, 220 + slot * 0.22 * 90, 1e-9) << k;
        }
        checked = true;
    });
    // Twelve seconds is long enough for the deal to finish and sort the kitty into the hand.
    t.rt.advance(12000);
    ASSERT_TRUE(checked);
    EXPECT_FALSE(t.st().g_bDealing);
    // Equal cards of the two packs may stand either way round: the deal sorted its cards in
    // steps.
    EXPECT_EQ(t.handText(), textOf(sorted(joined(t.dealt, t.kitty))));
    std::vector<CardValue> raisedNow = t.raisedValues();
    // Compared as sorted lists, since equal cards may stand either way round.
    std::sort(raisedNow.begin(), raisedNow.end());
    std::vector<CardValue> expected = t.kitty;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(raisedNow, expected);
    for (int i = 0; i < 33; ++i) EXPECT_TRUE(t.slotImage(i).Visible) << i;
    // Declaring stays closed: no button comes back and only the kitty countdown runs, so no
    // pass goes out for the player after the kitty.
    for (int i = 0; i <= 5; ++i) {
        EXPECT_FALSE(t.button(i).Visible) << i;
        EXPECT_FALSE(t.button(i).Enabled) << i;
    }
    const auto& cd = t.client.cards.countdown;
    EXPECT_FALSE(cd.g_bDeclareCountdown);
    EXPECT_TRUE(cd.g_bKittyCountdown);
    // Every frame sent over the twelve seconds is checked.
    for (const auto& sent : t.sent) EXPECT_NE(sent[3], 10);
}

// --- The bury button -----------------------------------------------------------------------

TEST(BuryButton, EightRaisedCardsAreSentWithTheirPointsAndLeaveTheHand) {
    // Points are read from the cards: two fives, a ten and a king make 5 + 5 + 10 + 10 = 30.
    struct Row {
        const char* name;
        std::vector<CardValue> chosen;
        int points;
    };
    const auto dealt = hand(kDealt, 1);
    const auto kitty = hand(kKitty, 100);
    const Row rows[] = {
        {"the kitty itself: two fives, a ten and a king", kitty, 30},
        {"no five, ten or king",
         {dealt[0], dealt[3], dealt[8], dealt[14], dealt[19], dealt[22], dealt[23], dealt[24]},
         0},
    };
    for (const Row& row : rows) {
        KittyTable t;
        t.holdKitty();
        t.raiseOnly(row.chosen);
        const auto buried = t.inHandOrder(row.chosen);
        ASSERT_EQ(buried.size(), 8u) << row.name;
        t.f().ImageGaiPai.Click();

        ASSERT_EQ(t.sent.size(), 1u) << row.name;
        // Only the non-zero bytes are listed: command 4 in byte 3, the own flag in byte 6, the
        // points in byte 12, and the eight indexes in bytes 16 to 23.
        std::map<int, int> expected{{3, 4}, {6, kOwnFlag}};
        if (row.points)
            expected[12] = row.points;
        for (int k = 0; k < 8; ++k) expected[16 + k] = rules::serverIndex(buried[k]);
        EXPECT_EQ(DeclareTable::nonZero(t.sent[0]), expected) << row.name;

        auto& own = t.st().custom[0];
        EXPECT_EQ(own.sum, 25) << row.name;
        EXPECT_EQ(t.values(), sorted(without(joined(t.dealt, t.kitty), buried))) << row.name;
        for (int k = 0; k < 25; ++k) {
            // After the bury, the images are numbered again so that slot k uses image k.
            EXPECT_EQ(own.card[k].ind, k) << row.name << " " << k;
            EXPECT_FALSE(t.raised(k)) << row.name << " " << k;
            EXPECT_TRUE(t.image(k).Visible) << row.name << " " << k;
            EXPECT_TRUE(t.image(k).Enabled) << row.name << " " << k;
            if (k > 0) {
                EXPECT_NEAR(t.image(k).Left - t.image(k - 1).Left, 0.22 * 90, 1e-9) << k;
            }
        }
        // The eight freed images, 25 to 32, stay hidden.
        for (int i = 25; i <= 32; ++i) EXPECT_FALSE(t.image(i).Visible) << row.name << " " << i;
        for (int k = 0; k < 8; ++k) EXPECT_EQ(t.st().DiPai[k], buried[k]) << row.name << k;
        EXPECT_FALSE(t.st().g_bKittyCover) << row.name;
        EXPECT_FALSE(t.f().ImageGaiPai.Visible) << row.name;
        EXPECT_TRUE(t.f().imgKanDiPai.Visible) << row.name;
        EXPECT_TRUE(t.f().imgKanDiPai.Enabled) << row.name;

        // Pressing again does nothing: the kitty is gone.
        t.raise(0);
        t.f().ImageGaiPai.Click();
        EXPECT_EQ(t.sent.size(), 1u) << row.name;
    }
}

TEST(BuryButton, SevenOrNineRaisedOnlyAskForEight) {
    for (int count : {7, 9}) {
        KittyTable t;
        t.holdKitty();
        // Only dealt cards are chosen: seven or nine of them, never eight.
        std::vector<CardValue> chosen(t.dealt.begin(), t.dealt.begin() + count);
        t.raiseOnly(chosen);
        const auto handBefore = t.values();
        const auto raisedBefore = t.raisedValues();
        std::string shownCaption;
        bool shown = false;
        const auto t0 = t.rt.nowMs();
        // The probe at 500 ms sees the notice; the click returns only after at least 1000 ms, with
        // the notice cleared.
        t.rt.at(t0 + 500, [&] {
            shownCaption = t.f().lblTishi[1].Caption;
            shown = t.f().lblTishi[1].Visible;
        });
        t.f().ImageGaiPai.Click();
        EXPECT_EQ(shownCaption, "请选择8张底牌！") << count;
        EXPECT_TRUE(shown) << count;
        EXPECT_GE(t.rt.nowMs() - t0, 1000) << count;
        EXPECT_EQ(t.f().lblTishi[1].Caption.get(), "") << count;
        EXPECT_FALSE(t.f().lblTishi[1].Visible) << count;
        EXPECT_TRUE(t.sent.empty()) << count;
        EXPECT_EQ(t.values(), handBefore) << count;
        EXPECT_EQ(t.raisedValues(), raisedBefore) << count;
        EXPECT_TRUE(t.st().g_bKittyCover) << count;
        EXPECT_TRUE(t.f().ImageGaiPai.Visible) << count;
    }
}

TEST(BuryButton, DoesNothingWithoutAKittyToBuryOrOutsideTheRoom) {
    for (bool inRoom : {false, true}) {
        KittyTable t;
        t.holdKitty();
        t.client.protocol.link.g_bInRoom = inRoom;
        // Outside the room the cover stays set; inside it the cover is cleared. Either way the
        // press returns at once, with no wait.
        if (inRoom)
            t.st().g_bKittyCover = false;
        const auto t0 = t.rt.nowMs();
        t.f().ImageGaiPai.Click();
        EXPECT_EQ(t.rt.nowMs(), t0) << inRoom;
        EXPECT_TRUE(t.sent.empty()) << inRoom;
        EXPECT_EQ(t.st().custom[0].sum, 33) << inRoom;
    }
}

TEST(BuryButton, BuryingCompactsTheCardsActuallyHeld) {
    KittyTable t;
    t.dealHand();
    // A kitty of five: the hand holds 30; a raised image beyond the hand is no card of it.
    t.kitty = hand("H7 BJ D5 C5 CT", 100);
    t.takeKitty(kOwnFlag);
    ASSERT_EQ(t.st().custom[0].sum, 30);
    t.image(32).Top = t.st().g_CardTop - 24;
    std::vector<CardValue> chosen = t.kitty;
    chosen.insert(chosen.end(), t.dealt.begin(), t.dealt.begin() + 3);
    t.raiseOnly(chosen);
    t.f().ImageGaiPai.Click();
    ASSERT_EQ(t.sent.size(), 1u);
    auto& own = t.st().custom[0];
    // 5 kitty and 3 dealt cards buried from 30 leave 22.
    EXPECT_EQ(own.sum, 22);
    EXPECT_EQ(t.values(), sorted(without(joined(t.dealt, t.kitty), chosen)));
    for (int k = 0; k < 22; ++k) {
        EXPECT_EQ(own.card[k].ind, k);
        EXPECT_TRUE(t.image(k).Visible);
        EXPECT_FALSE(t.raised(k));
    }
}

TEST(BuryButton, TheHoverPictureLoadsOncePerEntry) {
    KittyTable t;
    auto& button = t.f().ImageGaiPai;
    // The first entry shows 194 and sets g_OpHover[5] to −1.
    button.MouseMove(0, 0, 5, 5);
    EXPECT_EQ(button.pictureNumber(), 194);
    EXPECT_EQ(t.client.table.g_OpHover[5], -1);
    foundations::LoadGifImage(t.client, 193, button);
    // While g_OpHover[5] is −1 a move does not reload, so the 193 loaded by hand stays.
    button.MouseMove(0, 0, 6, 6);
    EXPECT_EQ(button.pictureNumber(), 193);
    t.client.table.g_OpHover[5] = 0;
    button.MouseMove(0, 0, 7, 7);
    // With the mark reset to 0, the next move loads 194 again.
    EXPECT_EQ(button.pictureNumber(), 194);
}

// --- Command 4 ----------------------------------------------------------------------------

TEST(BuryKitty, TheServersCardsLeaveTheHandWhateverThePlayerChose) {
    KittyTable t;
    t.holdKitty();
    t.raiseOnly(t.kitty);
    t.f().ImageGaiPai.Click();
    ASSERT_EQ(t.st().custom[0].sum, 25);

    // The server keeps six of the player's cards and takes two others instead of H9 and H7.
    const std::vector<CardValue> named = {t.kitty[7], t.kitty[6], t.dealt[0],  t.kitty[5],
                                          t.kitty[4], t.kitty[3], t.dealt[24], t.kitty[2]};
    cards::DecodeBuryKitty(t.client, buryKittyFrame(kOwnFlag, named));
    auto& own = t.st().custom[0];
    EXPECT_EQ(own.sum, 25);
    // H9 and H7 return to the hand, and the two dealt cards named by the server leave it.
    EXPECT_EQ(t.values(), sorted(without(joined(t.dealt, t.kitty), named)));
    for (int k = 0; k < 8; ++k) EXPECT_EQ(t.st().DiPai[k], named[k]) << k;
    EXPECT_EQ(t.raisedCards(), "");
    for (int i = 0; i < 25; ++i) {
        EXPECT_TRUE(t.slotImage(i).Visible) << i;
        EXPECT_TRUE(t.slotImage(i).Enabled) << i;
        // Each image shows its own card, the two kept back from the kitty included.
        const int code = rules::pictureCode(own.card[i].value);
        // CardPicId is indexed by picture code and holds the number as text.
        EXPECT_EQ(std::to_string(t.slotImage(i).pictureNumber()),
                  t.client.foundations.CardPicId[static_cast<std::size_t>(code)])
            << i;
    }
    EXPECT_TRUE(t.f().imgKanDiPai.Visible);
    EXPECT_FALSE(t.f().ImageGaiPai.Visible);

    // A repeat names cards the hand no longer holds: nothing changes.
    cards::DecodeBuryKitty(t.client, buryKittyFrame(kOwnFlag, named));
    EXPECT_EQ(own.sum, 25);
    EXPECT_EQ(t.values(), sorted(without(joined(t.dealt, t.kitty), named)));
}

TEST(BuryKitty, WithoutABuryTheNamedCardsLeaveTheFullHand) {
    KittyTable t;
    t.holdKitty();
    const std::vector<CardValue> named(t.kitty.begin(), t.kitty.end());
    std::vector<CardValue> reversed(named.rbegin(), named.rend());
    // The frame order, not the hand order, fills DiPai.
    cards::DecodeBuryKitty(t.client, buryKittyFrame(kOwnFlag, reversed));
    EXPECT_EQ(t.st().custom[0].sum, 25);
    EXPECT_EQ(t.values(), sorted(t.dealt));
    for (int k = 0; k < 8; ++k) EXPECT_EQ(t.st().DiPai[k], reversed[k]) << k;
    EXPECT_EQ(t.raisedCards(), "");
    // The kitty is buried: the countdown's burying has nothing left to do.
    EXPECT_FALSE(t.st().g_bKittyCover);
    EXPECT_FALSE(t.f().ImageGaiPai.Visible);
}

TEST(BuryKitty, AnIndexNotInTheHandRemovesNothing) {
    KittyTable t;
    t.holdKitty();
    // A marker in DiPai[3] shows whether the slot for an unknown index is written.
    t.st().DiPai[3] = hand("SA", 77)[0];
    std::vector<CardValue> named = t.kitty;
    named[3] = hand("S6", 99)[0];  // no card of the hand has index 99
    cards::DecodeBuryKitty(t.client, buryKittyFrame(kOwnFlag, named));
    // Seven of the eight indexes are found, so 33 − 7 = 26, and the marker stays.
    EXPECT_EQ(t.st().custom[0].sum, 26);
    EXPECT_EQ(t.st().DiPai[3], hand("SA", 77)[0]);
    EXPECT_TRUE(contains(t.values(), t.kitty[3]));
}

TEST(BuryKitty, AnotherSeatsClientDoesNothing) {
    KittyTable t;
    t.dealHand();
    // The right seat is banker, so the own client holds only its 25 dealt cards.
    t.takeKitty(kRightFlag);
    const auto before = t.values();
    cards::DecodeBuryKitty(t.client, buryKittyFrame(kRightFlag, {t.dealt[0], t.dealt[1]}));
    EXPECT_EQ(t.values(), before);
    EXPECT_FALSE(t.f().imgKanDiPai.Visible);
}

// --- The kitty view -----------------------------------------------------------------------

TEST(KittyView, ShowsTheBuriedCardsForThreeSeconds) {
    struct Row {
        double scale, left, top, step;
    };
    // At scale 1 the first image is at 402/310 and steps by 0.25 of a width; at 0.78125 it is at
    // 390/300, scaled to 304.6875/234.375, and steps by 0.18.
    for (const Row& row : {Row{1.0, 402, 310, 0.25}, Row{0.78125, 390, 300, 0.18}}) {
        KittyTable t(row.scale);
        for (int i = 0; i < 8; ++i) t.st().DiPai[i] = t.kitty[i];
        auto& images = t.f().imgDiPai;
        // The width is read before the click, so the spacing is checked against the width as it
        // stood then.
        const double width = images[1].Width;
        bool openAfter2s = false;
        const auto t0 = t.rt.nowMs();
        // Two seconds into the three-second wait, all eight images show the buried cards,
        // stretched.
        t.rt.at(t0 + 2000, [&] {
            openAfter2s = t.st().g_bKittyView;
            for (int i = 0; i < 8; ++i) {
                EXPECT_TRUE(images[i].Visible) << i;
                EXPECT_EQ(images[i].pictureNumber(), rules::pictureCode(t.kitty[i])) << i;
                EXPECT_TRUE(images[i].Stretch) << i;
            }
        });
        t.f().imgKanDiPai.Click();
        EXPECT_TRUE(openAfter2s) << row.scale;
        EXPECT_EQ(t.rt.nowMs() - t0, 3000) << row.scale;
        EXPECT_DOUBLE_EQ(images[0].Left, row.left * row.scale);
        EXPECT_DOUBLE_EQ(images[0].Top, row.top * row.scale);
        for (int i = 1; i < 8; ++i) {
            EXPECT_DOUBLE_EQ(images[i].Left, images[0].Left + i * row.step * width) << i;
            EXPECT_DOUBLE_EQ(images[i].Top, images[0].Top) << i;
        }
        for (int i = 0; i < 8; ++i) EXPECT_FALSE(images[i].Visible) << i;
        EXPECT_FALSE(t.st().g_bKittyView);
    }
}

TEST(KittyView, ASecondClickInsideTheWaitClosesIt) {
    KittyTable t;
    for (int i = 0; i < 8; ++i) t.st().DiPai[i] = t.kitty[i];
    auto& images = t.f().imgDiPai;
    const auto t0 = t.rt.nowMs();
    bool closedAtOnce = false;
    t.rt.at(t0 + 1000, [&] {
        // The second click closes the view at once, without advancing the clock.
        t.f().imgKanDiPai.Click();
        closedAtOnce = !t.st().g_bKittyView && !images[0].Visible && !images[7].Visible &&
                       t.rt.nowMs() == t0 + 1000;
    });
    t.f().imgKanDiPai.Click();
    EXPECT_TRUE(closedAtOnce);
    // The first click's wait still ends after its three seconds and finds the view closed.
    EXPECT_EQ(t.rt.nowMs() - t0, 3000);
    for (int i = 0; i < 8; ++i) EXPECT_FALSE(images[i].Visible) << i;
    EXPECT_FALSE(t.st().g_bKittyView);
}

}  // namespace
