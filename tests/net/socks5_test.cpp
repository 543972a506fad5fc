// The SOCKS5 handshake over the scripted socket on the virtual clock.
#include "protocol/socks5.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gbk.h"
#include "support/test_client.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// The client's SOCKS5 greeting: version 5, two methods offered, 0 (no authentication) and 2 (user
// name and password).
const Bytes kGreeting = {5, 2, 0, 2};
// The user/password request: subnegotiation version 1, then the length-prefixed user "ab" (2) and
// password "xyz" (3), matching configure().
const Bytes kAuth = {1, 2, 'a', 'b', 3, 'x', 'y', 'z'};
// CONNECT request: version 5, command 1, reserved 0, address type 1 (IPv4), then the four address
// bytes and the port in network order, 0x1F40 = 8000.
const Bytes kConnect = {5, 1, 0, 1, 10, 0, 0, 5, 0x1F, 0x40};  // 10.0.0.5:8000
const Bytes kIpv4Reply = {5, 0, 0, 1, 127, 0, 0, 1, 0x12, 0x34};

// A proxy at 127.0.0.1:1080 with user "ab" and password "xyz", the game server at
// 10.0.0.5:8000, and a lobby window.
void configure(TestClient& t) {
    app::Client& c = t.client;
    c.protocol.route.g_ProxyHost = "127.0.0.1";
    c.protocol.route.g_ProxyPort = 1080;
    c.protocol.route.g_ProxyUser = "ab";
    // The lengths are set next to the strings and must agree with them, or kAuth would not match
    // what is sent.
    c.protocol.route.g_ProxyUserLen = 2;
    c.protocol.route.g_ProxyPass = "xyz";
    c.protocol.route.g_ProxyPassLen = 3;
    c.protocol.route.g_ServerHost = "10.0.0.5";
    c.protocol.route.g_ServerPort = 8000;
    c.protocol.link.g_HallCaption = "Ossberg山庄";
    t.lobby.windows = {"Ossberg山庄"};
    // These check bytes only have to be the same in every test, because the login frame expected
    // on the wire is read back from check itself.
    c.protocol.link.check[3] = 18;
    c.protocol.link.check[14] = 1;
    c.protocol.link.check[16] = 'u';
    // Every proxy connect takes 20 ms of virtual time, so the handshake's wait for the connection
    // is exercised rather than skipped.
    t.socket.connectDelayMs = 20;
}

// Each call is one arrival, so a reply split across several calls shows how the handler
// reassembles it.
void deliverTo(TestClient& t, const Bytes& b) {
    protocol::Sock5OnData(t.client, b.data(), b.size());
}

struct Sock5 : ::testing::Test {
    RestingClient tc;
    app::Client& c = tc.client;

    void SetUp() override { configure(tc); }
    void deliver(const Bytes& b) { deliverTo(tc, b); }
    // The login frame the handshake should send once the connect reply is complete.
    Bytes frameCheck() const {
        return Bytes(c.protocol.link.check.begin(), c.protocol.link.check.end());
    }
    std::vector<std::string> shown() const {
        std::vector<std::string> out;
        for (const auto& s : tc.msgbox.shown) out.push_back(s.text);
        return out;
    }
    // The outcome of any failed handshake: exactly one box with this text, the socket closed, the
    // link down, no handshake in progress and the main timer off.
    void expectFailed(const std::string& text) {
        EXPECT_EQ(shown(), std::vector<std::string>{text});
        // Only the last box's title is checked; the line before has already required that there is
        // exactly one box.
        EXPECT_EQ(tc.msgbox.shown.back().title, "Ravolt");
        EXPECT_EQ(tc.socket.state, platform::SocketState::Closed);
        EXPECT_FALSE(c.protocol.link.g_bLinked);
        EXPECT_FALSE(protocol::Sock5Active(c));
        EXPECT_FALSE(c.MainForm().TimerBong.Enabled());
    }
};

