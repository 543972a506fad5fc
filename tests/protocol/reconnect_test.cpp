#include "protocol/reconnect.h"

#include <gtest/gtest.h>

#include <utility>

#include "link_fixture.h"
#include "protocol/login.h"

namespace {

using namespace linktest;
using namespace protocol;

class Reconnect : public LinkFixture {
  protected:
    // Logged in, a hand dealt with a room key, then the server goes away for good.
    void loseConnection() {
        login();
        deliver({MakeFrame(
            1, {{260, 0x21}, {261, 0x43}, {268, 0x44}, {269, 0x33}, {270, 0x22}, {271, 0x91}})});
        ticks(2);
        tc.socket.onConnectDo = fakes::Socket::OnConnect::Fail;
        tc.socket.peerClose();
        ticks(1);
        ASSERT_TRUE(c.frmReconnect.loaded());
        connectsAtLoss = tc.socket.connects;
    }
    int attempts() const { return tc.socket.connects - connectsAtLoss; }
    int connectsAtLoss = 0;
};

TEST_F(Reconnect, CheckBecomesTheReconnectFrameWithTheRoomKey) {
    p.link.EchoBytes = {0x0A, 0x0B};
    p.link.g_RoomKey = 0x8899AABB;
    p.link.g_bLinked = false;
    ReconnectServer(c, p.link.check);
    EXPECT_EQ(p.link.check[3], 28);
    EXPECT_EQ(p.link.check[14], 1);
    EXPECT_EQ(p.link.check[16], 'l');
    EXPECT_EQ(p.link.check[260], 0x0A);
    EXPECT_EQ(p.link.check[261], 0x0B);
    EXPECT_EQ(p.link.check[268], 0xBB);
    EXPECT_EQ(p.link.check[269], 0xAA);
    EXPECT_EQ(p.link.check[270], 0x99);
    EXPECT_EQ(p.link.check[271], 0x88);
    EXPECT_TRUE(p.link.g_bLinked);
    EXPECT_TRUE(p.pump.g_bLoginPending);
    EXPECT_EQ(tc.socket.connects, 1);
    EXPECT_EQ(c.MainForm().Sysmsg[0].items(), std::vector<std::string>{"正在重新连接服务器..."});
}

TEST_F(Reconnect, AnIncompleteFrameIsDroppedWholeFramesKept) {
    startPump();
    auto bytes = Bytes({MakeFrame(3), MakeFrame(4)});
    bytes.resize(272 + 100);
    tc.socket.deliver(bytes);
    ReconnectServer(c, p.link.check);
    EXPECT_EQ(RecvWaiting(p), 272);
    tc.socket.state = platform::SocketState::Connected;
    deliver({MakeFrame(6)});
    ticks(4);
    EXPECT_EQ(dispatched, (std::vector<int>{3, 6}));
}

TEST_F(Reconnect, RetriesEveryThreeSecondsWithTheReconnectFrame) {
    loseConnection();
    tc.rt.advance(2'900);
    EXPECT_EQ(attempts(), 0);
    tc.rt.advance(200);
    EXPECT_EQ(attempts(), 1);
    tc.rt.advance(3'000);
    EXPECT_EQ(attempts(), 2);
    EXPECT_EQ(p.link.check[3], 28);
    EXPECT_EQ(p.link.check[268], 0x44);
    EXPECT_EQ(p.link.check[271], 0x91);
    EXPECT_EQ(p.link.check[260], 0x21);
    // The server comes back: the next attempt logs in with the reconnect frame.
    tc.socket.onConnectDo = fakes::Socket::OnConnect::Succeed;
    const auto before = sentFrames().size();
    tc.rt.advance(3'300);
    ASSERT_EQ(sentFrames().size(), before + 1);
    EXPECT_EQ(sentFrames().back()[3], 28);
    deliver({MakeFrame(29, {{15, 1}})});
    tc.rt.advance(3'000);
    EXPECT_FALSE(c.frmReconnect.loaded()) << "connected again: the window unloads itself";
}

TEST_F(Reconnect, GivesUpAfter2001AttemptsAndCanStartAgainLater) {
    c.cards.custom[0].sum = 5;
    c.MainForm().cardImage0[3].Visible = true;
    loseConnection();
    tc.rt.advance(2001LL * 3'000 + 1'000);
    EXPECT_EQ(attempts(), 2001);
    ASSERT_FALSE(c.frmOtherExit.loaded() && c.frmOtherExit->Visible);
    tc.rt.advance(3'000);
    EXPECT_EQ(attempts(), 2001);
    ASSERT_TRUE(c.frmOtherExit.loaded());
    EXPECT_TRUE(c.frmOtherExit->Visible);
    EXPECT_TRUE(c.frmOtherExit->TopMost);
    EXPECT_EQ(c.frmOtherExit->Label1.Caption, kReconnectGiveUpText);
    EXPECT_TRUE(restoredHall());
    EXPECT_EQ(c.MainForm().windowState, ui::WindowState::Minimized);
    EXPECT_FALSE(c.frmReconnect.loaded());
    EXPECT_FALSE(c.MainForm().TimerBong.Enabled());
    // The hands are emptied and the table reset.
    EXPECT_EQ(c.cards.custom[0].sum, 0);
    EXPECT_FALSE(c.MainForm().cardImage0[3].Visible);

    // A later table and a later loss are reconnected again.
    tc.socket.onConnectDo = fakes::Socket::OnConnect::Succeed;
    loseConnection();
    tc.rt.advance(3'100);
    EXPECT_EQ(attempts(), 1);
}

// Lets the lobby's leave in while the give-up's reset runs, as a leave that arrives while the
// reset waits for the socket to close: the first hook the reset calls after counting its own
// leave hands the lobby's message on, once.
struct LeaveDuringTheReset {
    static inline fakes::LobbyLink* lobby = nullptr;
    static inline void (*stopPlaying)(app::Client&) = nullptr;
    static void arm(app::Client& c, fakes::LobbyLink& l) {
        lobby = &l;
        stopPlaying = std::exchange(c.protocol.hooks.StopPlaying, &hook);
    }
    static void hook(app::Client& c) {
        stopPlaying(c);
        if (fakes::LobbyLink* l = std::exchange(lobby, nullptr))
            l->receive(WM_HALL_LEAVE);
    }
};

TEST_F(Reconnect, AGiveUpEndsAtTheResetWhenAnotherLeaveCameDuringIt) {
    loseConnection();
    p.reconnect.g_ReconnectTries = 2001;  // the attempts are spent: the next round gives up
    LeaveDuringTheReset::arm(c, tc.lobby);
    const auto leaves = p.link.leaveCount;
    tc.rt.advance(3'100);
    EXPECT_EQ(attempts(), 0);
    EXPECT_EQ(p.link.leaveCount, leaves + 2) << "the give-up's leave and the lobby's";
    EXPECT_FALSE(c.frmReconnect.loaded());
    EXPECT_FALSE(c.MainForm().TimerBong.Enabled());
    EXPECT_FALSE(c.frmOtherExit.loaded() && c.frmOtherExit->Visible)
        << "the notice belongs to a give-up that was not overtaken";
    if (c.frmOtherExit.loaded()) {
        EXPECT_NE(c.frmOtherExit->Label1.Caption, kReconnectGiveUpText);
    }
}

TEST_F(Reconnect, LeavingStopsTheReconnection) {
    loseConnection();
    tc.rt.advance(3'100);
    ASSERT_EQ(attempts(), 1);
    tc.lobby.receive(WM_HALL_LEAVE);
    EXPECT_FALSE(c.frmReconnect.loaded());
    tc.rt.advance(30'000);
    EXPECT_EQ(attempts(), 1);
}

TEST_F(Reconnect, LeavingWhileAnAttemptWaitsForTheConnection) {
    loseConnection();
    tc.socket.onConnectDo = fakes::Socket::OnConnect::Hang;
    // The first attempt starts at 3 s; its login step then waits for the socket.
    tc.rt.after(4'300, [this] {
        ASSERT_EQ(attempts(), 1);
        tc.lobby.receive(WM_HALL_LEAVE);
    });
    tc.rt.advance(60'000);
    EXPECT_EQ(attempts(), 1);
    EXPECT_FALSE(c.frmReconnect.loaded());
    EXPECT_FALSE(c.MainForm().TimerBong.Enabled());
    EXPECT_FALSE(p.link.g_bLoginSent);
}

TEST_F(Reconnect, ASlowConnectionWithinTheIntervalSucceeds) {
    loseConnection();
    tc.socket.onConnectDo = fakes::Socket::OnConnect::Succeed;
    tc.socket.connectDelayMs = 2'000;
    const auto before = sentFrames().size();
    tc.rt.advance(3'100 + 2'500);
    EXPECT_EQ(attempts(), 1);
    ASSERT_EQ(sentFrames().size(), before + 1);
    EXPECT_EQ(sentFrames().back()[3], 28);
    deliver({MakeFrame(29, {{15, 1}})});
    tc.rt.advance(3'000);
    EXPECT_FALSE(c.frmReconnect.loaded());
}

// The connection is back: the window unloads on its next tick, before the server has
// answered the reconnect frame, and no further attempt is made; a connection that is back
// before the first tick makes no attempt at all.
TEST_F(Reconnect, TheWindowClosesWhenTheConnectionIsBack) {
    loseConnection();
    tc.socket.state = platform::SocketState::Connected;
    tc.rt.advance(3'100);
    EXPECT_EQ(attempts(), 0);
    EXPECT_FALSE(c.frmReconnect.loaded());
}

TEST_F(Reconnect, TheWindowClosesOnConnectBeforeTheAnswer) {
    loseConnection();
    tc.socket.onConnectDo = fakes::Socket::OnConnect::Succeed;
    const auto before = sentFrames().size();
    tc.rt.advance(3'300);
    ASSERT_EQ(attempts(), 1);
    ASSERT_EQ(sentFrames().size(), before + 1);
    EXPECT_EQ(sentFrames().back()[3], 28);
    tc.rt.advance(3'000);
    EXPECT_FALSE(c.frmReconnect.loaded());
    EXPECT_EQ(attempts(), 1);
    EXPECT_TRUE(p.link.awaitingReply) << "the answer is still awaited";
    EXPECT_FALSE(p.link.g_bInRoom);
    deliver({MakeFrame(29, {{15, 1}})});
    ticks(2);
    EXPECT_TRUE(p.link.g_bInRoom);
    EXPECT_FALSE(p.link.awaitingReply);
    tc.rt.advance(30'000);
    EXPECT_EQ(attempts(), 1);
}

// A server that takes the reconnect frame but never answers it, or answers with part of a
// frame and then holds or closes: the connection ends within the answer's bound, the watchdog
// loads the reconnect window again, and its next attempt follows 3 s later, until an attempt
// is answered.
TEST_F(Reconnect, AnUnansweredReconnectFrameEndsWithinTheBound) {
    const auto& rows = kUnansweredCases;
    loseConnection();
    tc.socket.onConnectDo = fakes::Socket::OnConnect::Succeed;
    std::size_t reconnectFrames = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const auto before = sentFrames().size();
        ASSERT_TRUE(c.frmReconnect.loaded());
        // The next attempt comes within 3 s and sends its frame a few ticks later.
        tc.rt.advance(3'300);
        ASSERT_EQ(sentFrames().size(), before + 1);
        ASSERT_EQ(sentFrames().back()[3], 28);
        ++reconnectFrames;
        const auto sentAt = tc.rt.nowMs();
        if (row.partBytes > 0)
            tc.socket.deliver(std::vector<std::uint8_t>(row.partBytes, 0));
        if (row.close)
            tc.socket.peerClose();
        while (tc.socket.state == platform::SocketState::Connected &&
               tc.rt.nowMs() - sentAt <= protocol::kLoginReplyWaitMs + 2 * kTickMs)
            ticks(1);
        EXPECT_NE(tc.socket.state, platform::SocketState::Connected);
        EXPECT_LE(tc.rt.nowMs() - sentAt, protocol::kLoginReplyWaitMs + 2 * kTickMs);
        ticks(1);
        EXPECT_TRUE(c.frmReconnect.loaded()) << "the reconnection goes on";
        EXPECT_FALSE(p.link.g_bInRoom);
    }
    // Answered at last: the player is back and the attempts end.
    tc.rt.advance(3'300);
    ASSERT_EQ(sentFrames().back()[3], 28);
    deliver({MakeFrame(29, {{15, 1}})});
    tc.rt.advance(3'000);
    EXPECT_FALSE(c.frmReconnect.loaded());
    EXPECT_TRUE(p.link.g_bInRoom);
    const int made = attempts();
    tc.rt.advance(30'000);
    EXPECT_EQ(attempts(), made);
    std::size_t sent28 = 0;
    for (const Frame& f : sentFrames()) sent28 += f[3] == 28;
    EXPECT_EQ(sent28, reconnectFrames + 1);
}

// A reconnection leaves the login under way for the lobby: its login query is answered
// "logging", even between hands, and the table is not left, until a leave request.
TEST_F(Reconnect, LoginQueryAfterAReconnectionAnswersLoggingUntilTheTableIsLeft) {
    loseConnection();
    tc.socket.onConnectDo = fakes::Socket::OnConnect::Succeed;
    tc.rt.advance(3'300);
    ASSERT_EQ(sentFrames().back()[3], 28);
    deliver({MakeFrame(29, {{15, 1}})});
    ticks(2);
    ASSERT_TRUE(p.link.g_bInRoom);
    c.table.g_bPlaying = false;
    tc.lobby.posted.clear();
    const auto sentBefore = sentFrames().size();
    tc.lobby.receive(WM_HALL_LOGIN);
    EXPECT_EQ(postedMessages(), std::vector<int>{WM_HALL_LOGGING});
    EXPECT_EQ(sentFrames().size(), sentBefore) << "no leave frame";
    EXPECT_EQ(tc.socket.state, platform::SocketState::Connected);
    EXPECT_TRUE(c.MainForm().TimerBong.Enabled());
    EXPECT_TRUE(p.link.g_bInRoom);

    tc.lobby.receive(WM_HALL_LEAVE);
    EXPECT_FALSE(p.link.g_bLoginSent);
    tc.lobby.posted.clear();
    tc.lobby.receive(WM_HALL_LOGIN);
    EXPECT_EQ(postedMessages(), std::vector<int>{WM_HALL_LEAVE});
}

// Once the reconnect frame is answered nothing is awaited, so a quiet link lets the main timer
// rest although the login stays under way for the lobby.
TEST_F(Reconnect, AnAnsweredReconnectionLetsTheMainTimerRest) {
    tc.rt.setTimersRest(true);
    loseConnection();
    tc.socket.onConnectDo = fakes::Socket::OnConnect::Succeed;
    tc.rt.advance(3'300);
    ASSERT_EQ(sentFrames().back()[3], 28);
    EXPECT_FALSE(c.MainForm().TimerBong.resting()) << "the answer is awaited";
    deliver({MakeFrame(29, {{15, 1}})});
    tc.rt.advance(3'000);
    ASSERT_FALSE(c.frmReconnect.loaded());
    EXPECT_TRUE(p.link.g_bLoginSent);
    EXPECT_TRUE(c.MainForm().TimerBong.resting());
    EXPECT_TRUE(c.MainForm().TimerBong.Enabled());
}

TEST_F(Reconnect, AttemptsKeepTheirScheduleWhenConnectsHang) {
    loseConnection();
    tc.socket.onConnectDo = fakes::Socket::OnConnect::Hang;
    // Each attempt still connecting when the next is due is abandoned: one every 3 s.
    std::vector<int> seen;
    for (int k = 0; k < 6; ++k) tc.rt.after(3'100 + k * 3'000, [&] { seen.push_back(attempts()); });
    tc.rt.advance(30'000);
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_TRUE(c.frmReconnect.loaded());
}

TEST_F(Reconnect, AConnectAbandonedByTheLoginWaitCannotLandLater) {
    login();
    tc.socket.onConnectDo = fakes::Socket::OnConnect::Succeed;
    tc.socket.connectDelayMs = 20'000;
    tc.lobby.receive(WM_HALL_CONNECT);
    const auto before = sentFrames().size();
    // The login step gives the connection 10 s, then closes the socket.
    tc.rt.advance(60'000);
    EXPECT_EQ(sentFrames().size(), before) << "no late connection without its login frame";
    EXPECT_NE(tc.socket.state, platform::SocketState::Connected);
}

TEST_F(Reconnect, AFailedAttemptIsRetriedWhileTheLoginStepCannotRun) {
    login();
    // A player-left frame held while a result shows keeps the receive ring from emptying, so
    // the login step does not run.
    c.result.g_bResultShowing = true;
    deliver({MakeFrame(21)});
    ticks(2);
    tc.socket.onConnectDo = fakes::Socket::OnConnect::Fail;
    tc.socket.peerClose();
    ticks(1);
    ASSERT_TRUE(c.frmReconnect.loaded());
    const int before = tc.socket.connects;
    tc.rt.advance(3'100 + 3 * 3'000);
    EXPECT_EQ(tc.socket.connects - before, 4);
}

TEST_F(Reconnect, SuccessfulReplyPutsThePlayerBackInTheRoom) {
    p.link.g_bLoginSent = true;
    c.table.g_bStartAni = true;
    auto& f = c.MainForm();
    f.Picture_ani[1].Visible = true;
    f.Timer_ani.Tag = "2";
    f.Timer_ani.setEnabled(true);
    p.link.awaitingReply = true;
    MsgDecode(c, MakeFrame(29, {{15, 1}}));
    EXPECT_TRUE(p.link.g_bInRoom);
    EXPECT_TRUE(p.link.g_bReconnected);
    EXPECT_TRUE(p.pump.g_bSendPending);
    EXPECT_TRUE(p.link.g_bLoginSent) << "unlike a login reply, this one leaves it set";
    EXPECT_FALSE(p.link.awaitingReply);
    EXPECT_FALSE(c.table.g_bStartAni);
    EXPECT_FALSE(f.Picture_ani[1].Visible);
    EXPECT_FALSE(f.Timer_ani.Enabled());
    EXPECT_EQ(f.Timer_ani.Tag, "0");
    EXPECT_TRUE(calls().empty());
    EXPECT_EQ(c.MainForm().Sysmsg[0].items(),
              std::vector<std::string>{"正在重连服务器，请等待...！"});
}

TEST_F(Reconnect, FailedReplyTellsThePlayerAndEnds) {
    EXPECT_THROW(MsgDecode(c, MakeFrame(29, {{15, 0}})), platform::ProgramEnded);
    ASSERT_EQ(tc.msgbox.shown.size(), 1u);
    EXPECT_EQ(tc.msgbox.shown[0].text, "重连服务器失败，退出后请重新入座！");
    EXPECT_TRUE(restoredHall());
}

TEST_F(Reconnect, LaterConnectRequestSendsTheReconnectFrameAgain) {
    ReconnectServer(c, p.link.check);
    tc.socket.Close();
    connect();
    ASSERT_FALSE(sentFrames().empty());
    EXPECT_EQ(sentFrames().back()[3], 28);
}

}  // namespace

namespace {

using namespace linktest;

class ReconnectWindow : public LinkFixture {};

TEST_F(ReconnectWindow, LabelsAsDesigned) {
    auto& f = c.frmReconnect();
    struct Row {
        const ui::Label& label;
        double size;
        const char* caption;
    };
    const Row rows[] = {{f.lbReconnect, 14.25, "发现网络断开，需要重连吗？"},
                        {f.lbTime, 12, "0 秒后自动重连"}};
    for (const auto& row : rows) {
        EXPECT_EQ(row.label.Font.Name, "宋体") << row.label.Name;
        EXPECT_EQ(row.label.Font.Size, row.size) << row.label.Name;
        EXPECT_TRUE(row.label.Font.Bold) << row.label.Name;
        EXPECT_EQ(row.label.Caption, row.caption) << row.label.Name;
        EXPECT_EQ(row.label.BackStyle, 0) << row.label.Name;
    }
}

}  // namespace
