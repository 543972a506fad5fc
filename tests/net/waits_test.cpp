// The program's waits on the real loop and a real socket: a wait for a connection that does not
// come sleeps between events instead of spinning, a login the server never answers ends within
// its bound, and a steady stream of frames is kept up with.
#include "support/waits.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

#include "foundations/frame.h"
#include "foundations/helpers.h"
#include "net/net_support.h"
#include "protocol/lobby_link.h"
#include "protocol/login.h"
#include "protocol/main_timer.h"
#include "protocol/rings.h"
#include "support/real_client.h"
#include "table/main_window.h"

namespace {

// A loopback listener that never accepts, its queue filled: a further connect is not answered
// and stays connecting.
class FullListener {
  public:
    FullListener() {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(fd_, 0);
        socklen_t len = sizeof a;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
        port = ntohs(a.sin_port);
        for (int i = 0; i < 4; ++i) {
            int f = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
            ::connect(f, reinterpret_cast<sockaddr*>(&a), sizeof a);
            fillers_.push_back(f);
        }
        // The queue is full once a filler's handshake is through: its socket is writable.
        support::pollUntil([this] {
            std::vector<pollfd> fds;
            for (int f : fillers_) fds.push_back({f, POLLOUT, 0});
            return ::poll(fds.data(), fds.size(), 0) > 0 &&
                   std::any_of(fds.begin(), fds.end(),
                               [](const pollfd& p) { return (p.revents & POLLOUT) != 0; });
        });
    }
    ~FullListener() {
        for (int f : fillers_) ::close(f);
        ::close(fd_);
    }
    int port = 0;

  private:
    int fd_ = -1;
    std::vector<int> fillers_;
};

TEST(Waits, TheLoginWaitSleepsWhileTheConnectHangs) {
    FullListener listener;
    RealClient loop;
    loop.socket.RemoteHost = "127.0.0.1";
    loop.socket.RemotePort = listener.port;
    loop.socket.Connect();
    const int before = loop.rt.dispatchCount();
    protocol::WaitForConnection(loop.client, 600);
    ASSERT_EQ(loop.socket.State(), platform::SocketState::Connecting) << "the connect hangs";
    // A spinning wait makes tens of thousands of passes in 600 ms; a sleeping one a few.
    EXPECT_LT(loop.rt.dispatchCount() - before, 50);
}

TEST(Waits, TimedWaitsSleep) {
    RealClient loop;
    int before = loop.rt.dispatchCount();
    foundations::WaitMs(loop.client, 300);
    EXPECT_LT(loop.rt.dispatchCount() - before, 20);
    before = loop.rt.dispatchCount();
    foundations::Delay(loop.client, 0.3f);
    EXPECT_LT(loop.rt.dispatchCount() - before, 20);
}

constexpr const char* kHall = "Ossberg山庄";

// A client on the real loop wired to the lobby and the link, its end caught as the test
// runtime's; the server is a loopback listener the test drives byte by byte.
struct LinkedClient {
    RealClient rc;
    app::Client& c = rc.client;
    nettest::LoopbackServer server{rc.rt};