TEST_F(Sock5, ConnectsToTheProxyAndSendsTheGreeting) {
    // The link flag and the two ring positions start non-zero so that the asserts below show the
    // connect resets them.
    c.protocol.link.g_bLinked = true;
    c.protocol.ring.g_RecvWrite = 544;
    c.protocol.ring.g_SendRead = 272;
    std::int64_t start = tc.rt.nowMs();
    protocol::ConnectToSock5Server(c);
    // The socket takes 20 ms to connect (configure), so the call must have run the clock at least
    // that far before it returned.
    EXPECT_GE(tc.rt.nowMs() - start, 20);  // it waited for the connection
    EXPECT_EQ(tc.socket.connectTargets,
              (std::vector<std::pair<std::string, int>>{{"127.0.0.1", 1080}}));
    EXPECT_EQ(tc.socket.sent, std::vector<Bytes>{kGreeting});
    // State 2 waits for the method reply; the refusal table below shows 4 for the authentication
    // reply and 6 for the connect reply.
    EXPECT_EQ(c.protocol.sock5.g_ProxyState, 2);
    EXPECT_FALSE(c.protocol.link.g_bLinked);
    EXPECT_TRUE(c.protocol.link.g_bLoginSent);
    EXPECT_TRUE(c.protocol.pump.Disconnect_Flag);
    EXPECT_EQ(c.protocol.pump.g_WatchTicks, 0);
    EXPECT_EQ(c.protocol.ring.g_RecvWrite, 0);
    EXPECT_EQ(c.protocol.ring.g_SendRead, 0);
    EXPECT_TRUE(protocol::Sock5Active(c));
}

// The whole exchange, with the proxy's replies cut at any byte: the same requests, then the
// login frame, and the bytes after the connect reply reach the receive ring.
TEST_F(Sock5, CompletesWhateverTheCutsOfTheReplies) {
    struct Row {
        const char* name;
        // Each entry is delivered as one arrival, in order.
        std::vector<Bytes> arrivals;  // after the greeting and after the authentication
        std::size_t gameBytes;        // bytes behind the connect reply in its last arrival
    };
    const Bytes method = {5, 2};
    const Bytes authOk = {1, 0};
    // Domain reply: type 3 with length 4 ("host") and a 2-byte port, so 6,6 are game bytes. IPv6
    // reply: type 4 with 16 address bytes and port 0,80, so only the trailing 1 is game data.
    const std::vector<Row> rows = {
        {"whole", {method, authOk, kIpv4Reply}, 0},
        {"byte by byte", {{5}, {2}, {1}, {0}, {5}, {0}, {0}, {1, 127, 0}, {0, 1, 0x12}, {0x34}}, 0},
        {"game bytes behind", {method, authOk, {5, 0, 0, 1, 127, 0, 0, 1, 0x12, 0x34, 9, 8, 7}}, 3},
        {"reply tail with game bytes",
         {method, authOk, {5, 0, 0}, {1, 127, 0, 0, 1, 0x12, 0x34, 9}},
         1},
        {"domain address",
         {method, authOk, {5, 0, 0, 3, 4, 'h', 'o'}, {'s', 't', 0x12, 0x34, 6, 6}},
         2},
        {"IPv6 address",
         {method,
          authOk,
          {5, 0, 0, 4, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12},
          {13, 14, 15, 16, 0, 80, 1}},
         1},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        // Each row gets a fresh client, so no buffer or state carries over from the row before.
        RestingClient t;
        configure(t);
        protocol::ConnectToSock5Server(t.client);
        for (const auto& a : r.arrivals) deliverTo(t, a);
        const Bytes check(t.client.protocol.link.check.begin(), t.client.protocol.link.check.end());
        // Greeting, authentication, connect request and login frame are sent in this order, and
        // each is sent exactly once, however the replies are cut.
        EXPECT_EQ(t.socket.sent, (std::vector<Bytes>{kGreeting, kAuth, kConnect, check}));
        EXPECT_TRUE(t.msgbox.shown.empty());
        EXPECT_TRUE(t.client.protocol.link.g_bLinked);
        EXPECT_FALSE(protocol::Sock5Active(t.client));
        EXPECT_TRUE(t.client.MainForm().TimerBong.Enabled());
        EXPECT_EQ(t.client.MainForm().Sysmsg[0].items(),
                  std::vector<std::string>{"连接代理服务器成功！"});
        ASSERT_EQ(t.lobby.posted.size(), 1u);
        EXPECT_EQ(t.lobby.posted[0].msg, 771);
        // Only the bytes behind the whole reply are game data.
        const Bytes& last = r.arrivals.back();
        const auto n = static_cast<std::ptrdiff_t>(r.gameBytes);
        EXPECT_EQ(t.client.protocol.ring.g_RecvWrite, n);
        // The first n bytes of the receive ring must be the last n bytes of the last arrival. In
        // "reply tail with game bytes" the reply takes 3 bytes from one arrival and 7 from the
        // next, so only the trailing 9 is game data.
        EXPECT_EQ(Bytes(t.client.protocol.RecvRing.begin(), t.client.protocol.RecvRing.begin() + n),
                  Bytes(last.end() - n, last.end()));
    }
}

