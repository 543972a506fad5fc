// The deal command (1): the hand's parameters kept and shown, the table reset for a full hand,
// the held plug-in frames released, the lobby told, and the cards handed to the animation.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "cards/declaring.h"
#include "foundations/pictures.h"
#include "platform/gbk.h"
#include "protocol/dispatcher.h"
#include "protocol/lobby_link.h"
#include "protocol/rings.h"
#include "rules/sort.h"
#include "table/commands.h"
#include "table_fixture.h"

namespace tabletest {
namespace {

using foundations::Frame;

constexpr const char* kHall = "Ossberg山庄";
const char* kHand = "D3 S5 H9 C4 SA DK H2 C8 S3 HT DJ CQ S9 H4 D8 CA ST H5 DQ C2 SK HJ D6 C9 S2";

// Cards written as suit and face ("H9", "ST" for the ten), server indexes from 0.
std::vector<rules::CardValue> cardsOf(const std::string& text) {
    const std::string faces = "23456789TJQKA";
    const std::string suits = "DCHS";  // flags 1, 2, 4, 8
    std::vector<rules::CardValue> out;
    for (std::size_t at = 0; at + 1 < text.size(); at += 3) {
        const int suit = 1 << suits.find(text[at]);
        const int face = static_cast<int>(faces.find(text[at + 1])) + 2;
        out.push_back(rules::makeCard(face, suit, static_cast<int>(out.size())));
    }
    return out;
}

// A command-1 deal with defaults that make a full hand. There are 25 cards, matching the 25 in
// kHand, with trump rank 11 and banker flag 8. Each test changes only the field it checks.
struct Deal {
    int count = 25, countdown = 15, first = 5, second = 14, rank = 11, banker = 8;
    int levelState = 2, levelTarget = 9;
    std::string cards = kHand;
    // Bytes 8 to 15 carry the parameters in declaration order. From byte 16, each card takes four
    // bytes, low byte first. A card value of 0x01020304 is written as 04 03 02 01.
    Frame frame() const {
        Frame f{};
        f[3] = 1;
        f[8] = static_cast<std::uint8_t>(count);
        f[9] = static_cast<std::uint8_t>(countdown);
        f[10] = static_cast<std::uint8_t>(first);
        f[11] = static_cast<std::uint8_t>(second);
        f[12] = static_cast<std::uint8_t>(rank);
        f[13] = static_cast<std::uint8_t>(banker);
        f[14] = static_cast<std::uint8_t>(levelState);
        f[15] = static_cast<std::uint8_t>(levelTarget);
        const auto values = cardsOf(cards);
        // At most 33 cards are written, ending before byte 148. The count byte is written
        // separately, so a test can claim more cards than are encoded.
        for (std::size_t i = 0; i < values.size() && i < 33; ++i)
            for (std::size_t b = 0; b < 4; ++b)
                f[16 + 4 * i + b] = static_cast<std::uint8_t>(values[i] >> (8 * b));
        return f;
    }
};

class DealCommand : public ::testing::Test {
  protected:
    // The lobby window and the link's hall caption share kHall, so posts to the lobby are found.
    // GIFs 3 to 63 are all 90 by 120. The own seat is flag 4, and seats 0 to 3 get the names that
    // the banker caption is later checked against.
    DealCommand() {
        tc.lobby.windows = {kHall};
        c.protocol.link.g_HallCaption = kHall;
        addPictures(tc.resources);
        for (int n = 3; n <= 63; ++n) tc.resources.add("GIF", n, gif(90, 120));
        foundations::InitPicIds(c);
        table::LayoutSeatControls(c);
        table::LayoutPlayControls(c);
        cards::wireDeclaring(c);
        c.cards.custom[0].seat = 4;
        const char* names[4] = {"我", "左家", "对家", "右家"};
        for (int s = 0; s < 4; ++s) c.foundations.Detail[s].username = names[s];
        c.MainForm().setWindowState(ui::WindowState::Normal);
    }
    // Calls DecodeDeal directly, past the dispatcher. Only FromTheDispatcherToTheLaidHand goes
    // through MsgDecode.
    void deal(const Deal& d) { deal(d.frame()); }
    void deal(const Frame& f) { table::DecodeDeal(c, f); }
    table::MainForm& f() { return c.MainForm(); }
    // The message ids the fake lobby received, in the order they were posted.
    std::vector<int> posted() const {
        std::vector<int> out;
        for (const auto& m : tc.lobby.posted) out.push_back(m.msg);
        return out;
    }
    // The frames queued for sending, in order.
    std::vector<Frame> queued() const {
        std::vector<Frame> out;
        const auto& p = c.protocol;
        // Send frames are 272 bytes each, taken from the read index to the write index. A partial
        // frame at the end is not returned.
        for (std::int32_t at = p.ring.g_SendRead; at + 272 <= p.ring.g_SendWrite; at += 272) {
            Frame fr;
            std::copy_n(p.SendRing.begin() + at, fr.size(), fr.begin());
            out.push_back(fr);
        }
        return out;
    }