    LinkedClient() {
        rc.lobby.windows = {kHall};
        c.protocol.link.g_HallCaption = kHall;
        protocol::WireLink(c);
        c.protocol.link.check[3] = 18;
        c.protocol.link.check[14] = 1;
        c.protocol.route.g_ServerHost = "127.0.0.1";
        c.protocol.route.g_ServerPort = static_cast<std::int16_t>(server.port);
        rc.rt.setEndHook(
            [](int code, const std::string& why) { throw platform::ProgramEnded(code, why); });
    }
    std::size_t framesReceived() const { return server.received.size() / foundations::kFrameSize; }
};

struct SilentLogin {
    const char* name;
    std::size_t partBytes;  // of the reply sent before the server holds or closes
    bool close;
};
void PrintTo(const SilentLogin& s, std::ostream* os) {
    *os << s.name;
}

class UnansweredLogin : public ::testing::TestWithParam<SilentLogin> {};

// The server accepts and reads the login, then never answers it, or sends a part of its reply
// and holds or closes: the first login fails within its bound with its reason.
TEST_P(UnansweredLogin, EndsTheProgramWithinTheBound) {
    LinkedClient lc;
    lc.rc.lobby.receive(protocol::WM_HALL_CONNECT);
    ASSERT_TRUE(
        lc.rc.rt.runUntil([&] { return lc.framesReceived() >= 1; }, support::kOutcomeWaitMs));
    EXPECT_EQ(lc.server.received[3], 18) << "the login frame";
    const std::int64_t sentAt = lc.rc.rt.nowMs();
    if (GetParam().partBytes > 0)
        lc.server.send(std::vector<std::uint8_t>(GetParam().partBytes, 0));
    if (GetParam().close)
        lc.server.closeClient();
    try {
        lc.rc.rt.runUntil([] { return false; },
                          protocol::kLoginReplyWaitMs + support::kOutcomeWaitMs);
        ADD_FAILURE() << "the client still waits";
    } catch (const platform::ProgramEnded& e) {
        EXPECT_EQ(e.code, 1);
        EXPECT_EQ(e.reason,
                  "no answer to the login from 127.0.0.1:" + std::to_string(lc.server.port));
    }
    EXPECT_GE(lc.rc.rt.nowMs() - sentAt, protocol::kLoginReplyWaitMs - 200);
    EXPECT_EQ(lc.c.MainForm().Sysmsg[0].items(),
              std::vector<std::string>{protocol::kStartFailedText});
}

INSTANTIATE_TEST_SUITE_P(Replies, UnansweredLogin,
                         ::testing::Values(SilentLogin{"Silent", 0, false},
                                           SilentLogin{"APartThenHolds", 100, false},
                                           SilentLogin{"APartThenCloses", 100, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A server sending a frame every 80 ms, slower than one a tick but faster than the wait after a
// burst: every frame is taken as the stream goes on and at most two ever wait.
TEST(Waits, ASteadyStreamOverLoopbackIsKeptUpWith) {
    LinkedClient lc;
    ASSERT_TRUE(nettest::connectLoopback(lc.rc.rt, lc.rc.socket, lc.server.port));
    ASSERT_TRUE(lc.rc.rt.runUntil([&] { return lc.server.client >= 0; }, support::kOutcomeWaitMs));
    std::size_t taken = 0;
    lc.c.protocol.hooks.decode[24] = [&taken](app::Client&, const foundations::Frame&) { ++taken; };
    lc.c.protocol.link.g_bLinked = true;
    lc.c.MainForm().TimerBong.setEnabled(true);

    foundations::Frame keepAlive{};
    keepAlive[3] = 24;
    const std::vector<std::uint8_t> bytes(keepAlive.begin(), keepAlive.end());
    const int frames = 75;  // six seconds
    std::int32_t mostWaiting = 0;
    for (int i = 0; i < frames; ++i) {
        lc.server.send(bytes);
        const std::int64_t next = lc.rc.rt.nowMs() + 80;
        lc.rc.rt.runUntil(
            [&] {
                mostWaiting = std::max(mostWaiting, protocol::RecvWaiting(lc.c.protocol));
                return lc.rc.rt.nowMs() >= next;
            },
            80);
    }
    // Every frame but the last few is taken while the stream runs; the rest follow at once.
    EXPECT_GE(taken, static_cast<std::size_t>(frames - 4));
    EXPECT_TRUE(lc.rc.rt.runUntil([&] { return taken == static_cast<std::size_t>(frames); },
                                  support::kOutcomeWaitMs));
    EXPECT_LE(mostWaiting, 4 * static_cast<std::int32_t>(foundations::kFrameSize));
}

}  // namespace
