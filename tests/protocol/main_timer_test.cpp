#include "protocol/main_timer.h"

#include <gtest/gtest.h>

#include <limits>

#include "economy/props.h"
#include "link_fixture.h"
#include "protocol/login.h"

namespace {

using namespace linktest;
using protocol::WM_HALL_CONNECT;
using protocol::WM_HALL_LOGIN;

class MainTimer : public LinkFixture {};

// A client of its own, wired to the lobby and set to log in to 127.0.0.1:7000 on this run's
// first connect.
void wireForFirstLogin(TestClient& fresh) {
    fresh.lobby.windows = {kHall};
    fresh.client.protocol.link.g_HallCaption = kHall;
    fresh.socket.RemoteHost = "127.0.0.1";
    protocol::WireLink(fresh.client);
    fresh.client.protocol.route.g_ServerHost = "127.0.0.1";
    fresh.client.protocol.route.g_ServerPort = 7000;
}

// Runs the clock for up to `ms` and expects the program to end, with status 1 and `reason`.
void expectProgramEnds(TestClient& fresh, std::int64_t ms, const std::string& reason) {
    try {
        fresh.rt.advance(ms);
        ADD_FAILURE() << "the program went on";
    } catch (const platform::ProgramEnded& e) {
        EXPECT_EQ(e.code, 1);
        EXPECT_EQ(e.reason, reason);
    }
}

TEST_F(MainTimer, LoginFrameGoesOutOnTheFourthTick) {
    p.link.EchoBytes = {0x0E, 0x0F};
    tc.lobby.receive(WM_HALL_CONNECT);
    ticks(3);
    EXPECT_TRUE(tc.socket.sent.empty());
    EXPECT_TRUE(tc.lobby.posted.empty());
    ticks(1);
    ASSERT_EQ(sentFrames().size(), 1u);
    Frame expected = p.link.check;
    EXPECT_EQ(expected[3], 18);
    expected[260] = 0x0E;
    expected[261] = 0x0F;
    EXPECT_TRUE(SameFrame(sentFrames()[0], expected));
    EXPECT_EQ(postedMessages(), (std::vector<int>{WM_HALL_CONNECT, WM_HALL_LOGIN}));
    EXPECT_TRUE(p.link.g_bLoginSent);
    EXPECT_TRUE(p.pump.Disconnect_Flag);
    EXPECT_FALSE(p.pump.g_bLoginPending);
}

// After a login on this run, a connection that does not come up within the bounded wait is
// abandoned and handed to the watchdog, which reconnects.
TEST_F(MainTimer, LoginWaitForTheConnectionIsBounded) {
    p.link.g_bCanReconnect = true;
    tc.socket.onConnectDo = fakes::Socket::OnConnect::Hang;
    tc.lobby.receive(WM_HALL_CONNECT);
    const auto start = tc.rt.nowMs();
    ticks(4);
    EXPECT_GE(tc.rt.nowMs() - start, 10'000);
    EXPECT_LT(tc.rt.nowMs() - start, 10'500);
    EXPECT_TRUE(tc.socket.sent.empty());
    EXPECT_NE(tc.socket.state, platform::SocketState::Connecting) << "the attempt is abandoned";
    EXPECT_FALSE(p.pump.g_bLoginPending);
    EXPECT_FALSE(p.link.g_bLoginSent);
    ticks(2);
    EXPECT_TRUE(c.frmReconnect.loaded()) << "the watchdog takes over";
}

// Without a login on this run there is nothing to reconnect: a connection that is refused, or
// does not come within the bounded wait, takes the path of a game that cannot start.
TEST_F(MainTimer, NoConnectionForTheFirstLoginEndsTheProgram) {
    struct Row {
        const char* name;
        fakes::Socket::OnConnect onConnect;
        std::int64_t atMostMs;
    };
    const Row rows[] = {{"refused", fakes::Socket::OnConnect::Fail, 4 * kTickMs + 100},
                        {"never answers", fakes::Socket::OnConnect::Hang, 10'000 + 1'000}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        RestingClient fresh;
        wireForFirstLogin(fresh);
        fresh.socket.onConnectDo = row.onConnect;
        fresh.lobby.receive(WM_HALL_CONNECT);
        const auto start = fresh.rt.nowMs();
        expectProgramEnds(fresh, 20'000, "no connection to 127.0.0.1:7000");
        EXPECT_LE(fresh.rt.nowMs() - start, row.atMostMs);
        EXPECT_FALSE(fresh.client.protocol.link.g_bLoginSent);
        EXPECT_TRUE(fresh.socket.sent.empty());
        EXPECT_EQ(fresh.client.MainForm().Sysmsg[0].items(),
                  std::vector<std::string>{protocol::kStartFailedText});
        std::vector<int> posted;
        for (const auto& m : fresh.lobby.posted) posted.push_back(m.msg);
        EXPECT_EQ(posted,
                  (std::vector<int>{WM_HALL_CONNECT, WM_HALL_CONNECT, protocol::WM_SYSCOMMAND}));
        EXPECT_EQ(fresh.lobby.posted.back().wParam, protocol::SC_RESTORE);
    }
}

// A first login that is never answered, or answered with part of a frame before the server
// holds or closes, is bounded as the connect is: the game cannot start.
TEST_F(MainTimer, AnUnansweredFirstLoginEndsTheProgram) {
    const auto& rows = kUnansweredCases;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        RestingClient fresh;
        fresh.socket.RemotePort = 7000;
        wireForFirstLogin(fresh);
        fresh.client.protocol.link.check = MakeFrame(18, {{14, 1}});
        fresh.lobby.receive(WM_HALL_CONNECT);
        fresh.rt.advance(4 * kTickMs);
        ASSERT_EQ(fresh.socket.sent.size(), 1u) << "the login went out";
        const auto sentAt = fresh.rt.nowMs();
        if (row.partBytes > 0)
            fresh.socket.deliver(std::vector<std::uint8_t>(row.partBytes, 0));
        if (row.close)
            fresh.socket.peerClose();
        expectProgramEnds(fresh, 60'000, "no answer to the login from 127.0.0.1:7000");
        EXPECT_GE(fresh.rt.nowMs() - sentAt, protocol::kLoginReplyWaitMs);
        EXPECT_LE(fresh.rt.nowMs() - sentAt, protocol::kLoginReplyWaitMs + 2 * kTickMs);
        EXPECT_EQ(fresh.client.MainForm().Sysmsg[0].items(),
                  std::vector<std::string>{protocol::kStartFailedText});
        EXPECT_TRUE(fresh.lobby.posted.back().msg == protocol::WM_SYSCOMMAND &&
                    fresh.lobby.posted.back().wParam == protocol::SC_RESTORE);
    }
}

TEST_F(MainTimer, BurstOfTenIsDispatchedFromTheSecondTickOnePerTick) {
    startPump();
    deliver(std::vector<Frame>(10, MakeFrame(3)));
    ticks(1);
    EXPECT_EQ(dispatched.size(), 0u);
    for (std::size_t n = 1; n <= 10; ++n) {
        ticks(1);
        EXPECT_EQ(dispatched.size(), n);
    }
    ticks(3);
    EXPECT_EQ(dispatched.size(), 10u);
}

// Arrivals on every tick hold the dispatch only as long as the wait after a burst: once a
// frame has waited longer, one is taken each tick while more keep arriving.
TEST_F(MainTimer, ArrivalsOnEveryTickHoldTheDispatchOnlyForTheWait) {
    startPump();
    const std::size_t expected[] = {0, 0, 1, 2, 3, 4, 5};
    for (std::size_t n : expected) {
        deliver({MakeFrame(3)});
        ticks(1);
        EXPECT_EQ(dispatched.size(), n);
    }
    // The last two follow on the next two ticks.
    ticks(1);
    EXPECT_EQ(dispatched.size(), 6u);
    ticks(1);
    EXPECT_EQ(dispatched.size(), 7u);
}

// A steady stream slower than one frame a tick, for far longer than the receive ring could
// hold the backlog (the ring holds 512 frames): every frame is taken, the program goes on, and
// no more than a frame or two ever wait.
TEST_F(MainTimer, ASteadyStreamIsKeptUpWithForEver) {
    for (int periodMs : {80, 60, 55}) {
        SCOPED_TRACE(periodMs);
        RestingClient fresh;
        fresh.lobby.windows = {kHall};
        fresh.client.protocol.link.g_HallCaption = kHall;
        protocol::WireLink(fresh.client);
        std::size_t taken = 0;
        fresh.client.protocol.hooks.decodeOther = [&taken](app::Client&, const Frame&) { ++taken; };
        fresh.client.protocol.hooks.decode[24] = fresh.client.protocol.hooks.decodeOther;
        fresh.client.protocol.link.g_bLinked = true;
        fresh.client.MainForm().TimerBong.setEnabled(true);
        const int frames = 3'000;
        std::int32_t mostWaiting = 0;
        for (int i = 0; i < frames; ++i) {
            fresh.socket.deliver(Bytes({MakeFrame(24)}));
            fresh.rt.advance(periodMs);
            mostWaiting = std::max(mostWaiting, protocol::RecvWaiting(fresh.client.protocol));
        }
        fresh.rt.advance(10 * kTickMs);
        EXPECT_EQ(taken, static_cast<std::size_t>(frames));
        EXPECT_LE(mostWaiting, 2 * static_cast<std::int32_t>(foundations::kFrameSize));
    }
}

TEST_F(MainTimer, TwoQueuedFramesLeaveOnConsecutiveTicks) {
    login();
    const auto before = sentFrames().size();
    protocol::TimerKeepAlive_Timer(c);
    protocol::TimerKeepAlive_Timer(c);
    ticks(1);
    EXPECT_EQ(sentFrames().size(), before + 1);
    ticks(1);
    EXPECT_EQ(sentFrames().size(), before + 2);
    EXPECT_EQ(sentFrames().back()[3], 24);
}

TEST_F(MainTimer, FramesDequeuedWhileNotConnectedAreDropped) {
    startPump();
    protocol::TimerKeepAlive_Timer(c);
    ticks(1);
    EXPECT_EQ(protocol::SendWaiting(p), 0);
    tc.socket.state = platform::SocketState::Connected;
    ticks(3);
    EXPECT_TRUE(tc.socket.sent.empty()) << "a dropped frame is not kept for later";
}

TEST_F(MainTimer, PlayerLeftWaitsWhileAResultIsShowing) {
    startPump();
    c.result.g_bResultShowing = true;
    deliver({MakeFrame(21), MakeFrame(3)});
    ticks(10);
    EXPECT_TRUE(dispatched.empty());
    EXPECT_EQ(p.ring.g_RecvRead, 0);
    c.result.g_bResultShowing = false;
    ticks(3);
    EXPECT_EQ(dispatched, (std::vector<int>{21, 3}));
}

TEST_F(MainTimer, KeepAliveEveryFiveSecondsAfterLogin) {
    login();
    const auto before = sentFrames().size();
    tc.rt.advance(15'000);
    std::vector<Frame> keepAlives;
    for (std::size_t i = before; i < sentFrames().size(); ++i)
        keepAlives.push_back(sentFrames()[i]);
    ASSERT_EQ(keepAlives.size(), 3u);
    for (const Frame& f : keepAlives) {
        EXPECT_EQ(f[3], 24);
        EXPECT_EQ(f[6], 4);
    }
}

TEST_F(MainTimer, WatchdogHandsALostConnectionToTheReconnectWindow) {
    login();
    ASSERT_TRUE(p.link.g_bCanReconnect);
    tc.socket.peerClose();
    ticks(1);
    EXPECT_TRUE(c.frmReconnect.loaded());
    EXPECT_FALSE(c.frmReconnect->Visible);
    EXPECT_FALSE(p.link.g_bInRoom);
    EXPECT_FALSE(p.pump.Disconnect_Flag);
}

// Logged in and quiet, the main timer rests (still enabled); what gives it work wakes it on its
// beat: a frame that arrives is taken within two ticks as ever, a lost connection at the next
// one. Resting changes nothing the ticks would have done.
TEST_F(MainTimer, AQuietLinkRestsTheMainTimerUntilThereIsWork) {
    ASSERT_TRUE(tc.rt.letsTimersRest());
    login();
    ticks(2);
    ui::Timer& timer = c.MainForm().TimerBong;
    EXPECT_TRUE(timer.resting());
    EXPECT_TRUE(timer.Enabled());
    const protocol::Pump atRest = p.pump;
    tc.rt.advance(1'000);
    EXPECT_EQ(p.pump, atRest);

    const auto before = dispatched.size();
    deliver({MakeFrame(3)});
    ticks(2);
    EXPECT_EQ(dispatched.size(), before + 1);
    ticks(1);
    EXPECT_TRUE(timer.resting());

    tc.socket.peerClose();
    ticks(1);
    EXPECT_TRUE(c.frmReconnect.loaded());
    EXPECT_FALSE(p.pump.Disconnect_Flag);
}

TEST_F(MainTimer, WatchdogEndsTheProgramWithoutALobbyWindow) {
    login();
    tc.lobby.windows.clear();
    tc.socket.peerClose();
    EXPECT_THROW(ticks(1), platform::ProgramEnded);
}

TEST_F(MainTimer, HeldPluginFramesAfterAResult) {
    login();
    p.held.g_bHold1 = true;
    const auto before = sentFrames().size();
    Frame held = MakeFrame(45, {{8, 0x04}, {9, 0x08}});  // 1032 / 8 = 129
    Frame again = held;
    protocol::SendCommand(c, held);
    protocol::SendCommand(c, again);
    ticks(2);
    EXPECT_FALSE(p.held.g_bHold1);
    EXPECT_EQ(p.held.HeldMsg1[9], 0x08);
    EXPECT_EQ(sentFrames().size(), before + 1) << "the hold takes only the first";
}

TEST_F(MainTimer, ChatBlinkAlternatesThenStops) {
    // The chat button's normal and lit pictures, ButtonPicId(2) and (3).
    for (int id : {152, 153})
        tc.resources.add("GIF", id, {'G', 'I', 'F', '8', '9', 'a', 60, 0, 30, 0, 0, 0, 0});
    startPump();
    deliver({MakeFrame(19)});
    ticks(2);
    ASSERT_TRUE(p.blink.g_bChatBlink);
    auto& button = c.MainForm().AnNiu[1];
    std::vector<int> shown;
    for (int i = 0; i < 9 * 8; ++i) {
        const int before = button.pictureNumber();
        ticks(1);
        if (button.pictureNumber() != before)
            shown.push_back(button.pictureNumber());
    }
    EXPECT_EQ(shown, (std::vector<int>{153, 152, 153, 152, 153, 152, 153, 152}));
    EXPECT_FALSE(p.blink.g_bChatBlink);
}

}  // namespace

namespace {

TEST(PluginOutputNumber, OnlyADecimalNumberAtTheStartCounts) {
    struct Row {
        const char* text;
        double value;
    };
    const Row rows[] = {
        {"3", 3},
        {" 2", 2},
        {"2abc", 2},
        {"2.5", 2},
        {"3.5", 4},
        {"-0.4", 0},
        {"+1", 1},
        {".6", 1},
        {"1e0", 1},
        {"", 0},
        {"abc", 0},
        {"0x2", 0},
        {"inf", 0},
        {"nan", 0},
        {"-", 0},
        // Beyond a double's range: outside every seat and key, so the output is dropped.
        {"1e999", std::numeric_limits<double>::infinity()},
        {"-1e999", -std::numeric_limits<double>::infinity()},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(economy::LeadingNumber(row.text), row.value) << '"' << row.text << '"';
    }
}

}  // namespace