    TestClient tc;
    app::Client& c = tc.client;
};

// The caption is the trump rank, then the two levels in brackets. Values 11 to 14 show as J, Q, K
// and A, so rank 11 with levels 5 and 14 gives "J(5:A)". g_ZhuPaiMian keeps the raw rank number.
TEST_F(DealCommand, CaptionOfTheTrumpRankAndTheLevels) {
    struct Row {
        int rank, first, second;
        const char* caption;
    } rows[] = {{11, 5, 14, "J(5:A)"}, {2, 10, 10, "2(10:10)"}, {13, 12, 3, "K(Q:3)"}};
    for (const Row& r : rows) {
        Deal d;
        d.rank = r.rank;
        d.first = r.first;
        d.second = r.second;
        deal(d);
        EXPECT_EQ(f().lblMingXi[0].Caption.get(), r.caption);
        EXPECT_EQ(c.cards.g_ZhuPaiMian, r.rank);
    }
}

TEST_F(DealCommand, KeepsTheHandsParameters) {
    // Every flag and timer below is set to the opposite of what a deal must leave, so each
    // expectation proves the deal wrote it.
    c.table.g_DealsSinceSeated = 1;
    c.table.g_HandCount = 4;
    c.table.g_bNotYetLevel = true;
    c.table.g_bShuffleAni = true;
    c.result.g_bResultShowing = true;
    c.cards.g_bKittyGiven = true;
    c.cards.g_bMyTurnCanPlay = true;
    c.cards.countdown.g_bReadyCountdown = true;
    c.cards.countdown.g_ReadyTicks = 9;
    c.cards.countdown.g_bTurnCountdown = true;
    c.cards.countdown.g_bGameClock = true;
    c.cards.countdown.g_ClockTicks = 40;
    f().TimerKeepAlive.setEnabled(true);
    for (int i = 0; i <= 3; ++i) f().OK[i].Visible = true;
    f().Sysmsg[0].AddItem("请点击【继续】按钮继续游戏！");
    Deal d;
    d.countdown = 15;
    deal(d);
    auto& t = c.table;
    auto& p = c.protocol;
    EXPECT_TRUE(f().Sysmsg[0].items().empty()) << "the prompt of the last result goes";
    EXPECT_TRUE(t.g_bInHand);
    EXPECT_TRUE(c.cards.g_bDealing);
    EXPECT_FALSE(t.g_bNotYetLevel);
    // Both counters go up by one per deal: 1 becomes 2 and 4 becomes 5.
    EXPECT_EQ(t.g_DealsSinceSeated, 2);
    EXPECT_FALSE(c.cards.g_bKittyGiven);
    EXPECT_FALSE(c.cards.g_bMyTurnCanPlay);
    EXPECT_EQ(t.g_LevelState, 2);
    EXPECT_EQ(t.g_LevelTarget, 9);
    EXPECT_FALSE(c.result.g_bResultShowing);
    EXPECT_EQ(p.login.g_HandState, 1);
    EXPECT_FALSE(t.g_bShuffleAni);
    EXPECT_EQ(t.g_HandCount, 5);
    EXPECT_TRUE(p.login.g_bTimeLimit);
    EXPECT_FALSE(c.cards.countdown.g_bGameClock);
    EXPECT_EQ(c.cards.countdown.g_ClockTicks, 0);
    EXPECT_FALSE(f().TimerKeepAlive.Enabled());
    EXPECT_FALSE(c.cards.countdown.g_bReadyCountdown);
    EXPECT_EQ(c.cards.countdown.g_ReadyTicks, 0);
    EXPECT_FALSE(c.cards.countdown.g_bTurnCountdown);
    EXPECT_EQ(t.AnNiuState[2], 1);
    for (int i = 0; i <= 3; ++i) EXPECT_FALSE(f().OK[i].Visible) << i;
    EXPECT_EQ(c.cards.g_BankerSeat, 8);
    EXPECT_TRUE(c.cards.g_bClickJiaoZhu);
    EXPECT_TRUE(c.cards.countdown.g_bDeclareCountdown);
    EXPECT_TRUE(t.g_bPlaying);
    EXPECT_TRUE(t.g_bLastTrickReady);
    EXPECT_EQ(t.g_WealthOdds, "0");
    EXPECT_EQ(c.cards.g_DeclareCount, 0);
    // The table's panels for the hand.
    for (int i = 3; i <= 4; ++i) {
        EXPECT_TRUE(f().Operation[i].Visible) << i;
        EXPECT_TRUE(f().Operation[i].Enabled) << i;
    }
    EXPECT_FALSE(f().imgKanDiPai.Visible);
    EXPECT_FALSE(f().imgKanDiPai.Enabled);
    EXPECT_TRUE(f().Img_MingxiKuang.Visible);
    for (int i = 0; i <= 3; ++i) EXPECT_TRUE(f().lblMingXi[i].Visible) << i;
    // The declaring countdown's display.
    EXPECT_EQ(c.cards.countdown.g_CountSeconds, 15);
    EXPECT_TRUE(f().Time_Img.Visible);
    EXPECT_DOUBLE_EQ(f().Time_Img.Left, 800);
    EXPECT_DOUBLE_EQ(f().Time_Img.Top, 550);
    EXPECT_DOUBLE_EQ(f().Number.Left, 848);
    EXPECT_DOUBLE_EQ(f().Number.Top, 555);
    EXPECT_EQ(f().Number.Caption.get(), "15");
    // The number starts green.
    EXPECT_EQ(f().Number.ForeColor.get(), ui::rgb(0, 255, 0));
    EXPECT_TRUE(f().Number.Visible);
    // The cards are stored, the animation armed.
    EXPECT_EQ(c.cards.custom[0].sum, 25);
    EXPECT_TRUE(f().tmrJiePai.Enabled());
}

// Only the continue prompt of the last result is removed from the message list. Any other line is
// kept.
TEST_F(DealCommand, AnotherLineInThePromptsPlaceStays) {
    f().Sysmsg[0].AddItem("玩家甲退出了游戏 9:5:7");
    deal(Deal{});
    EXPECT_EQ(f().Sysmsg[0].items(), std::vector<std::string>{"玩家甲退出了游戏 9:5:7"});
}

// With the boss key on, the declaring countdown is 10 seconds whatever the frame asks; here the
// frame asks 30.
TEST_F(DealCommand, TheBossKeyGivesTenSeconds) {
    c.table.g_bBossKey = true;
    Deal d;
    d.countdown = 30;
    deal(d);
    EXPECT_EQ(c.cards.countdown.g_CountSeconds, 10);
    EXPECT_EQ(f().Number.Caption.get(), "10");
}

// Bytes 268 to 271 lie past the card area, which ends before byte 148. Read low byte first, 44 33
// 22 F1 gives 0xF1223344.
TEST_F(DealCommand, TheRoomKeyIsReadLowByteFirst) {
    Frame fr = Deal{}.frame();
    fr[268] = 0x44;
    fr[269] = 0x33;
    fr[270] = 0x22;
    fr[271] = 0xF1;
    deal(fr);
    EXPECT_EQ(c.protocol.link.g_RoomKey, 0xF1223344u);
}

// A hand of 24 cards counts as partial. It stores the cards but keeps the points, the kitty phase,
// the kitty images and the captions from before. Only the full 25 resets them.
TEST_F(DealCommand, OnlyAFullHandResetsTheTable) {
    auto dirty = [this] {
        c.cards.g_PointTotal = 30;
        c.cards.g_bKittyPhase = true;
        f().imgDiPai[3].Visible = true;
        f().lblMingXi[2].Caption = "左家";
    };
    // The props display reset asks the plug-in for its next show.
    auto shownAgain = [this] {
        // Counts the InitShowNext calls recorded so far, so each check compares with the running
        // total.
        const auto& calls = tc.plugInCalls();
        return std::count(calls.begin(), calls.end(), "InitShowNext true");
    };
    tc.loadPlugIn();
    dirty();
    Deal partial;
    partial.count = 24;
    deal(partial);
    EXPECT_EQ(c.cards.g_PointTotal, 30);
    EXPECT_TRUE(c.cards.g_bKittyPhase);
    EXPECT_TRUE(f().imgDiPai[3].Visible);
    EXPECT_EQ(f().lblMingXi[2].Caption.get(), "左家");
    EXPECT_EQ(c.cards.custom[0].sum, 24);
    EXPECT_EQ(shownAgain(), 0);

    deal(Deal{});
    EXPECT_EQ(c.cards.g_PointTotal, 0);
    EXPECT_FALSE(c.cards.g_bKittyPhase);
    EXPECT_FALSE(f().imgDiPai[3].Visible);
    EXPECT_EQ(f().lblMingXi[2].Caption.get(), "");
    EXPECT_EQ(shownAgain(), 1);

    // Without the plug-in the props display is left alone.
    c.economy.g_PropState = 0;
    deal(Deal{});
    EXPECT_EQ(shownAgain(), 1);
}

// A count of 34 rejects the whole frame. The hand count, points, dealing flag, lobby post, stored
// cards and animation all stay as they were.
TEST_F(DealCommand, MoreCardsThanAHandHoldsIsDropped) {
    c.table.g_HandCount = 3;
    c.cards.g_PointTotal = 30;
    Frame fr = Deal{}.frame();
    fr[8] = 34;
    deal(fr);
    EXPECT_EQ(c.table.g_HandCount, 3);
    EXPECT_EQ(c.cards.g_PointTotal, 30);
    EXPECT_FALSE(c.cards.g_bDealing);
    EXPECT_TRUE(posted().empty());
    EXPECT_EQ(c.cards.custom[0].sum, 0);
    EXPECT_FALSE(f().tmrJiePai.Enabled());
    // 33 cards is the most a hand holds, and is taken.
    fr[8] = 33;
    // Only 25 cards are encoded, yet a count of 33 is stored as 33, so the count byte decides how
    // many cards are kept.
    deal(fr);
    EXPECT_EQ(c.cards.custom[0].sum, 33);
}

TEST_F(DealCommand, TheDealText) {
    // Writes the given bytes from byte 235 over a default frame and returns the decoded text.
    auto textOf = [this](std::vector<std::uint8_t> bytes) {
        Frame fr = Deal{}.frame();
        std::copy(bytes.begin(), bytes.end(), fr.begin() + 235);
        deal(fr);
        return c.table.g_DealText;
    };
    // A zero first byte ends the text at once, so the bytes after it are not read.
    EXPECT_EQ(textOf({0, 'a', 'b'}), "");
    const std::string gbk = platform::toGbk("第3局");
    EXPECT_EQ(textOf(std::vector<std::uint8_t>(gbk.begin(), gbk.end())), "第3局");
    // 21 single-byte characters fill the field without an end and are all kept.
    std::string full = "abcdefghijklmnopqrstu";
    EXPECT_EQ(textOf(std::vector<std::uint8_t>(full.begin(), full.end())), full);
    // A double-byte character whose lead byte is the field's last takes its trail after it.
    std::string tail = std::string(20, 'x') + platform::toGbk("局");
    EXPECT_EQ(textOf(std::vector<std::uint8_t>(tail.begin(), tail.end())),
              std::string(20, 'x') + "局");
}

TEST_F(DealCommand, HeldPluginFramesAreReleased) {
    // Byte 3 is a held frame's command byte. A non-zero byte 3 means the frame is still waiting to
    // be sent.
    auto& held = c.protocol.held;
    held.HeldMsg1[3] = 45;
    held.HeldMsg1[8] = 0x04;
    held.HeldMsg1[9] = 0x08;
    held.HeldMsg2[3] = 45;
    held.HeldMsg2[9] = 0x33;
    held.g_bHold1 = false;
    held.g_bHold2 = true;  // the pump never caught a frame of this kind
    c.protocol.link.EchoBytes = {0x12, 0x34};
    // Only the frame whose hold is off is queued. The held one has its hold lifted but is not sent
    // yet.
    deal(Deal{});
    const auto sent = queued();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0][3], 45);
    EXPECT_EQ(sent[0][8], 0x04);
    EXPECT_EQ(sent[0][9], 0x08);
    // Bytes 260 and 261 of the sent frame carry the link's echo bytes, not the held frame's own.
    EXPECT_EQ(sent[0][260], 0x12);
    EXPECT_EQ(sent[0][261], 0x34);
    // Sending the first frame zeroes its command byte, which is how the next deal knows not to
    // queue it again.
    EXPECT_EQ(held.HeldMsg1[3], 0);
    EXPECT_EQ(held.HeldMsg2[3], 45);
    EXPECT_FALSE(held.g_bHold1);
    EXPECT_FALSE(held.g_bHold2);
    // A frame already released is not sent twice.
    deal(Deal{});
    // The second deal adds exactly one frame, making two in all.
    EXPECT_EQ(queued().size(), 2u);
    EXPECT_EQ(queued()[1][3], 45);  // the second held frame, now that its hold is off
    EXPECT_EQ(queued()[1][9], 0x33);
}