TEST_F(Sock5, AProxyWithoutAuthenticationIsNeverSentTheCredentials) {
    protocol::ConnectToSock5Server(c);
    // The proxy chooses method 0, so the handshake goes straight from the greeting to the connect
    // request.
    deliver({5, 0});
    EXPECT_EQ(tc.socket.sent, (std::vector<Bytes>{kGreeting, kConnect}));
    deliver(kIpv4Reply);
    EXPECT_EQ(tc.socket.sent, (std::vector<Bytes>{kGreeting, kConnect, frameCheck()}));
}

TEST_F(Sock5, OneByteOfAReplyIsNotJudged) {
    protocol::ConnectToSock5Server(c);
    // Left over from an earlier exchange: the missing second byte must not be read from it.
    c.protocol.sock5.ProxyBuf[1] = 0xFF;
    deliver({5});
    // After one byte the greeting is still the only send, and no box has appeared.
    EXPECT_EQ(tc.socket.sent.size(), 1u);
    EXPECT_TRUE(shown().empty());
    deliver({2});
    EXPECT_EQ(tc.socket.sent, (std::vector<Bytes>{kGreeting, kAuth}));
}

TEST_F(Sock5, RefusalsShowTheirStepsMessageAndCloseTheSocket) {
    struct Row {
        const char* name;
        std::vector<Bytes> replies;
        const char* text;
        int state;
    };
    // Each row ends at the step that failed: a wrong version fails just as a refusal does, the
    // authentication reply must carry version 1, and a non-zero connect status is judged on its
    // first three bytes without waiting for an address.
    const std::vector<Row> rows = {
        {"no acceptable method", {{5, 0xFF}}, "请求代理失败！", 2},
        {"not a SOCKS5 proxy", {{4, 0}}, "请求代理失败！", 2},
        {"bad credentials", {{5, 2}, {1, 1}}, "代理服务器用户验证失败！", 4},
        {"auth reply of another version", {{5, 2}, {5, 0}}, "代理服务器用户验证失败！", 4},
        {"target unreachable", {{5, 0}, {5, 4}}, "通过代理连接主站失败！", 6},
        {"refusal cut short", {{5, 0}, {5, 1, 0}}, "通过代理连接主站失败！", 6},
        {"unknown address type", {{5, 0}, {5, 0, 0, 7, 1, 2}}, "通过代理连接主站失败！", 6},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        RestingClient t;
        configure(t);
        protocol::ConnectToSock5Server(t.client);
        for (const auto& b : r.replies) protocol::Sock5OnData(t.client, b.data(), b.size());
        ASSERT_EQ(t.msgbox.shown.size(), 1u);
        EXPECT_EQ(t.msgbox.shown[0].text, r.text);
        EXPECT_EQ(t.msgbox.shown[0].title, "Ravolt");
        EXPECT_EQ(t.socket.state, platform::SocketState::Closed);
        EXPECT_EQ(t.client.protocol.sock5.g_ProxyState, r.state);
        EXPECT_FALSE(t.client.protocol.link.g_bLinked);
        EXPECT_FALSE(protocol::Sock5Active(t.client));
        EXPECT_TRUE(t.lobby.posted.empty());
        for (const auto& s : t.socket.sent) EXPECT_NE(s.size(), 272u);
    }
}

