/*
 * Tests how the client answers the lobby's window messages and how leaving a table resets it. The
 * Lobby tests give each row a fresh RestingClient, wire it with WireLink, feed one message through
 * the fake lobby, then read the answers it posted and the frames it sent. A main timer left
 * switched off is the sign that the client left. The Leaving tests call ResetOnLeave, exitBianma
 * and RestoreHall directly and check the controls, seat details, flags and windows these clear or
 * keep.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "link_fixture.h"
#include "platform/files.h"
#include "protocol/leave.h"
#include "protocol/login.h"
#include "support/temp_dir.h"

namespace {

using namespace linktest;
using namespace protocol;

class Lobby : public LinkFixture {};

// Each row sets whether the lobby window exists, whether a login was sent and whether a hand is
// being played, then names the lobby posts it expects and whether the client leaves.
TEST_F(Lobby, StatusQueriesAreAnsweredAsTheStateIs) {
    struct Row {
        const char* name;
        int msg;
        bool window, loginSent, playing;
        std::vector<int> answers;
        bool left;
    };
    const Row rows[] = {
        {"busy query while playing", WM_HALL_BUSY, true, false, true, {WM_HALL_BUSY}, false},
        {"busy query between hands", WM_HALL_BUSY, true, false, false, {WM_HALL_LEAVE}, false},
        {"busy query without lobby", WM_HALL_BUSY, false, false, true, {}, false},
        {"login query while logging in and playing",
         WM_HALL_LOGIN,
         true,
         true,
         true,
         {WM_HALL_LOGGING},
         false},
        {"login query while playing", WM_HALL_LOGIN, true, false, true, {WM_HALL_BUSY}, false},
        {"login query between hands leaves",
         WM_HALL_LOGIN,
         true,
         false,
         false,
         {WM_HALL_LEAVE},
         true},
        {"login query without lobby neither answers nor leaves",
         WM_HALL_LOGIN,
         false,
         false,
         false,
         {},
         false},
        {"leave request leaves", WM_HALL_LEAVE, true, false, true, {WM_HALL_LEAVE}, true},
        {"leave request without lobby still leaves", WM_HALL_LEAVE, false, false, true, {}, true},
    };
    for (const auto& row : rows) {
        RestingClient fresh;
        auto& c2 = fresh.client;
        // With no window in the fake lobby, posts have nowhere to go, so the expected answers are
        // empty even where the client still leaves.
        if (row.window)
            fresh.lobby.windows = {kHall};
        c2.protocol.link.g_HallCaption = kHall;
        c2.protocol.link.g_bLoginSent = row.loginSent;
        c2.table.g_bPlaying = row.playing;
        // The row's flags are set before wiring, and the timer is switched on after it, so a
        // stopped timer can only be caused by the message.
        WireLink(c2);
        c2.MainForm().TimerBong.setEnabled(true);
        fresh.lobby.receive(row.msg);
        std::vector<int> answers;
        for (const auto& m : fresh.lobby.posted) answers.push_back(m.msg);
        EXPECT_EQ(answers, row.answers) << row.name;
        const bool left = !c2.MainForm().TimerBong.Enabled();
        EXPECT_EQ(left, row.left) << row.name;
        if (row.left) {
            EXPECT_EQ(c2.MainForm().windowState, ui::WindowState::Minimized) << row.name;
        }
    }
}

TEST_F(Lobby, LeaveFrameByteForByte) {
    login();
    // Echo bytes are set so the test can show they are not written into the leave frame: the
    // expected frame keeps zeros at 260 and 261.
    p.link.EchoBytes = {0x77, 0x88};
    const auto before = sentFrames().size();
    const auto start = tc.rt.nowMs();
    tc.lobby.receive(WM_HALL_LEAVE);
    ASSERT_EQ(sentFrames().size(), before + 1);
    Frame expected{};
    expected[3] = 16;
    // Apart from command 16, byte 6 = 4 and byte 14 = 1, every byte of the leave frame is zero.
    expected[6] = 4;
    expected[14] = 1;
    EXPECT_TRUE(SameFrame(sentFrames().back(), expected));
    // Leaving pauses between 400 and 800 ms of virtual time before it closes the socket.
    EXPECT_GE(tc.rt.nowMs() - start, 400);
    EXPECT_LT(tc.rt.nowMs() - start, 800);
    EXPECT_EQ(tc.socket.state, platform::SocketState::Closed);
    EXPECT_FALSE(c.MainForm().TimerBong.Enabled());
    EXPECT_FALSE(c.MainForm().TimerKeepAlive.Enabled());
    EXPECT_FALSE(p.link.g_bLoginSent);
    EXPECT_FALSE(p.link.g_bCanReconnect);
    EXPECT_EQ(c.table.AnNiuState[2], 1);
    // The fixture seated custom[0] at 4; leaving resets that seat to 0.
    EXPECT_EQ(c.cards.custom[0].seat, 0);
}

TEST_F(Lobby, LeavingAfterAReconnectionPausesLonger) {
    login();
    p.link.g_bReconnected = true;
    const auto start = tc.rt.nowMs();
    // After a reconnection, the pause is at least 800 ms, above the normal leave's upper bound.
    exitBianma(c);
    EXPECT_GE(tc.rt.nowMs() - start, 800);
}

TEST_F(Lobby, LeavingWhileNotConnectedSendsNothingButResets) {
    c.MainForm().TimerBong.setEnabled(true);
    tc.lobby.receive(WM_HALL_LEAVE);
    // With no connection, no frame goes out, but the timer still stops and the lobby is still
    // told.
    EXPECT_TRUE(tc.socket.sent.empty());
    EXPECT_FALSE(c.MainForm().TimerBong.Enabled());
    EXPECT_EQ(postedMessages(), std::vector<int>{WM_HALL_LEAVE});
}

TEST_F(Lobby, ConnectRequestByProxyType) {
    struct Row {
        const char* name;
        std::int16_t proxyType;
        bool socketOpen;
        int directConnects;
        int proxyConnects;
        bool loginPending;
        bool linked;  // through the proxy the link waits for the handshake
    };
    const Row rows[] = {
        {"direct", 0, false, 1, 0, true, true},
        {"direct closes an open socket first", 0, true, 1, 0, true, true},
        {"through the proxy", 5, false, 0, 1, false, false},
        {"unknown proxy type connects nothing, the login step as it was", 3, false, 0, 0, true,
         true},
    };
    for (const auto& row : rows) {
        RestingClient fresh;
        auto& c2 = fresh.client;
        auto& p2 = c2.protocol;
        c2.protocol.route.ProxyType = row.proxyType;
        c2.protocol.route.g_ServerHost = "10.0.0.5";
        c2.protocol.route.g_ServerPort = 8000;
        c2.protocol.route.g_ProxyHost = "10.0.0.9";
        c2.protocol.route.g_ProxyPort = 1080;
        p2.pump.g_bLoginPending = true;
        // 544 bytes is two 272-byte frames, so a direct connect has to zero both ring write
        // positions.
        p2.ring.g_RecvWrite = p2.ring.g_SendWrite = 544;
        c2.table.AnNiuState[2] = 1;
        if (row.socketOpen)
            fresh.socket.state = platform::SocketState::Connected;
        WireLink(c2);
        fresh.lobby.receive(WM_HALL_CONNECT);
        EXPECT_EQ(fresh.socket.connects, row.directConnects + row.proxyConnects) << row.name;
        EXPECT_EQ(p2.pump.g_bLoginPending, row.loginPending) << row.name;
        // The button state is cleared on every row, even when no connection is made.
        EXPECT_EQ(c2.table.AnNiuState[2], 0) << row.name;
        EXPECT_EQ(p2.link.g_bLinked, row.linked) << row.name;
        if (row.proxyConnects) {
            EXPECT_EQ(fresh.socket.connectTargets.back(),
                      (std::pair<std::string, int>{"10.0.0.9", 1080}));
        }
        if (row.directConnects) {
            EXPECT_EQ(fresh.socket.connectTargets.back(),
                      (std::pair<std::string, int>{"10.0.0.5", 8000}));
            EXPECT_EQ(p2.ring.g_RecvWrite, 0) << row.name;
            EXPECT_EQ(p2.ring.g_SendWrite, 0) << row.name;
            EXPECT_TRUE(c2.MainForm().TimerBong.Enabled()) << row.name;
            EXPECT_EQ(p2.pump.g_LoginTicks, 0) << row.name;
        }
    }
}

TEST_F(Lobby, LeavingDeletesTheHistoryFile) {
    const support::TempDir dir("ravolt-leave");
    ::setenv("RAVOLT_HOME", dir.path.c_str(), 1);
    // The history file lives under RAVOLT_HOME, which points at the test's own temporary directory
    // for this test.
    const std::string file = dir / "info.qv";
    platform::writeFile(file, "x", 1);
    ResetOnLeave(c);
    EXPECT_FALSE(std::filesystem::exists(file));
    // Called again with the file already gone, it must not fail.
    ResetOnLeave(c);  // nothing to delete the second time
    ::unsetenv("RAVOLT_HOME");
}

}  // namespace

namespace {

using namespace linktest;

class Leaving : public LinkFixture {};

TEST_F(Leaving, TheSeatsBadgeAnimationStartsAfresh) {
    c.table.g_bVipAni = true;
    c.table.VipAniFrame = {1, 2, 3, 1};
    c.table.VipAniTicks = {4, 9, 0, 7};
    // Both the badge frame and the tick count go back to zero for every seat, whether or not the
    // badge animation was running.
    protocol::ResetOnLeave(c);
    EXPECT_EQ(c.table.VipAniFrame, (std::array<std::int16_t, 4>{}));
    EXPECT_EQ(c.table.VipAniTicks, (std::array<std::int16_t, 4>{}));
}

TEST_F(Leaving, TheTableIsEmptiedOfSeatsOffersAndTheWealthDisplay) {
    // The ready button's normal picture, ButtonPicId(4).
    tc.resources.add("GIF", 154, {'G', 'I', 'F', '8', '9', 'a', 60, 0, 30, 0, 0, 0, 0});
    auto& f = c.MainForm();
    for (int i = 0; i < 4; ++i) {
        f.Nid[i].Caption = f.Cash[i].Caption = f.Level[i].Caption = "x";
        f.lbl_score[i].Caption = f.lbl_sort[i].Caption = "1";
        f.img_vip[i].Visible = true;
        auto& d = c.foundations.Detail[static_cast<std::size_t>(i)];
        d.username = "Wu";
        d.coin = 500;
        d.vip = 3;
        d.uid = "wu01";
        d.voice = "20";
    }
    f.LblShuffle.Visible = f.ImgShuffle.Visible = f.WebBrowser2.Visible = true;
    f.TimerShuffle.setEnabled(true);
    f.lbwealth.Caption = "4";
    f.lbwealth.Visible = f.Imgwealth.Visible = true;
    c.table.WealthRate = {2, 4, 0, 1};
    c.table.g_bNoClickYet = false;

    // exitBianma alone hides the shuffle display and stops its timer; ResetOnLeave is checked for
    // everything else.
    protocol::exitBianma(c);
    EXPECT_FALSE(f.LblShuffle.Visible || f.ImgShuffle.Visible || f.WebBrowser2.Visible);
    EXPECT_FALSE(f.TimerShuffle.Enabled());

    protocol::ResetOnLeave(c);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(f.Nid[i].Caption + f.Cash[i].Caption + f.Level[i].Caption, "");
        EXPECT_EQ(f.lbl_score[i].Caption + f.lbl_sort[i].Caption, "");
        EXPECT_FALSE(f.img_vip[i].Visible);
        const auto& d = c.foundations.Detail[static_cast<std::size_t>(i)];
        EXPECT_EQ(d.username, "");
        EXPECT_EQ(d.coin, 0);
        EXPECT_EQ(d.vip, 0);
        // Only the seat's display fields are cleared; the account and voice fields keep their
        // values.
        EXPECT_EQ(d.uid, "wu01") << "the account is kept";
        EXPECT_EQ(d.voice, "20");
    }
    // The ready button goes back to its normal picture, and g_bNoClickYet is set again.
    EXPECT_EQ(f.AnNiu[2].pictureNumber(), 154);
    EXPECT_TRUE(c.table.g_bNoClickYet);
    EXPECT_EQ(f.lbwealth.Caption, "0");
    EXPECT_FALSE(f.lbwealth.Visible || f.Imgwealth.Visible);
    EXPECT_EQ(c.table.WealthRate, (std::array<std::int32_t, 4>{}));
}

// The table's own controls that leaving hides: the ready marks, the speech pictures, the
// counter-declaring banner and the match time; and the windows of the score board, the hero
// list and the rules, where they are loaded.
TEST_F(Leaving, ControlsAndWindowsOfTheTableAreCleared) {
    auto& f = c.MainForm();
    for (int i = 0; i < 4; ++i) f.OK[i].Visible = true;
    for (int i = 0; i < 3; ++i) f.Speak[i].Visible = true;
    f.Img_fan.Visible = true;
    f.lbl_matchtime.Caption = "12:00";
    f.lbl_matchtime.Visible = true;
    auto& hero = c.Hero();
    auto& score = c.Score();
    for (int i = 0; i < 4; ++i) {
        hero.ID[i].Caption = score.ID[i].Caption = "Wu";
        hero.Grade[i].AddItem("+2");
        score.State[i].AddItem("sheet");
        // The score board has eight lists: one per seat for the hand's sheet, at i, and one per
        // seat for the final, at i + 4.
        score.State[i + 4].AddItem("final");
    }
    hero.Num.AddItem("1");
    hero.Show();
    score.Show();
    c.rule().Show();
    c.result.g_TotalScore = {5, 6, 7, 8};
    // This loads the exit window, so the test can check that leaving unloads it.
    c.frmExit();

    protocol::ResetOnLeave(c);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FALSE(f.OK[i].Visible);
        EXPECT_EQ(hero.ID[i].Caption + score.ID[i].Caption, "");
        EXPECT_EQ(
            hero.Grade[i].ListCount() + score.State[i].ListCount() + score.State[i + 4].ListCount(),
            0);
    }
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(f.Speak[i].Visible);
    EXPECT_FALSE(f.Img_fan.Visible);
    EXPECT_EQ(f.lbl_matchtime.Caption, "");
    EXPECT_FALSE(f.lbl_matchtime.Visible);
    EXPECT_EQ(hero.Num.ListCount(), 0);
    EXPECT_FALSE(hero.Visible || score.Visible || c.rule().Visible);
    EXPECT_EQ(c.result.g_TotalScore, (std::array<double, 4>{}));
    EXPECT_FALSE(c.frmExit.loaded());
}

// RestoreHall and MinimizeHall look for no window only when the caption is blanks; a tab is
// part of a caption like any other character.
TEST_F(Leaving, OnlyBlanksMakeTheLobbyCaptionEmpty) {
    struct Row {
        std::string caption;
        bool looksForTheWindow;
    } rows[] = {{"   ", false}, {"", false}, {"\t", true}, {" \t ", true}, {"\tHall ", true}};
    for (const auto& row : rows) {
        RestingClient fresh;
        fresh.client.protocol.link.g_HallCaption = row.caption;
        fresh.lobby.windows = {row.caption};
        protocol::RestoreHall(fresh.client);
        EXPECT_EQ(fresh.lobby.posted.size(), row.looksForTheWindow ? 1u : 0u)
            << "[" << row.caption << "]";
    }
}

}  // namespace