// The banker byte gives the seat flag, where the mark is placed, and the banker's name in the
// second caption. Seat flag 4 is the own seat, set in the fixture.
TEST_F(DealCommand, TheBankerMark) {
    struct Row {
        int banker;
        int flag;
        double left, top;
        const char* name;
    } rows[] = {
        {4, 4, 3, 557, "我"},     {8, 8, 40, 328, "左家"}, {1, 1, 472, 104, "对家"},
        {2, 2, 936, 328, "右家"}, {0x14, 4, 3, 557, "我"},
    };
    for (const Row& r : rows) {
        Deal d;
        d.banker = r.banker;
        deal(d);
        EXPECT_EQ(c.cards.g_BankerSeat, r.flag) << r.banker;
        EXPECT_TRUE(f().ImageZhuangJia.Visible) << r.banker;
        EXPECT_DOUBLE_EQ(f().ImageZhuangJia.Left, r.left) << r.banker;
        EXPECT_DOUBLE_EQ(f().ImageZhuangJia.Top, r.top) << r.banker;
        EXPECT_EQ(f().lblMingXi[1].Caption.get(), r.name) << r.banker;
    }
    // No banker yet: the mark and the caption stay as the reset left them.
    Deal none;
    none.banker = 0;
    deal(none);
    EXPECT_EQ(c.cards.g_BankerSeat, 0);
    EXPECT_FALSE(f().ImageZhuangJia.Visible);
    EXPECT_EQ(f().lblMingXi[1].Caption.get(), "");
}