TEST_F(Sock5, AServerHostThatIsNotADottedIpv4AddressIsRefused) {
    for (const char* host : {"game.example.com", "10.0.0", "10.0.0.256", "10.0.0.5.1", "",
                             "10..0.5", " 10.0.0.5", "10.0.0.5 ", "1000.0.0.5", "-1.0.0.5"}) {
        SCOPED_TRACE(host);
        RestingClient t;
        configure(t);
        t.client.protocol.route.g_ServerHost = host;
        protocol::ConnectToSock5Server(t.client);
        Bytes noAuth = {5, 0};
        protocol::Sock5OnData(t.client, noAuth.data(), noAuth.size());
        // The host is judged after the method reply and before any connect request, so only the
        // greeting ever leaves.
        EXPECT_EQ(t.socket.sent, std::vector<Bytes>{kGreeting});
        ASSERT_EQ(t.msgbox.shown.size(), 1u);
        EXPECT_EQ(t.msgbox.shown[0].text, "通过代理连接主站失败！");
        EXPECT_EQ(t.socket.state, platform::SocketState::Closed);
    }
}

TEST_F(Sock5, CredentialsWithoutSingleByteCodesAreRefusedNotZeroed) {
    struct Row {
        std::string user, pass;
    };
    for (const Row& r : std::vector<Row>{{"张三", "xyz"}, {"ab", "密码"}, {"aé", "xyz"}}) {
        SCOPED_TRACE(r.user + "/" + r.pass);
        RestingClient t;
        configure(t);
        t.client.protocol.route.g_ProxyUser = r.user;
        // The lengths are character counts, as a user would enter them.
        t.client.protocol.route.g_ProxyUserLen =
            static_cast<std::uint8_t>(platform::charCount(r.user));
        t.client.protocol.route.g_ProxyPass = r.pass;
        t.client.protocol.route.g_ProxyPassLen =
            static_cast<std::uint8_t>(platform::charCount(r.pass));
        protocol::ConnectToSock5Server(t.client);
        Bytes userPass = {5, 2};
        protocol::Sock5OnData(t.client, userPass.data(), userPass.size());
        // With method 2 chosen, the credentials are rejected before an authentication request is
        // built, and nothing follows the greeting.
        EXPECT_EQ(t.socket.sent, std::vector<Bytes>{kGreeting});
        ASSERT_EQ(t.msgbox.shown.size(), 1u);
        EXPECT_EQ(t.msgbox.shown[0].text, "通过代理连接主站失败！");
        EXPECT_EQ(t.socket.state, platform::SocketState::Closed);
    }
}

TEST_F(Sock5, AProxyThatNeverAcceptsIsGivenUpAfterThirtySeconds) {
    // The proxy connect never completes, so only the handshake's own time limit ends the wait.
    tc.socket.onConnectDo = fakes::Socket::OnConnect::Hang;
    std::int64_t start = tc.rt.nowMs();
    protocol::ConnectToSock5Server(c);
    EXPECT_GE(tc.rt.nowMs() - start, protocol::kSock5ConnectWaitMs);
    // The wait ends at its limit and not much later, with 100 ms of slack.
    EXPECT_LT(tc.rt.nowMs() - start, protocol::kSock5ConnectWaitMs + 100);
    expectFailed("请求代理失败！");
    EXPECT_TRUE(tc.socket.sent.empty());
    // Neither flag is set, because setting them follows a completed proxy connection (compare the
    // first test).
    EXPECT_FALSE(c.protocol.link.g_bLoginSent);
    EXPECT_FALSE(c.protocol.pump.Disconnect_Flag);
}

TEST_F(Sock5, ARefusedProxyConnectionEndsTheWaitAtOnce) {
    tc.socket.onConnectDo = fakes::Socket::OnConnect::Fail;
    std::int64_t start = tc.rt.nowMs();
    protocol::ConnectToSock5Server(c);
    // A refused connect ends the wait well before the time limit.
    EXPECT_LT(tc.rt.nowMs() - start, 1000);
    expectFailed("请求代理失败！");
    EXPECT_TRUE(tc.socket.sent.empty());
}

