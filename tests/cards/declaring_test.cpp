// The declare buttons on the control model: the offers a hand switches on, and the frames and
// button states a click leaves.
#include <gtest/gtest.h>

#include "declare_table.h"

namespace {

using cardtest::DeclareTable;
using Bytes = std::map<int, int>;

// jiaopai counts only the first n dealt cards as shown. With "S3 H7 DK H7", n = 2 sees one H7, so
// button 1 is offered at state 1; n = 4 sees both, so it rises to state 2.
TEST(Jiaopai, OffersAsTheCardsShownSoFarAllow) {
    DeclareTable t;
    t.trump(7, 0);
    t.deal("S3 H7 DK H7");
    t.showButtons();
    cards::jiaopai(t.client, 2);
    EXPECT_EQ(t.offered(), "1:1 5:0");
    EXPECT_EQ(t.button(1).pictureNumber(), 907);
    EXPECT_EQ(t.button(5).pictureNumber(), 899);  // the pass button is offered when shown
    EXPECT_EQ(t.button(0).pictureNumber(), 908);
    cards::jiaopai(t.client, 4);
    EXPECT_EQ(t.offered(), "1:2 5:0");
}

// A button jiaopai does not switch on keeps its enabled state and JiaoZhuState. A hidden pass
// button is left off, keeping picture 898.
TEST(Jiaopai, LeavesButtonsItDoesNotSwitchOn) {
    DeclareTable t;
    t.trump(7, 0);
    t.deal("S3 H7");
    t.showButtons();
    t.button(2).Enabled = true;
    t.st().JiaoZhuState[2] = 2;
    t.button(5).Visible = false;
    cards::jiaopai(t.client, 2);
    EXPECT_EQ(t.offered(), "1:1 2:2");
    EXPECT_EQ(t.button(5).pictureNumber(), 898);  // a hidden pass button is not offered
}

// A count beyond the hand's two cards offers the pair, and a negative count leaves the same offer.
TEST(Jiaopai, CountsThatPassTheHandAreHeldToIt) {
    DeclareTable t;
    t.trump(7, 0);
    t.deal("H7 H7");
    t.showButtons();
    cards::jiaopai(t.client, 40);
    EXPECT_EQ(t.offered(), "1:2 5:0");
    cards::jiaopai(t.client, -3);
    EXPECT_EQ(t.offered(), "1:2 5:0");
}

// Each column of the button table, through a click, from a state that leads to it.
TEST(JiaozhuClick, FramesOfEveryColumn) {
    // Each row clicks `button` after presetting its state, the counter-declaring flag and the used
    // count, then compares every nonzero byte of the single frame sent. Byte 13 carries
    // g_BankerSeat 4 and byte 14 the own flag 1. The pass instead puts g_DeclareSeat 2 into bytes
    // 11 and 14 and sends no banker byte.
    struct Row {
        const char* name;
        int button;
        int state;
        bool fan;
        int used;
        Bytes bytes;
    } rows[] = {
        {"one card",
         1,
         1,
         false,
         0,
         {{3, 10}, {6, 1}, {8, 1}, {9, 7}, {10, 1}, {12, 4}, {13, 4}, {14, 1}}},
        {"pair, counter-declaring",
         0,
         2,
         true,
         0,
         {{3, 10}, {6, 1}, {8, 2}, {9, 7}, {10, 2}, {12, 8}, {13, 4}, {14, 1}}},
        {"pair, first card",
         3,
         2,
         false,
         0,
         {{3, 10}, {6, 1}, {8, 1}, {9, 7}, {10, 1}, {12, 1}, {13, 4}, {14, 1}}},
        {"pair, second card",
         3,
         2,
         false,
         1,
         {{3, 10}, {6, 1}, {8, 2}, {9, 7}, {10, 1}, {12, 1}, {13, 4}, {14, 1}}},
        {"no trump",
         4,
         2,
         false,
         0,
         {{3, 10}, {6, 1}, {8, 2}, {9, 16}, {10, 2}, {12, 10}, {13, 4}, {14, 1}}},
        {"pass", 5, 0, false, 0, {{3, 10}, {6, 1}, {11, 2}, {13, 4}, {14, 2}}},
    };
    for (const Row& r : rows) {
        DeclareTable t;
        t.trump(7, 8);
        t.deal("BJ BJ S7 S7");
        t.st().g_BankerSeat = 4;
        t.st().g_DeclareSeat = 2;
        t.client.table.g_HandCount = 3;
        t.st().g_bFanFlag = r.fan;
        t.st().JiaoZhuState[r.button] = static_cast<std::int16_t>(r.state);
        t.st().JiaoZhuUsed[r.button] = static_cast<std::int16_t>(r.used);
        // The click runs the handler wired by wireDeclaring, as a real click would.
        t.client.MainForm().jiaozhu.Click(r.button);
        ASSERT_EQ(t.sent.size(), 1u) << r.name;
        EXPECT_EQ(DeclareTable::nonZero(t.sent[0]), r.bytes) << r.name;
    }
}

// A one-card declaration is final. It marks button 1 used, stops the countdown and hides the
// clock, and leaves every button visible on its off picture, 908 - 2 * i, but no longer offered.
TEST(JiaozhuClick, OneCardClosesDeclaringForTheOffer) {
    DeclareTable t;
    t.trump(7, 0);
    t.deal("H7 S3");
    t.showButtons();
    cards::jiaopai(t.client, 2);
    auto& f = t.client.MainForm();
    f.Time_Img.Visible = f.Number.Visible = true;
    t.client.cards.countdown.g_bDeclareCountdown = true;
    f.jiaozhu.Click(1);
    ASSERT_EQ(t.sent.size(), 1u);
    EXPECT_EQ(t.st().JiaoZhuUsed[1], 1);
    EXPECT_FALSE(t.st().g_bClickJiaoZhu);
    EXPECT_TRUE(t.st().g_bDeclareClosed);
    EXPECT_FALSE(t.client.cards.countdown.g_bDeclareCountdown);
    EXPECT_EQ(t.offered(), "");
    for (int i = 0; i <= 5; ++i) {
        EXPECT_TRUE(t.button(i).Visible) << i;
        EXPECT_EQ(t.button(i).pictureNumber(), 908 - 2 * i) << i;
    }
    EXPECT_FALSE(f.Time_Img.Visible);
    EXPECT_FALSE(f.Number.Visible);
    // Declaring is closed for the buttons: a further click sends nothing.
    t.st().JiaoZhuState[1] = 1;
    f.jiaozhu.Click(1);
    EXPECT_EQ(t.sent.size(), 1u);
}

// Without counter-declaring, a pair is sent one card at a time. The first click sends byte 8 = 1
// and keeps g_bClickJiaoZhu, so the server can offer the pair again; the second click sends 2 and
// closes declaring.
TEST(JiaozhuClick, APairWithoutCounterDeclaringGoesOutACardAtATime) {
    DeclareTable t;
    t.trump(7, 0);
    t.deal("D7 D7");
    t.showButtons();
    cards::jiaopai(t.client, 2);
    auto& f = t.client.MainForm();
    f.Time_Img.Visible = true;
    f.jiaozhu.Click(3);
    ASSERT_EQ(t.sent.size(), 1u);
    EXPECT_EQ(t.sent[0][8], 1);
    EXPECT_TRUE(t.st().g_bClickJiaoZhu);  // still usable: the server may offer the pair
    EXPECT_TRUE(t.st().g_bDeclareClosed);
    EXPECT_EQ(t.offered(), "");
    EXPECT_TRUE(f.Time_Img.Visible);
    // The server's answer offers the pair again; the second click sends both cards and closes.
    t.st().JiaoZhuState[3] = 2;
    f.jiaozhu.Click(3);
    ASSERT_EQ(t.sent.size(), 2u);
    EXPECT_EQ(t.sent[1][8], 2);
    EXPECT_FALSE(t.st().g_bClickJiaoZhu);
    EXPECT_FALSE(f.Time_Img.Visible);
}

// A button at state 0 sends no frame, but the click still stops the declare countdown. The button
// and both flags are left as they were.
TEST(JiaozhuClick, NothingOfferedSendsNothingButStopsTheCountdown) {
    DeclareTable t;
    t.trump(7, 0);
    t.showButtons();
    t.button(2).Enabled = true;
    t.client.cards.countdown.g_bDeclareCountdown = true;
    t.client.MainForm().jiaozhu.Click(2);
    EXPECT_TRUE(t.sent.empty());
    EXPECT_FALSE(t.client.cards.countdown.g_bDeclareCountdown);
    EXPECT_TRUE(t.button(2).Enabled);
    EXPECT_TRUE(t.st().g_bClickJiaoZhu);
    EXPECT_FALSE(t.st().g_bDeclareClosed);
}

// The pass is sent even with declaring closed and clicks off. Its bytes 11 and 14 carry
// g_DeclareSeat 8. Afterwards all buttons are hidden, disabled and back on their off pictures,
// with states and used counts zeroed.
TEST(JiaozhuClick, PassAlwaysGoesOutAndClearsTheButtons) {
    DeclareTable t;
    t.trump(7, 4);
    t.showButtons();
    t.st().g_bClickJiaoZhu = false;
    t.st().g_bDeclareClosed = true;
    t.st().g_DeclareSeat = 8;
    t.st().JiaoZhuUsed = {1, 1, 0, 0, 0, 0};
    t.st().JiaoZhuState[0] = 2;
    t.button(0).Enabled = true;
    auto& f = t.client.MainForm();
    f.Number.Visible = true;
    f.jiaozhu.Click(5);
    ASSERT_EQ(t.sent.size(), 1u);
    EXPECT_EQ(DeclareTable::nonZero(t.sent[0]), (Bytes{{3, 10}, {6, 1}, {11, 8}, {14, 8}}));
    for (int i = 0; i <= 5; ++i) {
        EXPECT_FALSE(t.button(i).Visible) << i;
        EXPECT_FALSE(t.button(i).Enabled) << i;
        EXPECT_EQ(t.button(i).pictureNumber(), 908 - 2 * i) << i;
        EXPECT_EQ(t.st().JiaoZhuState[i], 0) << i;
        EXPECT_EQ(t.st().JiaoZhuUsed[i], 0) << i;
    }
    EXPECT_FALSE(f.Number.Visible);
    EXPECT_FALSE(t.st().g_bClickJiaoZhu);  // a pass leaves both flags as they were
    EXPECT_TRUE(t.st().g_bDeclareClosed);
}

// Two big jokers among three shown cards light button 4 at state 2. The click sends the same face
// 16, kind 2 and suit byte 10 as the "no trump" row above.
TEST(JiaozhuClick, TwoBigJokersDeclareNoTrump) {
    DeclareTable t;
    t.trump(7, 0);
    t.deal("BJ S3 BJ");
    t.showButtons();
    cards::jiaopai(t.client, 3);
    EXPECT_EQ(t.offered(), "4:2 5:0");
    t.client.MainForm().jiaozhu.Click(4);
    ASSERT_EQ(t.sent.size(), 1u);
    const auto& f = t.sent[0];
    EXPECT_EQ(f[8], 2);
    EXPECT_EQ(f[9], 16);
    EXPECT_EQ(f[10], 2);
    EXPECT_EQ(f[12], 10);
}

}  // namespace
