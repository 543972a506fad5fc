/*
 * Feeds server frames to the table's decoder and checks the effects on seats, labels, timers, the
 * notice window and the frames sent back. Departures (21), kick-outs (22), ready marks (23) and
 * continue-or-leave (16) are covered in turn. Each test sets up state through the seat fixture,
 * calls decode, or decodeEnds for frames that end the program, and then reads the form, the client
 * state, the recorded plug-in calls and the fake clock. Callbacks queued with tc.rt.after run
 * while decode waits, so a test can see a notice before the code moves on.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gbk.h"
#include "protocol/leave.h"
#include "seat_fixture.h"
#include "table/seat_rules.h"

namespace {

using namespace seattest;

// Adds a three-player seating, the own seat and a check that exactly one frame went out.
class Leaving : public SeatTest {
  protected:
    // Cid at seat 1, Ann at seat 2, Ben at seat 3, before any hand.
    void seatOthers() {
        // Frame seat numbers differ from the table seats the assertions index: frame seat 1 shows
        // as seat 2 and frame seat 8 as seat 1.
        decode(SeatFrame({.seat = 1, .account = "ann", .name = "Ann"}));
        decode(SeatFrame({.seat = 2, .account = "ben", .name = "Ben"}));
        decode(SeatFrame({.seat = 8, .account = "cid", .name = "Cid"}));
    }
    void seatOwn() { decode(SeatFrame({.seat = 4, .account = "Li", .name = "Li"})); }
    bool onlyTheLeaveFrameWasSent(const Frame& expected) {
        const auto frames = sentFrames();
        // True only when a single frame was sent and linktest::SameFrame accepts it against the
        // expected one.
        return frames.size() == 1 && linktest::SameFrame(frames[0], expected);
    }
};

// --- Player left (21) ---

TEST_F(Leaving, TheOwnAccountEndsTheProgramAtOnce) {
    seatOthers();
    // With byte 8 at 1 the name's first byte arrives raised by one, so this frame also names "Li".
    const Frame raised = MakeFrame(21, {{8, 1}, {16, 'L' + 1}, {17, 'i'}});
    for (const Frame& f : {LeftFrame("Li"), raised}) {
        tc.lobby.posted.clear();
        EXPECT_FALSE(decodeEnds(f).empty());
        EXPECT_TRUE(restoredHall()) << "the lobby comes back first";
        EXPECT_TRUE(tc.msgbox.shown.empty());
        EXPECT_EQ(c.cards.custom[1].name, "cid") << "no seat is touched";
        EXPECT_EQ(c.MainForm().Nid[2].Caption, "[VIP] Ann");
    }
    // With no lobby window known, the program still ends but posts nothing.
    tc.lobby.windows.clear();
    tc.lobby.posted.clear();
    EXPECT_FALSE(decodeEnds(LeftFrame("Li")).empty());
    EXPECT_TRUE(tc.lobby.posted.empty()) << "without a lobby window the program just ends";
}

TEST_F(Leaving, ADepartedPlayersSeatIsEmptied) {
    seatOthers();
    tc.loadPlugIn();
    calls().clear();
    auto& f = c.MainForm();
    f.OK[2].Visible = true;
    f.lbl_score[2].Caption = "12";
    f.Sysmsg[1].AddItem("older line");
    // The fake clock then reads 12:05:07, which the line shows without zero padding.
    tc.rt.advance(5 * 60'000 + 7'000);  // 12:05:07
    decode(LeftFrame("ann"));
    EXPECT_TRUE(c.cards.custom[2].name.empty());
    // Both counts drop from three to two.
    EXPECT_EQ(c.table.g_SeatedCount, 2);
    EXPECT_EQ(c.table.g_SeatInfoCount, 2);
    EXPECT_FALSE(f.OK[2].Visible);
    EXPECT_TRUE(f.Nid[2].Caption->empty());
    EXPECT_TRUE(f.Cash[2].Caption->empty());
    EXPECT_TRUE(f.lbl_score[2].Caption->empty());
    EXPECT_EQ(f.Tou[2].pictureNumber(), -1);
    EXPECT_EQ(sysLine(), std::vector<std::string>{"Ann退出了游戏 12:5:7"});
    // The older line in Sysmsg(1) is gone after the departure.
    EXPECT_EQ(f.Sysmsg[1].ListCount(), 0);
    // Detail keeps uid and nameTag but loses username and coin.
    const auto& d = c.foundations.Detail[2];
    EXPECT_TRUE(d.username.empty());
    EXPECT_EQ(d.coin, 0);
    EXPECT_EQ(d.uid, "ann") << "the account stays";
    EXPECT_EQ(d.nameTag, "VIP") << "the tag stays";
    // The plug-in loaded above gets exactly one ClearUser, for the emptied seat.
    EXPECT_EQ(calls(), std::vector<std::string>{"ClearUser 2"});
    EXPECT_TRUE(f.TimerKeepAlive.Enabled());
    EXPECT_EQ(c.cards.custom[1].name, "cid") << "the others stay";
}

TEST_F(Leaving, AnAntiCheatNameStartingWithZeroMatchesNoSeat) {
    seatOthers();
    p.login.g_bTimeLimit = true;
    // "ann" raised would start with 'a' + 1; a first byte of 0 names nobody.
    decode(MakeFrame(21, {{8, 1}, {16, 0}, {17, 'n'}, {18, 'n'}}));
    EXPECT_EQ(c.cards.custom[2].name, "ann");
    EXPECT_EQ(c.table.g_SeatedCount, 3);
    EXPECT_TRUE(tc.client.cards.countdown.g_bReadyCountdown) << "the other steps still run";
    EXPECT_TRUE(c.MainForm().TimerKeepAlive.Enabled());
    decode(MakeFrame(21, {{8, 1}, {16, 'a' + 1}, {17, 'n'}, {18, 'n'}}));
    EXPECT_TRUE(c.cards.custom[2].name.empty()) << "the raised first byte is lowered";
}

TEST_F(Leaving, TheReadyCountdownRestartsOnTheFirstDepartureAfterADeal) {
    struct Row {
        std::uint8_t byte11;
        bool boss;
        int seconds;
    };
    // Byte 11 of 1 gives 10 seconds, 0 or 2 give 15, and the boss key gives 1 whatever byte 11
    // holds.
    for (const Row row : {Row{1, false, 10}, Row{0, false, 15}, Row{2, false, 15}, Row{1, true, 1},
                          Row{0, true, 1}}) {
        auto& f = c.MainForm();
        p.login.g_bTimeLimit = true;
        // Each row resets the countdown and sets the playing, ready and time-limit flags that the
        // departure clears.
        tc.client.cards.countdown = {};
        c.table.g_bBossKey = row.boss;
        c.table.g_bPlaying = c.table.g_bReady = true;
        c.table.AnNiuState[2] = 1;
        // Green here, so that a ForeColor of 0 after the frame shows the reset to black.
        f.Number.ForeColor = ui::rgb(0, 255, 0);
        f.Number.Visible = f.Time_Img.Visible = false;
        f.lbwealth.Visible = true;
        decode(LeftFrame("nobody", row.byte11));
        EXPECT_TRUE(tc.client.cards.countdown.g_bReadyCountdown);
        EXPECT_EQ(c.cards.countdown.g_CountSeconds, row.seconds) << int(row.byte11) << row.boss;
        EXPECT_EQ(f.Number.Caption, std::to_string(row.seconds));
        EXPECT_EQ(f.Number.ForeColor, 0u) << "black";
        EXPECT_TRUE(f.Number.Visible && f.Time_Img.Visible);
        EXPECT_FALSE(f.lbwealth.Visible);
        EXPECT_FALSE(p.login.g_bTimeLimit);
        EXPECT_EQ(c.table.AnNiuState[2], 0);
        EXPECT_FALSE(c.table.g_bPlaying || c.table.g_bReady);

        // A second departure before the next deal restarts nothing.
        tc.client.cards.countdown.g_bReadyCountdown = false;
        c.table.AnNiuState[2] = 1;
        decode(LeftFrame("nobody", row.byte11));
        EXPECT_FALSE(tc.client.cards.countdown.g_bReadyCountdown);
        EXPECT_EQ(c.table.AnNiuState[2], 1);
    }
}

TEST_F(Leaving, TheWealthLabelFollowsTheRemainingSeats) {
    decode(SeatFrame({.seat = 1, .account = "ann", .wealth = 30}));
    decode(SeatFrame({.seat = 2, .account = "ben", .wealth = 120}));
    decode(LeftFrame("ann"));
    auto& f = c.MainForm();
    // Ann's rate is cleared, and the label shows Ben's 120.
    EXPECT_EQ(c.table.WealthRate[2], 0);
    EXPECT_EQ(f.lbwealth.Caption, "120");
    EXPECT_EQ(f.lbwealth.Font.Size, 13);
    EXPECT_TRUE(f.lbwealth.Visible && f.Imgwealth.Visible);
    // With g_WealthRate at 0, Ben's departure leaves nothing to show.
    c.table.g_WealthRate = 0;
    decode(LeftFrame("ben"));
    EXPECT_FALSE(f.lbwealth.Visible || f.Imgwealth.Visible);
}

TEST_F(Leaving, ASpectatorsWatchEndsWhenAPlayerLeaves) {
    c.table.g_bSpectator = true;
    p.login.g_bTimeLimit = true;
    // A spectator's watch ends on any departure, even one naming an unknown account.
    EXPECT_FALSE(decodeEnds(LeftFrame("nobody")).empty());
    ASSERT_EQ(tc.msgbox.shown.size(), 1u);
    EXPECT_EQ(tc.msgbox.shown[0].text, "有用户退出，旁观结束！");
    EXPECT_EQ(tc.msgbox.shown[0].title, "Ravolt");
    EXPECT_FALSE(tc.client.cards.countdown.g_bReadyCountdown) << "no countdown for a spectator";
}

// --- Kick-out (22) ---

TEST_F(Leaving, KickOutTextRunsToByte215OrItsTrailAt216) {
    struct Row {
        const char* name;
        std::vector<std::uint8_t> bytes;  // from byte 16
        std::string expected;
    };
    // The notice text in GBK is placed raw in the frame and must come back as the same text.
    const std::string gbk = platform::toGbk("您已被请出房间");
    // 200 bytes fill bytes 16 to 215; the 'y' at 216 falls outside the text.
    std::vector<std::uint8_t> full(200, 'x');
    full.push_back('y');  // byte 216
    // Byte 215 begins a two-byte GBK character here, so its trail at 216 is read as well.
    std::vector<std::uint8_t> lead(199, 'x');
    lead.push_back(0xD5);  // byte 215 leads
    lead.push_back(0xC5);  // byte 216 trails
    const Row rows[] = {
        {"plain", {'a', 'b', 0, 'c'}, "ab"},
        {"GBK", std::vector<std::uint8_t>(gbk.begin(), gbk.end()), "您已被请出房间"},
        {"200 bytes without a zero", full, std::string(200, 'x')},
        {"a final lead byte takes byte 216", lead, std::string(199, 'x') + "张"},
        {"empty", {}, ""},
    };
    for (const Row& row : rows) {
        Frame f = MakeFrame(22);
        std::copy(row.bytes.begin(), row.bytes.end(), f.begin() + 16);
        std::string shown = "(not shown)";
        // The caption is read 100 ms into decode, while the notice is still up.
        tc.rt.after(100, [&] { shown = c.frmOtherExit->Label1.Caption; });
        decode(f);
        EXPECT_EQ(shown, row.expected) << row.name;
    }
}

TEST_F(Leaving, KickOutShowsItsNoticeForFiveSecondsThenLeavesTheTable) {
    seatOthers();
    auto& f = c.MainForm();
    // The fixture's table starts minimised, so it is set to Normal for the notice to show.
    f.setWindowState(ui::WindowState::Normal);
    c.table.g_bReady = true;
    c.table.g_DealsSinceSeated = 3;
    c.table.g_LevelState = 2;
    tc.loadPlugIn();
    calls().clear();
    const std::int64_t start = tc.rt.nowMs();
    bool upAt4990 = false, tableStillThere = false;
    // At 4990 ms the notice must be up, on top, centred across the table's width, and the table
    // not yet left.
    tc.rt.after(4'990, [&] {
        auto* notice = c.frmOtherExit.ifLoaded();
        upAt4990 = notice && notice->Visible && notice->TopMost &&
                   notice->Label1.Caption.get() == "bye" &&
                   notice->Left == (f.Width - notice->Width) / 2 + f.Left;
        tableStillThere = c.cards.custom[1].name == "cid" &&
                          f.windowState == ui::WindowState::Normal && c.Hero->Visible;
    });
    decode(MakeFrame(22, {{16, 'b'}, {17, 'y'}, {18, 'e'}}));
    EXPECT_TRUE(upAt4990);
    EXPECT_TRUE(tableStillThere);
    // The notice holds decode for at least 5000 ms and less than 5100.
    EXPECT_GE(tc.rt.nowMs() - start, 5'000);
    EXPECT_LT(tc.rt.nowMs() - start, 5'100);
    // InitExit 0 is the first plug-in call once the notice time is over.
    EXPECT_EQ(calls().front(), "InitExit 0");
    EXPECT_EQ(c.table.g_DealsSinceSeated, 0);
    EXPECT_EQ(c.table.g_LevelState, 0);
    EXPECT_FALSE(c.table.g_bReady);
    EXPECT_TRUE(restoredHall());
    EXPECT_EQ(f.windowState, ui::WindowState::Minimized);
    EXPECT_FALSE(c.frmOtherExit.loaded()) << "leaving the table closes the notice";
    EXPECT_EQ(p.link.leaveCount, 1u);
    EXPECT_TRUE(c.cards.custom[1].name.empty());
}

TEST_F(Leaving, KickOutUnderTheBossKeyLeavesTheHeroListHidden) {
    c.table.g_bBossKey = true;
    // With both prop states at 1, the kick-out sets g_bPropExitPending.
    c.economy.g_PropResultState = 1;
    c.economy.g_PropState = 1;
    bool noticeUp = false, heroHidden = false, exitPending = false;
    tc.rt.after(100, [&] {
        noticeUp = c.frmOtherExit->Visible;
        // A Hero list that was never loaded counts as hidden.
        heroHidden = !c.Hero.loaded() || !c.Hero->Visible;
        exitPending = c.economy.g_bPropExitPending;
    });
    decode(MakeFrame(22));
    EXPECT_TRUE(noticeUp);
    EXPECT_TRUE(heroHidden);
    EXPECT_TRUE(exitPending) << "the result display is to shut the plug-in down";
}

// --- Player ready (23) ---

TEST_F(Leaving, ReadyMarks) {
    seatOthers();
    seatOwn();
    auto& ok = c.MainForm().OK;
    // All marks start hidden, so the effect of each decode is seen alone.
    ok.forEach([](int, ui::Image& mark) { mark.Visible = false; });
    decode(ReadyFrame("Li"));
    EXPECT_TRUE(ok[0].Visible) << "the own account";
    // The second argument sets byte 15; ReadyFrame without it shows a mark, as the first call
    // proves.
    decode(ReadyFrame("ann", 0));
    EXPECT_FALSE(ok[2].Visible) << "byte 15 other than 1 shows no mark";
    // Blanking Nid(3) makes Ben's seat count as a seat whose name is not shown.
    c.MainForm().Nid[3].Caption = "";
    decode(ReadyFrame("ben"));
    EXPECT_FALSE(ok[3].Visible) << "no mark on a seat whose name is not shown";
    decode(ReadyFrame("nobody"));
    EXPECT_TRUE(ok[0].Visible) << "no mark is ever hidden";
}

TEST_F(Leaving, ThreeReadyOthersClearTheTableBeforeTheFirstHandOnly) {
    seatOthers();
    auto& ok = c.MainForm().OK;
    for (int i = 1; i <= 3; ++i) ok[i].Visible = true;
    // With g_HandState at 1 there is no reset, even with all three others marked ready.
    p.login.g_HandState = 1;
    c.table.g_bReady = false;
    decode(ReadyFrame("ann"));
    EXPECT_FALSE(c.table.g_bReady);
    p.login.g_HandState = 0;
    c.cards.g_zhuhuase = 4;
    // With g_HandState at 0 and all three marks up, any ready frame resets the table, even one
    // naming nobody with byte 15 at 0.
    decode(ReadyFrame("nobody", 0));
    EXPECT_TRUE(c.table.g_bReady);
    EXPECT_EQ(c.cards.g_zhuhuase, 0);
    EXPECT_TRUE(ok[1].Visible) << "the reset leaves the marks";
}

// --- Continue or leave (16) ---

TEST_F(Leaving, ShortOfCoinsNoticeTextsByByte11) {
    // Byte 11 values and the notice text each one selects; byte 6 is 4 and byte 15 is 3 in every
    // frame.
    const std::pair<std::uint8_t, const char*> rows[] = {
        {4, table::kChangeRoomText},
        {0x0F, table::kChangeRoomText},
        {0, table::kTakeAllowanceText},
        {0x0B, table::kTakeAllowanceText},
    };
    for (auto [byte11, text] : rows) {
        decode(MakeFrame(16, {{6, 4}, {11, byte11}, {15, 3}}));
        EXPECT_EQ(c.frmOtherExit->Label1.Caption, text) << int(byte11);
    }
}

TEST_F(Leaving, TheOwnSeatShortOfCoinsSendsTheExactLeaveFrame) {
    seatOthers();
    seatOwn();
    // Connected, so the leave frame can go out; the expected frame sets only byte 6 to 4 and byte
    // 14 to 1.
    tc.socket.state = platform::SocketState::Connected;
    p.link.EchoBytes = {7, 9};
    tc.loadPlugIn();
    p.pump.Disconnect_Flag = true;
    auto& f = c.MainForm();
    f.setWindowState(ui::WindowState::Normal);
    f.TimerKeepAlive.setEnabled(true);
    calls().clear();
    const std::int64_t start = tc.rt.nowMs();
    // Byte 6 of 0x0C points to the own seat here, where the other-seat test uses 1.
    decode(MakeFrame(16, {{6, 0x0C}, {11, 4}, {15, 5}, {260, 1}, {261, 2}}));
    EXPECT_TRUE(onlyTheLeaveFrameWasSent(MakeFrame(16, {{6, 4}, {14, 1}})));
    EXPECT_GE(tc.rt.nowMs() - start, 400) << "the leave frame's pause";
    auto& notice = c.frmOtherExit();
    EXPECT_TRUE(notice.Visible && notice.TopMost);
    // The notice is centred down the table's height.
    EXPECT_EQ(notice.Top, (f.Height - notice.Height) / 2 + f.Top);
    for (std::size_t i = 1; i <= 3; ++i) EXPECT_TRUE(c.cards.custom[i].name.empty()) << i;
    EXPECT_TRUE(c.Hero->ID[1].Caption->empty());
    EXPECT_TRUE(c.Score->ID[2].Caption->empty());
    // The seats are emptied, but g_SeatedCount keeps its 4.
    EXPECT_EQ(c.table.g_SeatedCount, 4) << "the counts stay";
    EXPECT_EQ(sysLine(), std::vector<std::string>{"玩家金币不够，退出游戏！"})
        << "the seat after the own one was emptied already";
    EXPECT_TRUE(c.economy.g_bJadeTimer);
    // The jade timer starts at the moment decode began, as read from the fake clock.
    EXPECT_EQ(c.economy.g_JadeTaskTime, start);
    EXPECT_FALSE(f.TimerKeepAlive.Enabled());
    EXPECT_FALSE(p.pump.Disconnect_Flag);
    EXPECT_FALSE(c.table.g_bReady || c.table.g_bPlaying);
    // ClearUser for seats 1 to 3 in order, then InitExit 0.
    EXPECT_EQ(calls(), (std::vector<std::string>{"ClearUser 1", "ClearUser 2", "ClearUser 3",
                                                 "InitExit 0"}));
    EXPECT_TRUE(c.foundations.Detail[1].voice.empty());
}

TEST_F(Leaving, TheOwnSeatShortOfCoinsAfterTheServerClosedIsNoLostConnection) {
    login();
    seatOthers();
    seatOwn();
    // With the socket closed and g_bCanReconnect set, decoding must clear the flag so that the
    // closed socket is not taken as a lost connection.
    tc.socket.state = platform::SocketState::Closed;
    ASSERT_TRUE(p.link.g_bCanReconnect);
    p.pump.Disconnect_Flag = true;
    tc.socket.sent.clear();
    const std::int64_t start = tc.rt.nowMs();
    decode(MakeFrame(16, {{6, 0x0C}, {11, 4}, {15, 5}}));
    EXPECT_TRUE(sentFrames().empty()) << "no socket to send the leave frame on";
    EXPECT_GE(tc.rt.nowMs() - start, 400) << "the leave's pause all the same";
    EXPECT_FALSE(p.pump.Disconnect_Flag);
    EXPECT_FALSE(p.link.g_bCanReconnect);
    // Four ticks give a reconnect window the chance to load, and none must.
    ticks(4);
    EXPECT_FALSE(c.frmReconnect.loaded()) << "no reconnection starts";
}

TEST_F(Leaving, AnotherSeatShortOfCoinsOnlyShowsItsLine) {
    seatOthers();
    tc.socket.state = platform::SocketState::Connected;
    // Byte 6 of 1 points to Ann, whose name goes into the line.
    decode(MakeFrame(16, {{6, 1}, {15, 3}}));
    EXPECT_EQ(sysLine(), std::vector<std::string>{"玩家Ann金币不够，退出游戏！"});
    EXPECT_TRUE(tc.socket.sent.empty());
    EXPECT_EQ(c.cards.custom[2].name, "ann") << "the server's departure frame empties the seat";
}

TEST_F(Leaving, AMinimisedTableGetsTheNoticeTextButNoNotice) {
    // The fixture's table starts minimised.
    ASSERT_EQ(c.MainForm().windowState, ui::WindowState::Minimized);
    decode(MakeFrame(16, {{6, 4}, {15, 3}}));
    EXPECT_EQ(c.frmOtherExit->Label1.Caption, table::kTakeAllowanceText);
    EXPECT_FALSE(c.frmOtherExit->Visible);
}

TEST_F(Leaving, ASpectatorsWatchEndsWhenPlayersAreShortOfCoins) {
    c.table.g_bSpectator = true;
    // Byte 6 of 2 points to another seat; the spectator's watch still ends, as it does on a
    // departure.
    EXPECT_FALSE(decodeEnds(MakeFrame(16, {{6, 2}, {15, 3}})).empty());
    ASSERT_EQ(tc.msgbox.shown.size(), 1u);
    EXPECT_EQ(tc.msgbox.shown[0].text, "有用户退出，旁观结束！");
}

TEST_F(Leaving, GoingOnAfterAHand) {
    auto& f = c.MainForm();
    // The shuffle label takes its caption from ShuffleText(0).
    c.table.ShuffleText[0] = "正在随机换座中..";
    c.table.g_bStartAni = true;
    f.Picture_ani[1].Visible = true;
    p.login.g_bTimeLimit = true;
    c.table.g_bInHand = true;
    c.table.g_WealthRate = 5;
    // Byte 15 of 0 continues the game; with byte 11 at 1 the end-of-hand work runs, stopping the
    // start animation, showing the shuffle and taking byte 16 as multiplier 120 because
    // g_WealthRate was nonzero.
    decode(MakeFrame(16, {{11, 1}, {13, 1}, {15, 0}, {16, 120}}));
    EXPECT_FALSE(c.table.g_bStartAni);
    EXPECT_FALSE(f.Picture_ani[1].Visible);
    EXPECT_FALSE(c.table.g_bRoundDone);
    EXPECT_TRUE(c.table.g_bShuffleAni);
    EXPECT_TRUE(c.table.g_bShuffleOffer);
    EXPECT_TRUE(f.ImgShuffle.Visible && f.LblShuffle.Visible && f.WebBrowser2.Visible);
    EXPECT_TRUE(f.TimerShuffle.Enabled());
    EXPECT_EQ(f.TimerShuffle.Interval(), 300);
    EXPECT_EQ(f.LblShuffle.Caption, "正在随机换座中..");
    // ImgShuffle is moved to top 550.
    EXPECT_EQ(f.ImgShuffle.Top, 550);
    EXPECT_FALSE(p.login.g_bTimeLimit);
    EXPECT_FALSE(c.table.g_bInHand);
    EXPECT_EQ(c.table.g_WealthRate, 120);
    EXPECT_EQ(f.lbwealth.Caption, "120");
    EXPECT_TRUE(f.lbwealth.Visible && f.Imgwealth.Visible);

    // Later frames of the same hand do no end-of-hand work.
    f.ImgShuffle.Visible = false;
    c.table.g_WealthRate = 0;
    // Byte 11 of 0 only marks the round done; the shuffle stays hidden, and with g_WealthRate at
    // 0, byte 16 is ignored.
    decode(MakeFrame(16, {{11, 0}, {13, 1}, {15, 0}, {16, 9}}));
    EXPECT_TRUE(c.table.g_bRoundDone);
    EXPECT_FALSE(f.ImgShuffle.Visible);
    EXPECT_EQ(c.table.g_WealthRate, 0) << "no multiplier taken while the room has none";
    EXPECT_FALSE(f.lbwealth.Visible || f.Imgwealth.Visible);
}

TEST_F(Leaving, TheOfferIsLaidOutWithoutShowingIt) {
    auto& f = c.MainForm();
    f.WebBrowser2.Visible = false;
    p.login.g_bTimeLimit = true;
    // Byte 15 of 0 on its own records the offer but neither starts the animation nor shows the
    // page.
    decode(MakeFrame(16, {{15, 0}}));
    EXPECT_TRUE(c.table.g_bShuffleOffer);
    EXPECT_FALSE(c.table.g_bShuffleAni);
    EXPECT_FALSE(f.ImgShuffle.Visible || f.WebBrowser2.Visible);

    c.table.g_bShuffleOffer = false;
    c.table.g_bSpectator = true;
    p.login.g_bTimeLimit = true;
    c.table.g_WealthRate = 1;
    // Bytes 16 to 19, FE FF FF FF, read low byte first as a signed 32-bit value, give -2; the
    // spectator still takes the multiplier but gets no offer.
    decode(MakeFrame(16, {{13, 1}, {15, 0}, {16, 0xFE}, {17, 0xFF}, {18, 0xFF}, {19, 0xFF}}));
    EXPECT_FALSE(c.table.g_bShuffleOffer) << "no offer for a spectator";
    EXPECT_EQ(c.table.g_WealthRate, -2) << "a multiplier with its top bit set";
    EXPECT_EQ(f.lbwealth.Caption, "-2");
}

TEST_F(Leaving, TheSeatChangePageGoesAway) {
    auto& f = c.MainForm();
    f.WebBrowser2.Visible = true;
    // Byte 15 of 1 leaves the page as it is, and 2 hides it.
    decode(MakeFrame(16, {{15, 1}}));
    EXPECT_TRUE(f.WebBrowser2.Visible);
    decode(MakeFrame(16, {{15, 2}}));
    EXPECT_FALSE(f.WebBrowser2.Visible);
}

}  // namespace