// During a reconnection a proxy that fails is one more failed attempt: no box interrupts the
// retries, and the socket is closed all the same.
TEST_F(Sock5, FailuresDuringAReconnectionAreSilent) {
    // The client is now in reconnect mode, in which handshake failures show no box.
    c.frmReconnect();
    tc.socket.onConnectDo = fakes::Socket::OnConnect::Fail;
    protocol::ConnectToSock5Server(c);
    EXPECT_TRUE(tc.msgbox.shown.empty());
    EXPECT_EQ(tc.socket.state, platform::SocketState::Closed);
    EXPECT_FALSE(protocol::Sock5Active(c));

    tc.socket.onConnectDo = fakes::Socket::OnConnect::Succeed;
    protocol::ConnectToSock5Server(c);
    // This second failure comes from a proxy reply after the connection, not from the connect
    // itself.
    tc.rt.advance(100);
    deliver({5, 0xFF});  // no acceptable method
    EXPECT_TRUE(tc.msgbox.shown.empty());
    EXPECT_EQ(tc.socket.state, platform::SocketState::Closed);
}

// A lobby connect request handled while the first connect waits starts a second handshake;
// the first one ends without a second greeting.
TEST_F(Sock5, AConnectDuringTheWaitTakesOver) {
    // The first connect takes 100 ms, so the callback at 50 ms runs inside its wait and starts the
    // second handshake.
    tc.socket.connectDelayMs = 100;
    int nested = 0;
    tc.rt.after(50, [&] {
        ++nested;
        protocol::ConnectToSock5Server(c);
    });
    protocol::ConnectToSock5Server(c);
    EXPECT_EQ(nested, 1);
    EXPECT_EQ(tc.socket.connects, 2);
    // Only one greeting goes out; the handshake that was taken over returns without sending its
    // own.
    EXPECT_EQ(tc.socket.sent, std::vector<Bytes>{kGreeting});
    EXPECT_TRUE(shown().empty());
    EXPECT_TRUE(protocol::Sock5Active(c));
}

TEST_F(Sock5, AnOpenConnectionIsClosedBeforeConnectingToTheProxy) {
    tc.socket.state = platform::SocketState::Connected;
    protocol::ConnectToSock5Server(c);
    // The old connection is closed, and exactly one new connect is made, to the proxy.
    EXPECT_EQ(tc.socket.connects, 1);
    EXPECT_EQ(tc.socket.sent, std::vector<Bytes>{kGreeting});
}

TEST_F(Sock5, RepliesOutsideTheWaitingStatesAreIgnored) {
    tc.socket.state = platform::SocketState::Connected;
    // No handshake has started, so g_ProxyState is 0, and even on a connected socket this reply
    // sends nothing and shows nothing.
    deliver({5, 0});
    EXPECT_TRUE(tc.socket.sent.empty());
    EXPECT_TRUE(shown().empty());
    EXPECT_EQ(c.protocol.sock5.g_ProxyState, 0);
}

TEST_F(Sock5, AFullProxyBufferRestoresTheLobbyAndEndsTheProgram) {
    protocol::ConnectToSock5Server(c);
    // 1023 bytes still fit: they are judged as the method reply, whose first byte is not 5, so the
    // handshake fails in the usual way.
    Bytes junk(1023, 0xEE);
    deliver(junk);  // judged as a refused greeting: the socket closes, the program goes on
    EXPECT_EQ(shown(), std::vector<std::string>{"请求代理失败！"});

    RestingClient t;
    configure(t);
    protocol::ConnectToSock5Server(t.client);
    // One more byte fills the buffer; the handler then restores the lobby and ends the program
    // instead of judging the bytes.
    Bytes flood(1024, 0xEE);
    EXPECT_THROW(protocol::Sock5OnData(t.client, flood.data(), flood.size()),
                 platform::ProgramEnded);
    ASSERT_EQ(t.lobby.posted.size(), 1u);
    EXPECT_EQ(t.lobby.posted[0].msg, 274);
    EXPECT_EQ(t.lobby.posted[0].wParam, 61728);
}

}  // namespace
