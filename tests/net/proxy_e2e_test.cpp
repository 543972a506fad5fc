// The SOCKS5 client on the real socket through Debian's microsocks, in front of the
// stand-in game server; everything on 127.0.0.1.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "net/process_support.h"
#include "platform/poll_runtime.h"
#include "protocol/socks5.h"
#include "support/real_client.h"
#include "support/waits.h"

namespace {

// The proxy's replies reach the handshake.
struct ProxyClient : RealClient {
    // Hands every chunk the proxy sends back on the socket to protocol::Sock5OnData for this
    // client, so the proxy's replies drive the SOCKS5 handshake.
    ProxyClient() {
        socket.onDataArrival = [this](const std::uint8_t* d, std::size_t n) {
            protocol::Sock5OnData(client, d, n);
        };
    }
};

struct ProxyEndToEnd : ::testing::Test {
    ProxyClient rc;
    // Declared after `rc` so the reference binds to an already constructed client.
    app::Client& c = rc.client;
    nettest::Child server{rc.rt};
    nettest::Child proxy{rc.rt};
    int serverPort = 0;
    int proxyPort = 0;

    void SetUp() override {
        std::string microsocks = nettest::findProgram("microsocks");
        if (microsocks.empty())
            GTEST_SKIP() << "microsocks is not installed";
        // freeLowPort stays at or below 32700, so the casts to std::int16_t further down keep the
        // port's value.
        serverPort = nettest::freeLowPort();
        ASSERT_TRUE(server.start(
            {RAVOLT_SERVER_PATH, "--port", std::to_string(serverPort), "--echo", "5,6"}));
        // The proxy starts only after the server prints "listening", so its connect to the game
        // server cannot come too early.
        ASSERT_TRUE(
            rc.rt.runUntil([&] { return server.hasLine("listening"); }, support::kOutcomeWaitMs));
        // The static counter in freeLowPort has moved on, so this port differs from serverPort.
        proxyPort = nettest::freeLowPort();
        ASSERT_TRUE(proxy.start({microsocks, "-i", "127.0.0.1", "-p", std::to_string(proxyPort),
                                 "-u", "player", "-P", "pw1234"}));
        ASSERT_TRUE(nettest::waitListening(proxyPort));

        c.protocol.route.g_ProxyHost = "127.0.0.1";
        c.protocol.route.g_ProxyPort = static_cast<std::int16_t>(proxyPort);
        // The same user and password microsocks was given with -u and -P; RefusalsOfTheRealProxy
        // replaces them row by row.
        setCredentials("player", "pw1234");
        c.protocol.route.g_ServerHost = "127.0.0.1";
        c.protocol.route.g_ServerPort = static_cast<std::int16_t>(serverPort);
        c.protocol.link.g_HallCaption = "Ossberg山庄";
        rc.lobby.windows = {"Ossberg山庄"};
        auto& check = c.protocol.link.check;
        // The login frame: byte 3 is command 18 (the server logs it as cmd=18), byte 14 is 1, the
        // account starts at byte 16 and the password at byte 32.
        check[3] = 18;
        check[14] = 1;
        std::string account = "bob", password = "secret";
        std::copy(account.begin(), account.end(), check.begin() + 16);
        std::copy(password.begin(), password.end(), check.begin() + 32);
    }
    void setCredentials(const std::string& user, const std::string& pass) {
        c.protocol.route.g_ProxyUser = user;
        c.protocol.route.g_ProxyUserLen = static_cast<std::uint8_t>(user.size());
        c.protocol.route.g_ProxyPass = pass;
        c.protocol.route.g_ProxyPassLen = static_cast<std::uint8_t>(pass.size());
    }
};

TEST_F(ProxyEndToEnd, LogsInThroughTheProxy) {
    protocol::ConnectToSock5Server(c);
    // The TCP connect to the proxy has finished by the time ConnectToSock5Server returns; the
    // handshake itself goes on in the runtime.
    EXPECT_EQ(rc.socket.State(), platform::SocketState::Connected);
    EXPECT_TRUE(c.protocol.pump.Disconnect_Flag);
    // 272 bytes is one whole frame in the receive ring, so the wait ends when the server's first
    // reply has arrived.
    ASSERT_TRUE(rc.rt.runUntil([&] { return c.protocol.ring.g_RecvWrite >= 272; },
                               support::kOutcomeWaitMs));
    EXPECT_TRUE(rc.msgbox.shown.empty());
    EXPECT_TRUE(c.protocol.link.g_bLinked);
    EXPECT_TRUE(c.MainForm().TimerBong.Enabled());
    ASSERT_EQ(rc.lobby.posted.size(), 1u);
    EXPECT_EQ(rc.lobby.posted[0].msg, 771);
    // The server's login reply is the first thing in the receive ring.
    EXPECT_EQ(c.protocol.ring.g_RecvWrite, 272);
    EXPECT_EQ(c.protocol.RecvRing[3], 18);
    EXPECT_EQ(c.protocol.RecvRing[15], 1);
    // The server was started with --echo 5,6, and byte 260 of its reply holds the first echo byte.
    EXPECT_EQ(c.protocol.RecvRing[260], 5);
    // The server got exactly the login frame, first thing on its connection.
    ASSERT_TRUE(
        rc.rt.runUntil([&] { return !server.lines("recv ").empty(); }, support::kOutcomeWaitMs));
    auto recv = server.lines("recv ");
    ASSERT_EQ(recv.size(), 1u);
    // The expected line starts with the header fields, then the first 16 check bytes in hex. With
    // check[3]=18 and check[14]=1 this gives "00000012000000000000000000000100", and "**" must
    // follow right after.
    std::string head = "cmd=18 seat=0 echo=0,0 bytes=";
    for (int i = 0; i < 16; ++i) {
        char hex[3];
        std::snprintf(hex, sizeof hex, "%02x", c.protocol.link.check[static_cast<std::size_t>(i)]);
        head += hex;
    }
    EXPECT_NE(recv[0].find(head + "**"), std::string::npos) << recv[0];
}

// Both rows run on one fixture. Stopping the server cannot be undone here, so the row that needs
// it is last. msgbox is cleared each row, but lobby.posted is not, so it must stay empty through
// both rows.
TEST_F(ProxyEndToEnd, RefusalsOfTheRealProxy) {
    struct Row {
        const char* name;
        std::string user, pass;
        bool serverUp;
        const char* text;
    };
    const std::vector<Row> rows = {
        {"wrong password", "player", "nope", true, "代理服务器用户验证失败！"},
        {"game server down", "player", "pw1234", false, "通过代理连接主站失败！"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        rc.msgbox.shown.clear();
        setCredentials(r.user, r.pass);
        if (!r.serverUp)
            server.stop();
        protocol::ConnectToSock5Server(c);
        ASSERT_TRUE(
            rc.rt.runUntil([&] { return !rc.msgbox.shown.empty(); }, support::kOutcomeWaitMs));
        EXPECT_EQ(rc.msgbox.shown[0].text, r.text);
        EXPECT_EQ(rc.socket.State(), platform::SocketState::Closed);
        EXPECT_FALSE(c.protocol.link.g_bLinked);
        EXPECT_TRUE(rc.lobby.posted.empty());
    }
}

// With no proxy listening, the message box is already shown when ConnectToSock5Server returns,
// without the runtime being served.
TEST_F(ProxyEndToEnd, NoProxyListeningEndsTheWait) {
    proxy.stop();
    protocol::ConnectToSock5Server(c);
    ASSERT_EQ(rc.msgbox.shown.size(), 1u);
    EXPECT_EQ(rc.msgbox.shown[0].text, "请求代理失败！");
}

}  // namespace
