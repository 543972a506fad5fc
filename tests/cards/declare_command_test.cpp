// The server's trump declaration (command 10): the state it keeps, what the table shows, the
// offers it makes, counter-declaring turns and the kitty's flight back.
#include <gtest/gtest.h>

#include "cards/commands.h"
#include "declare_table.h"

namespace {

using cardtest::DeclareTable;

// The own seat's flag is 1: seat flags 2, 4 and 8 are the seats on the left, across and on
// the right.
struct Declaration {
    // Defaults describe one card of face 7, kind 1 and suit 4, declared by the seat with flag 2
    // while flag 8 holds the bank, with offer byte 0. Tests override only the fields they vary, so
    // receive({}) sends exactly these defaults.
    int cards = 1, face = 7, kind = 1, suit = 4, banker = 8, declarer = 2, offer = 0;
    // Each field goes to a fixed byte, with byte 3 carrying the command number 10. Every other
    // byte, byte 11 included, stays zero.
    cards::Frame frame() const {
        cards::Frame f{};
        f[3] = 10;
        f[8] = static_cast<std::uint8_t>(cards);
        f[9] = static_cast<std::uint8_t>(face);
        f[10] = static_cast<std::uint8_t>(kind);
        f[12] = static_cast<std::uint8_t>(suit);
        f[13] = static_cast<std::uint8_t>(banker);
        f[14] = static_cast<std::uint8_t>(declarer);
        f[15] = static_cast<std::uint8_t>(offer);
        return f;
    }
};

// A counter-declaring turn is told apart from a declaration by cards byte 4. The face byte then
// carries the flag of the seat whose turn it is, and the suit byte still reaches g_zhuhuase, as
// AnotherSeatsTurnMovesTheCountdownThere shows with suit 2.
Declaration counterTurn(int seat, int suit = 4) {
    Declaration d;
    d.cards = 4;
    d.face = seat;
    d.suit = suit;
    return d;
}

// Notices appear only while the window is Normal, so the fixture sets it. The seat names let tests
// check the declarer's name label, for example seat flag 2 showing the second name.
struct DeclareCommand : DeclareTable {
    // The scale reaches the table's layout; KittyReturn uses 0.78125 to check the scaled positions
    // and step sizes.
    explicit DeclareCommand(double scale = 1.0) : DeclareTable(scale) {
        trump(7, 0);
        client.MainForm().setWindowState(ui::WindowState::Normal);
        const char* names[4] = {"我", "左家", "对家", "右家"};
        for (int s = 0; s < 4; ++s) client.foundations.Detail[s].username = names[s];
    }
    // Frames go straight to the decoder, with no socket, so each call runs synchronously on the
    // virtual clock.
    void receive(const Declaration& d) { cards::DecodeDeclareTrump(client, d.frame()); }
    table::MainForm& f() { return client.MainForm(); }
    cards::Countdowns& countdown() { return client.cards.countdown; }
};

// The hand's C7 pair should make button 2 an offer at state 2 once the declaration arrives.
TEST(DeclareCommand, FirstDeclarationOneCardOnTheLeft) {
    DeclareCommand t;
    t.deal("C7 C7 S3");
    t.receive({});
    EXPECT_EQ(t.st().g_DeclareCount, 1);
    EXPECT_TRUE(t.st().g_bDeclared);
    EXPECT_EQ(t.st().g_zhuhuase, 4);
    EXPECT_EQ(t.st().g_DeclareCards, 1);
    EXPECT_EQ(t.st().g_DeclareSeat, 2);
    EXPECT_EQ(t.st().g_BankerSeat, 8);
    // The state is a seat index taken from the declarer's flag: flag 1 gives 0, 2 gives 1, 4 gives
    // 2 and 8 gives 3, as the own-seat and NobodyDeclared tests confirm.
    EXPECT_EQ(t.st().g_DeclareState, 1);
    // The bubble and the card at that seat; no counter-declaration picture on the first.
    EXPECT_TRUE(t.f().Speak[0].Visible);
    // Speak[0] is the bubble used for flag 2; a declaration from flag 4 checks Speak[1] instead.
    EXPECT_DOUBLE_EQ(t.f().Speak[0].Left, 100);
    EXPECT_DOUBLE_EQ(t.f().Speak[0].Top, 300);
    EXPECT_FALSE(t.f().Img_fan.Visible);
    auto& card = t.f().imgXianShiDiPai[0];
    EXPECT_TRUE(card.Visible);
    EXPECT_EQ(card.pictureNumber(), 2 * 16 + 7);
    // With one card, a single picture sits in front of the declaring seat and the second picture
    // stays hidden.
    EXPECT_DOUBLE_EQ(card.Left, 240);
    EXPECT_DOUBLE_EQ(card.Top, 320);
    EXPECT_FALSE(t.f().imgXianShiDiPai[1].Visible);
    // The countdown restarts at the own seat with 10 seconds.
    EXPECT_TRUE(t.countdown().g_bDeclareCountdown);
    // The ten seconds show as "10" in green, 48 to the right of the clock picture that stands at
    // the own seat.
    EXPECT_EQ(t.countdown().g_CountSeconds, 10);
    EXPECT_TRUE(t.f().Time_Img.Visible);
    EXPECT_DOUBLE_EQ(t.f().Time_Img.Left, 825);
    EXPECT_DOUBLE_EQ(t.f().Time_Img.Top, 600);
    EXPECT_DOUBLE_EQ(t.f().Number.Left, 825 + 48);
    EXPECT_EQ(t.f().Number.Caption.get(), "10");
    EXPECT_EQ(t.f().Number.ForeColor.get(), ui::rgb(0, 255, 0));
    // The pass and the pairs the hand holds are offered.
    EXPECT_EQ(t.offered(), "2:2 5:0");
    // An offered button shows its off picture plus one: button 5 is 899 here against 898 when
    // hidden, and button 1 is 907 against 906.
    EXPECT_EQ(t.button(5).pictureNumber(), 899);
    EXPECT_TRUE(t.st().g_bFanFlag);
    EXPECT_TRUE(t.st().g_bClickJiaoZhu);
    EXPECT_FALSE(t.st().g_bDeclareClosed);
    // The declarer's name, and the points total starts at 0.
    EXPECT_EQ(t.f().lblMingXi[2].Caption.get(), "左家");
    EXPECT_TRUE(t.f().lblMingXi[2].Visible);
    EXPECT_EQ(t.f().lblMingXi[3].Caption.get(), "0");
}

// The second declaration, a pair of suit 2 from flag 4, makes g_DeclareCount 2 and brings up the
// counter-declaration picture 601.
TEST(DeclareCommand, ALaterDeclarationShowsTheCounterPicture) {
    DeclareCommand t;
    t.receive({});
    Declaration pair;
    pair.cards = 2;
    pair.kind = 2;
    pair.suit = 2;
    pair.declarer = 4;
    t.f().lblMingXi[3].Caption = "35";
    t.receive(pair);
    EXPECT_EQ(t.st().g_DeclareCount, 2);
    EXPECT_TRUE(t.f().Img_fan.Visible);
    EXPECT_EQ(t.f().Img_fan.pictureNumber(), 601);
    // A pair shows the trump rank of the suit twice, with no bubble.
    for (int i = 0; i <= 1; ++i) {
        auto& card = t.f().imgXianShiDiPai[i];
        EXPECT_TRUE(card.Visible) << i;
        EXPECT_EQ(card.pictureNumber(), 16 + 7) << i;
        // The two pictures of a pair stand 48 apart: 472, then 520.
        EXPECT_DOUBLE_EQ(card.Left, i == 0 ? 472 : 520) << i;
        EXPECT_DOUBLE_EQ(card.Top, 224) << i;
    }
    EXPECT_FALSE(t.f().Speak[1].Visible);
    EXPECT_FALSE(t.f().Speak[0].Visible);
    EXPECT_EQ(t.f().lblMingXi[3].Caption.get(), "35");
}

TEST(DeclareCommand, DeclaredCardPictures) {
    // Each row deals a declaration from flag 8 at trump rank `rank` and expects picture `code`,
    // always placed at Left 696 in front of that seat.
    struct Row {
        int cards, face, suit, rank, code;
    } rows[] = {
        {1, 2, 8, 7, 63},   // the 2 of spades
        {1, 10, 4, 7, 42},  // the 10 of hearts
        {2, 0, 2, 2, 31},   // a pair of clubs while 2 is the trump rank
        {2, 0, 10, 7, 17},  // a pair of big jokers
        {9, 0, 9, 7, 16},   // a pair of small jokers, nothing offered after it
    };
    for (const Row& r : rows) {
        DeclareCommand t;
        t.trump(r.rank, 0);
        Declaration d;
        d.cards = r.cards;
        d.face = r.face;
        d.suit = r.suit;
        d.declarer = 8;
        t.receive(d);
        EXPECT_EQ(t.f().imgXianShiDiPai[0].pictureNumber(), r.code) << r.code;
        EXPECT_TRUE(t.f().imgXianShiDiPai[0].Visible) << r.code;
        EXPECT_DOUBLE_EQ(t.f().imgXianShiDiPai[0].Left, 696) << r.code;
    }
}

// Suit 12 with kind 0 yields no picture, so the picture cleared beforehand stays at -1. The suit
// is still stored as the trump suit.
TEST(DeclareCommand, ACardWithoutAPictureKeepsTheOldOne) {
    DeclareCommand t;
    Declaration d;
    d.suit = 12;
    d.kind = 0;
    t.f().imgXianShiDiPai[0].setPicture({});
    t.receive(d);
    EXPECT_EQ(t.f().imgXianShiDiPai[0].pictureNumber(), -1);
    EXPECT_EQ(t.st().g_zhuhuase, 12);
}

// When the declarer is the own seat, g_DeclareState is 0 and the waiting notice appears. The own
// H7 pair is offered back on button 1 at state 2, together with the pass.
TEST(DeclareCommand, TheOwnSeatDeclaresOneCard) {
    DeclareCommand t;
    t.deal("H7 H7");
    Declaration d;
    d.declarer = 1;
    t.receive(d);
    EXPECT_EQ(t.st().g_DeclareState, 0);
    EXPECT_TRUE(t.f().lblTishi[0].Visible);
    EXPECT_EQ(t.f().lblTishi[0].Caption.get(), "等待其他玩家反牌……");
    // Cleared with the notice, set again by the offer: the own pair may reinforce.
    EXPECT_TRUE(t.st().g_bClickJiaoZhu);
    EXPECT_EQ(t.offered(), "1:2 5:0");
    // No bubble and no counter-declaration picture for the own seat.
    for (int i = 0; i <= 2; ++i) EXPECT_FALSE(t.f().Speak[i].Visible) << i;
    // The own seat's card is placed low in the middle, at 472 and 390, with no bubble.
    EXPECT_DOUBLE_EQ(t.f().imgXianShiDiPai[0].Left, 472);
    EXPECT_DOUBLE_EQ(t.f().imgXianShiDiPai[0].Top, 390);
}

// A two-card own declaration leaves nothing to reinforce, so the waiting notice is hidden and its
// caption emptied.
TEST(DeclareCommand, TheOwnPairHidesTheWaitingNoticeAgain) {
    DeclareCommand t;
    Declaration d;
    d.cards = 2;
    d.declarer = 1;
    t.receive(d);
    EXPECT_FALSE(t.f().lblTishi[0].Visible);
    EXPECT_EQ(t.f().lblTishi[0].Caption.get(), "");
}

// Declarer byte 10 is not a seat flag. It produces the "nobody declared" notice with Tag "1",
// hides the card pictures (though they are loaded with picture 17), clears the declarer name, and
// still counts as one declaration.
TEST(DeclareCommand, NobodyDeclared) {
    DeclareCommand t;
    t.f().lblMingXi[2].Caption = "左家";
    Declaration d;
    d.cards = 2;
    d.kind = 2;
    d.suit = 10;
    d.declarer = 10;
    d.banker = 4;
    t.receive(d);
    auto& notice = t.f().lblTishi[0];
    EXPECT_TRUE(notice.Visible);
    EXPECT_EQ(notice.Caption.get(), "无人叫主，默认常主！");
    EXPECT_EQ(notice.Tag.get(), "1");
    for (int i = 0; i <= 1; ++i) {
        EXPECT_FALSE(t.f().imgXianShiDiPai[i].Visible) << i;
        EXPECT_EQ(t.f().imgXianShiDiPai[i].pictureNumber(), 17) << i;
    }
    for (int i = 0; i <= 2; ++i) EXPECT_FALSE(t.f().Speak[i].Visible) << i;
    EXPECT_EQ(t.f().lblMingXi[2].Caption.get(), "");
    EXPECT_EQ(t.st().g_DeclareSeat, 10);
    // The seat index comes from the banker byte 4's partner here, as the inline note says; either
    // way the test pins 3 for this frame.
    EXPECT_EQ(t.st().g_DeclareState, 3);  // the seat whose flag is 8
    EXPECT_EQ(t.st().g_DeclareCount, 1);
    EXPECT_EQ(t.st().g_zhuhuase, 10);
    // The next declaration takes its declarer from the banker's byte.
    Declaration next;
    next.banker = 4;
    next.declarer = 2;
    t.receive(next);
    EXPECT_EQ(t.st().g_DeclareSeat, 4);
    EXPECT_EQ(t.st().g_DeclareState, 2);
}

// When the window is minimized, the notice stays hidden, but the button state is still set as on a
// normal window.
TEST(DeclareCommand, NoticesOnlyWhileTheWindowIsNormal) {
    DeclareCommand t;
    t.f().setWindowState(ui::WindowState::Minimized);
    Declaration d;
    d.declarer = 1;
    t.receive(d);
    EXPECT_FALSE(t.f().lblTishi[0].Visible);
    EXPECT_TRUE(t.st().g_bClickJiaoZhu);
}

TEST(DeclareCommand, FramesThatOfferNothing) {
    // Each row is an own-seat declaration that offers no buttons. The countdown runs at 10 seconds
    // without its picture, and the trump suit is still recorded.
    struct Row {
        const char* name;
        int cards, kind, offer;
    } rows[] = {
        {"two cards, no countdown", 9, 1, 0}, {"byte 15 is 9", 1, 1, 9}, {"kind 3", 1, 3, 0}};
    for (const Row& r : rows) {
        DeclareCommand t;
        t.deal("S7 S7");
        Declaration d;
        d.cards = r.cards;
        d.kind = r.kind;
        d.offer = r.offer;
        d.declarer = 1;
        t.receive(d);
        EXPECT_TRUE(t.countdown().g_bDeclareCountdown) << r.name;
        EXPECT_EQ(t.countdown().g_CountSeconds, 10) << r.name;
        EXPECT_FALSE(t.f().Time_Img.Visible) << r.name;
        EXPECT_EQ(t.offered(), "") << r.name;
        EXPECT_EQ(t.st().g_zhuhuase, 4) << r.name;
        // The own declaration cleared the buttons' clicks and nothing set them again.
        EXPECT_EQ(t.st().g_bClickJiaoZhu, r.kind == 3) << r.name;
    }
}

// Once the kitty is given, a declaration offers no buttons but still shows the countdown, and it
// reopens declaring by clearing g_bDeclareClosed.
TEST(DeclareCommand, AfterTheKittyNoButtonsButTheCountdown) {
    DeclareCommand t;
    t.deal("S7 S7");
    t.st().g_bKittyGiven = true;
    t.st().g_bDeclareClosed = true;
    t.receive({});
    EXPECT_EQ(t.offered(), "");
    EXPECT_TRUE(t.f().Time_Img.Visible);
    EXPECT_FALSE(t.st().g_bDeclareClosed);
}

// Any declaration zeroes the ready countdown and both tick counters, and restarts the declare
// seconds at 10.
TEST(DeclareCommand, EveryDeclarationStopsTheReadyCountdown) {
    DeclareCommand t;
    t.countdown().g_bReadyCountdown = true;
    t.countdown().g_ReadyTicks = 7;
    t.countdown().g_DeclareTicks = 5;
    t.receive({});
    EXPECT_FALSE(t.countdown().g_bReadyCountdown);
    EXPECT_EQ(t.countdown().g_ReadyTicks, 0);
    EXPECT_EQ(t.countdown().g_DeclareTicks, 0);
    EXPECT_EQ(t.countdown().g_DeclareSeconds, 10);
}

// Before the own turn, flags are set that the turn must reset: boss key on, clicks off, declaring
// closed, the kitty countdown running and the play flags set.
TEST(CounterDeclaringTurn, TheOwnTurnOffersWhatOverturnsAnotherSeat) {
    DeclareCommand t;
    t.deal("S7 S7 BJ");
    t.receive({});  // hearts, one card, on the left
    t.client.table.g_bBossKey = true;
    t.st().g_bClickJiaoZhu = false;
    t.st().g_bDeclareClosed = true;
    t.countdown().g_bKittyCountdown = true;
    t.st().g_bMyTurn = t.st().g_bPlayed = t.st().g_bCanPlay = true;
    t.receive(counterTurn(1, 4));
    EXPECT_EQ(t.st().g_DeclareCount, 1);  // a turn is no declaration
    EXPECT_FALSE(t.countdown().g_bKittyCountdown);
    EXPECT_FALSE(t.countdown().g_bDeclareCountdown);
    // Only the counter-declaring countdown runs on the own turn; the declare, kitty and wait
    // countdowns are all off.
    EXPECT_TRUE(t.countdown().g_bFanCountdown);
    EXPECT_FALSE(t.countdown().g_bDeclareWaitCountdown);
    EXPECT_FALSE(t.st().g_bMyTurn || t.st().g_bPlayed || t.st().g_bCanPlay);
    EXPECT_EQ(t.countdown().g_CountSeconds, 10);  // also under the boss key
    // Button 0 is offered at state 2 from this hand, alongside the pass.
    EXPECT_EQ(t.offered(), "0:2 5:0");
    EXPECT_TRUE(t.st().g_bClickJiaoZhu);
    EXPECT_TRUE(t.st().g_bFanFlag);
    EXPECT_FALSE(t.st().g_bDeclareClosed);
    EXPECT_DOUBLE_EQ(t.f().Time_Img.Left, 825);
    EXPECT_TRUE(t.f().Number.Visible);
}

// When the own seat already holds the declaration, its own turn offers only the pass, yet all six
// buttons stay visible.
TEST(CounterDeclaringTurn, TheOwnTurnWhileHoldingTheDeclarationOffersOnlyThePass) {
    DeclareCommand t;
    t.deal("H7 H7 S7 S7");
    Declaration own;
    own.declarer = 1;
    t.receive(own);
    t.receive(counterTurn(1));
    EXPECT_EQ(t.offered(), "5:0");
    EXPECT_EQ(t.button(5).pictureNumber(), 899);
    for (int i = 0; i <= 5; ++i) EXPECT_TRUE(t.button(i).Visible) << i;
}

// A turn for flag 4 starts the wait countdown rather than the counter-declaring one. It moves the
// clock picture to 528,116 and the number to 48 right and 5 down of it.
TEST(CounterDeclaringTurn, AnotherSeatsTurnMovesTheCountdownThere) {
    DeclareCommand t;
    t.deal("S7 S7");
    t.receive({});
    const std::string before = t.offered();
    t.receive(counterTurn(4, 2));
    EXPECT_TRUE(t.countdown().g_bDeclareWaitCountdown);
    EXPECT_FALSE(t.countdown().g_bFanCountdown);
    EXPECT_EQ(t.st().g_zhuhuase, 2);
    EXPECT_DOUBLE_EQ(t.f().Time_Img.Left, 528);
    EXPECT_DOUBLE_EQ(t.f().Time_Img.Top, 116);
    EXPECT_DOUBLE_EQ(t.f().Number.Left, 528 + 48);
    EXPECT_DOUBLE_EQ(t.f().Number.Top, 116 + 5);
    EXPECT_EQ(t.offered(), before);  // the own buttons are untouched
}

// The kitty flies back from the banker's seat: the picture, its steps, its resting place.
TEST(KittyReturn, FlightsBySeatAndScale) {
    // Mode is g_KittyMode, the seat the kitty flies from. Steps counts 5 ms moves, so elapsed time
    // is 5 * steps. At scale 0.78125 in mode 3, for example, the picture stops at 574.21875 - 33 *
    // 7.8125 = 316.40625 after 165 ms.
    struct Row {
        double scale;
        int mode;
        int steps;
        double left, top;  // where the flying picture stops
    } rows[] = {
        {1.0, 3, 29, 445, 310},     {1.0, 1, 39, 480, 310},
        {1.0, 2, 32, 480, 310},     {0.78125, 3, 33, 574.21875 - 33 * 7.8125, 242},
        {0.78125, 1, 39, 375, 242}, {0.78125, 2, 32, 375, 117.1875 + 32 * 3.90625},
    };
    for (const Row& r : rows) {
        DeclareCommand t(r.scale);
        t.st().g_bKittyTaken = true;
        t.st().g_KittyMode = static_cast<std::int16_t>(r.mode);
        // The decoder runs the whole flight before it returns, so virtual time advances inside
        // receive.
        const auto start = t.rt.nowMs();
        t.receive({});
        const bool full = r.scale == 1.0;
        // At full scale the flying picture is Picture1; scaled, it is Img_dyn.
        ui::Control& kitty = full ? static_cast<ui::Control&>(t.f().Picture1) : t.f().Img_dyn;
        EXPECT_EQ(t.rt.nowMs() - start, 5 * r.steps) << r.scale << " " << r.mode;
        EXPECT_DOUBLE_EQ(kitty.Left, r.left) << r.scale << " " << r.mode;
        EXPECT_DOUBLE_EQ(kitty.Top, r.top) << r.scale << " " << r.mode;
        EXPECT_FALSE(kitty.Visible);
        EXPECT_FALSE(t.st().g_bKittyTaken);
        for (int i = 0; i <= 7; ++i) EXPECT_TRUE(t.f().imgDiPai[i].Visible) << i;
        // The kitty's resting place is recorded for later use: 480,310 at full scale and 375,242
        // scaled, whatever the mode.
        EXPECT_EQ(t.st().g_KittyLeft, full ? 480 : 375);
        EXPECT_EQ(t.st().g_KittyTop, full ? 310 : 242);
    }
}

// Mode 0 is the own seat: the pile shows with no flight and no time passes.
TEST(KittyReturn, FromTheOwnSeatThePileShowsAtOnce) {
    DeclareCommand t;
    t.st().g_bKittyTaken = true;
    t.st().g_KittyMode = 0;
    const auto start = t.rt.nowMs();
    t.receive({});
    EXPECT_EQ(t.rt.nowMs(), start);
    for (int i = 0; i <= 7; ++i) EXPECT_TRUE(t.f().imgDiPai[i].Visible) << i;
    EXPECT_FALSE(t.f().Picture1.Visible);
}

// Mode 7 matches no seat: nothing flies and the pile stays hidden, though g_bKittyTaken was set.
TEST(KittyReturn, AnUnknownSeatFliesNothing) {
    DeclareCommand t;
    t.st().g_bKittyTaken = true;
    t.st().g_KittyMode = 7;
    t.receive({});
    for (int i = 0; i <= 7; ++i) EXPECT_FALSE(t.f().imgDiPai[i].Visible) << i;
    EXPECT_FALSE(t.f().Picture1.Visible);
}

// On the first declaration the eight pile cards are spaced 0.03 of a 90-wide card apart, so
// pile[7] sits at 450 + 18.9 = 468.9.
TEST(KittyPile, LaidInTheMiddleAndPaintedOnTheFirstDeclaration) {
    DeclareCommand t;
    t.receive({});
    auto& pile = t.f().imgDiPai;
    EXPECT_DOUBLE_EQ(pile[0].Left, 450);
    EXPECT_DOUBLE_EQ(pile[0].Top, 290);
    EXPECT_DOUBLE_EQ(pile[7].Left, 450 + 7 * 0.03 * 90);
    for (int i = 0; i <= 7; ++i) EXPECT_EQ(pile[i].pictureNumber(), 18) << i;
    // The card back takes its picture's size (92 wide here) after the pile was spaced.
    EXPECT_NEAR(t.f().Picture1.Width, 7 * 0.03 * 90 + 92, 1e-9);
    EXPECT_DOUBLE_EQ(t.f().Picture1.Height, 122);
    EXPECT_EQ(t.f().Img_dyn.pictureNumber(), 605);
    EXPECT_DOUBLE_EQ(t.f().Img_dyn.Width, t.f().Picture1.Width);
    // Later declarations leave the two pictures as they are.
    t.f().Img_dyn.Width = 5;
    t.receive({});
    EXPECT_DOUBLE_EQ(t.f().Img_dyn.Width, 5);
}

}  // namespace