// A deal posts WM_HALL_DEAL to the window whose caption is kHall and records that the window was
// found.
TEST_F(DealCommand, TheLobbyIsToldAHandStarted) {
    deal(Deal{});
    EXPECT_EQ(posted(), std::vector<int>{protocol::WM_HALL_DEAL});
    EXPECT_EQ(tc.lobby.posted[0].caption, kHall);
    EXPECT_TRUE(c.protocol.link.g_hLobbyWnd);
    // With no matching window, nothing more is posted and the handle is cleared on this deal.
    tc.lobby.windows.clear();
    deal(Deal{});
    EXPECT_EQ(posted().size(), 1u);
    EXPECT_FALSE(c.protocol.link.g_hLobbyWnd);
    EXPECT_TRUE(c.cards.g_bDealing);  // the deal goes on without a lobby window
}

// A deal restores a minimised window. It unloads the exit confirmation only if it is showing.
TEST_F(DealCommand, TheWindowComesBackAndTheExitConfirmationCloses) {
    f().setWindowState(ui::WindowState::Minimized);
    c.frmExit().Visible = true;
    deal(Deal{});
    EXPECT_EQ(f().windowState.get(), ui::WindowState::Normal);
    EXPECT_FALSE(c.frmExit.loaded());
    // A hidden confirmation is left loaded.
    c.frmExit().Visible = false;
    deal(Deal{});
    EXPECT_TRUE(c.frmExit.loaded());
}

// A non-zero wealth rate shows the wealth image and label and copies the rate into the odds text.
// A rate of 0 hides both and sets the odds to "0".
TEST_F(DealCommand, TheWealthMultiplier) {
    c.table.g_WealthRate = 3;
    f().lbwealth.Caption = "3";
    deal(Deal{});
    EXPECT_TRUE(f().Imgwealth.Visible);
    EXPECT_TRUE(f().lbwealth.Visible);
    EXPECT_EQ(c.table.g_WealthOdds, "3");
    c.table.g_WealthRate = 0;
    deal(Deal{});
    EXPECT_FALSE(f().Imgwealth.Visible);
    EXPECT_FALSE(f().lbwealth.Visible);
    EXPECT_EQ(c.table.g_WealthOdds, "0");
}

// Through the dispatcher: the deal, then the animation lays the sorted hand and offers the
// declarations it allows.
TEST_F(DealCommand, FromTheDispatcherToTheLaidHand) {
    Deal d;
    d.rank = 9;
    // Goes through MsgDecode, so the dispatcher must route command 1 to the deal.
    protocol::MsgDecode(c, d.frame());
    const auto t0 = tc.rt.nowMs();
    bool shownEarly = false;
    // At 540 ms after the deal, the first card image must still be hidden. The laying of the hand
    // only finishes later within the 6000 ms run.
    tc.rt.at(t0 + 540, [&] { shownEarly = f().cardImage0[0].Visible; });
    tc.rt.advance(6000);
    EXPECT_FALSE(shownEarly);
    EXPECT_FALSE(c.cards.g_bDealing);
    std::vector<rules::CardValue> hand;
    for (int i = 0; i < 25; ++i) {
        // Each laid card's ind names its image slot, and every one of the 25 must be visible.
        hand.push_back(c.cards.custom[0].card[i].value);
        EXPECT_TRUE(f().cardImage0[c.cards.custom[0].card[i].ind].Visible) << i;
    }
    // The laid order equals sortbyhs on the dealt cards with trump rank 9, so the laying sorts the
    // hand.
    EXPECT_EQ(hand, rules::sortbyhs(rules::Trump{9, 0}, cardsOf(kHand)));
    // The one nine of hearts offers hearts; the pass button stays hidden after a deal.
    EXPECT_TRUE(f().jiaozhu[1].Enabled);
    EXPECT_EQ(c.cards.JiaoZhuState[1], 1);
    EXPECT_EQ(f().jiaozhu[1].pictureNumber(), 907);
    EXPECT_FALSE(f().jiaozhu[5].Visible);
}

}  // namespace
}  // namespace tabletest
