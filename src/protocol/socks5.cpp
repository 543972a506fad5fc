#include "protocol/socks5.h"

#include <string>
#include <string_view>
#include <vector>

#include "app/client.h"
#include "platform/gbk.h"
#include "protocol/lobby_link.h"
#include "protocol/login.h"
#include "protocol/rings.h"

namespace protocol {

namespace {

constexpr int WM_HALL_LOGIN = 771;
constexpr const char* kProgramTitle = "Ravolt";

constexpr const char* kGreetingRefused = "请求代理失败！";
constexpr const char* kAuthRefused = "代理服务器用户验证失败！";
constexpr const char* kConnectRefused = "通过代理连接主站失败！";

// Ends the handshake: the socket is closed before the box is shown, since events run while
// the box is up and no late byte may be judged a second time. During a reconnection the
// failure is one more failed attempt, retried without a word.
void Sock5Fail(app::Client& c, const char* text) {
    c.protocol.sock5.active = false;
    c.svc.socket.Close();
    if (!c.frmReconnect.loaded())
        c.svc.msgbox.show(text, kProgramTitle);
}

// The four parts of a dotted IPv4 address, each 0..255 in decimal digits.
bool parseDottedIpv4(std::string_view host, std::uint8_t out[4]) {
    for (int part = 0; part < 4; ++part) {
        if (part > 0) {
            if (host.empty() || host.front() != '.')
                return false;
            host.remove_prefix(1);
        }
        int value = 0, digits = 0;
        while (!host.empty() && host.front() >= '0' && host.front() <= '9' && digits < 4) {
            value = value * 10 + (host.front() - '0');
            host.remove_prefix(1);
            ++digits;
        }
        if (digits == 0 || digits > 3 || value > 255)
            return false;
        out[part] = static_cast<std::uint8_t>(value);
    }
    return host.empty();
}

// The first `count` characters of `text` as single-byte codes; false when there are fewer
// or one of them has no single-byte code.
bool singleByteField(const std::string& text, std::uint8_t count, std::vector<std::uint8_t>& out) {
    std::u32string cps = platform::toCodePoints(text);
    if (cps.size() < count)
        return false;
    out.push_back(count);
    for (std::size_t i = 0; i < count; ++i) {
        if (!platform::isSingleByteGbk(cps[i]))
            return false;
        out.push_back(static_cast<std::uint8_t>(cps[i]));
    }
    return true;
}

std::int32_t bufferedBytes(const Sock5State& s) {
    return (s.g_ProxyWrite - s.g_ProxyRead + 1024) % 1024;
}

// Length of the connect reply in the buffer: 4 + address + 2. 0 while the bytes that give it
// have not all come; -1 for an address type that has no length.
int connectReplyLength(const Sock5State& s) {
    const std::int32_t have = bufferedBytes(s);
    if (have < 4)
        return 0;
    const auto at = [&](int i) {
        return s.ProxyBuf[static_cast<std::size_t>((s.g_ProxyRead + i) % 1024)];
    };
    switch (at(3)) {
        case 1:
            return 10;
        case 4:
            return 22;
        case 3:
            return have < 5 ? 0 : 7 + at(4);
        default:
            return -1;
    }
}

// True once the reply in the buffer can be judged.
bool replyComplete(const Sock5State& s) {
    const std::int32_t have = bufferedBytes(s);
    if (have < 2)
        return false;
    if (s.g_ProxyState != 6)
        return true;
    const auto b0 = s.ProxyBuf[static_cast<std::size_t>(s.g_ProxyRead)];
    const auto b1 = s.ProxyBuf[static_cast<std::size_t>((s.g_ProxyRead + 1) % 1024)];
    if (b0 != 5 || b1 != 0)
        return true;  // a refusal needs no more
    int len = connectReplyLength(s);
    return len < 0 || (len > 0 && have >= len);
}

void Sock5Linked(app::Client& c) {
    auto& p = c.protocol;
    p.link.g_bLinked = true;
    p.sock5.active = false;
    PostLobby(c, WM_HALL_LOGIN);
    auto& sysmsg = c.MainForm().Sysmsg[0];
    sysmsg.Clear();
    sysmsg.AddItem("连接代理服务器成功！");
    c.svc.socket.SendData(p.link.check.data(), p.link.check.size());
    c.MainForm().TimerBong.setEnabled(true);
}

}  // namespace

void ResetProxyRead(app::Client& c) {
    c.protocol.sock5.g_ProxyWrite = 0;
    c.protocol.sock5.g_ProxyRead = 0;
}

void Sock5Request(app::Client& c) {
    auto& s = c.protocol.sock5;
    std::vector<std::uint8_t> request;
    const char* refusal = nullptr;
    switch (s.g_ProxyState) {
        case 1:
            request = {5, 2, 0, 2};
            break;
        case 3: {
            // A character without a single-byte code is refused rather than sent as 0.
            request.push_back(1);
            if (!singleByteField(c.protocol.route.g_ProxyUser, c.protocol.route.g_ProxyUserLen,
                                 request) ||
                !singleByteField(c.protocol.route.g_ProxyPass, c.protocol.route.g_ProxyPassLen,
                                 request))
                refusal = kConnectRefused;
            break;
        }
        case 5: {
            std::uint8_t ip[4] = {};
            // Only IPv4 targets: a host name or a malformed address is refused.
            if (!parseDottedIpv4(c.protocol.route.g_ServerHost, ip))
                refusal = kConnectRefused;
            const auto port = static_cast<std::uint16_t>(c.protocol.route.g_ServerPort);
            request = {5,
                       1,
                       0,
                       1,
                       ip[0],
                       ip[1],
                       ip[2],
                       ip[3],
                       static_cast<std::uint8_t>(port >> 8),
                       static_cast<std::uint8_t>(port & 0xff)};
            break;
        }
        default:
            return;
    }
    s.g_ProxyState = static_cast<std::uint8_t>(s.g_ProxyState + 1);
    ResetProxyRead(c);
    if (refusal != nullptr) {
        Sock5Fail(c, refusal);
        return;
    }
    c.svc.socket.SendData(request.data(), request.size());
}

void Sock5Reply(app::Client& c) {
    auto& s = c.protocol.sock5;
    if (s.g_ProxyState != 2 && s.g_ProxyState != 4 && s.g_ProxyState != 6)
        return;
    if (!replyComplete(s))
        return;
    const auto b0 = s.ProxyBuf[static_cast<std::size_t>(s.g_ProxyRead)];
    const auto b1 = s.ProxyBuf[static_cast<std::size_t>((s.g_ProxyRead + 1) % 1024)];
    switch (s.g_ProxyState) {
        case 2:
            if (b0 == 5 && (b1 == 2 || b1 == 0)) {
                s.g_ProxyState = b1 == 2 ? 3 : 5;
                Sock5Request(c);
            } else {
                Sock5Fail(c, kGreetingRefused);
            }
            break;
        case 4:
            if (b0 == 1 && b1 == 0) {
                s.g_ProxyState = 5;
                Sock5Request(c);
            } else {
                Sock5Fail(c, kAuthRefused);
            }
            break;
        case 6:
            if (b0 == 5 && b1 == 0 && connectReplyLength(s) > 0) {
                Sock5Linked(c);
            } else {
                Sock5Fail(c, kConnectRefused);
            }
            break;
    }
}

void Sock5OnData(app::Client& c, const std::uint8_t* data, std::size_t n) {
    if (c.protocol.link.g_bLinked) {
        Winsock1_DataArrival(c, data, n);
        return;
    }
    auto& s = c.protocol.sock5;
    std::size_t used = 0;
    while (used < n) {
        s.ProxyBuf[static_cast<std::size_t>(s.g_ProxyWrite)] = data[used++];
        s.g_ProxyWrite = (s.g_ProxyWrite + 1) % 1024;
        if (s.g_ProxyWrite == s.g_ProxyRead) {
            RestoreHall(c);
            c.runtime().endProgram(1, "the proxy's receive buffer is full");
        }
        // The connect reply is taken whole and nothing more: what follows it is game data.
        if (s.g_ProxyState == 6 && replyComplete(s))
            break;
    }
    Sock5Reply(c);
    if (used < n && c.protocol.link.g_bLinked)
        Winsock1_DataArrival(c, data + used, n - used);
}

bool Sock5Active(const app::Client& c) {
    return c.protocol.sock5.active;
}

void ConnectToSock5Server(app::Client& c) {
    auto& p = c.protocol;
    auto& s = p.sock5;
    auto& sock = c.svc.socket;
    const std::uint32_t mine = ++s.attempt;
    s.active = true;

    ResetRingBuffers(c.protocol);
    p.link.g_bLinked = false;
    if (sock.State() != platform::SocketState::Closed)
        sock.Close();
    sock.RemoteHost = c.protocol.route.g_ProxyHost;
    sock.RemotePort = c.protocol.route.g_ProxyPort;
    sock.Connect();

    // Events keep running while the proxy accepts; a connect started meanwhile (a lobby
    // request, a reconnection) takes over and this one ends quietly.
    auto& rt = c.runtime();
    const std::int64_t deadline = rt.nowMs() + kSock5ConnectWaitMs;
    while (sock.State() == platform::SocketState::Connecting && rt.nowMs() < deadline) {
        rt.wait(deadline);
        if (s.attempt != mine)
            return;
    }
    if (sock.State() != platform::SocketState::Connected) {
        Sock5Fail(c, kGreetingRefused);
        return;
    }

    LoginFrameSent(c);
    s.g_ProxyState = 0;
    ResetProxyRead(c);
    s.g_ProxyState = 1;
    Sock5Request(c);
    p.pump.Disconnect_Flag = true;
    p.pump.g_WatchTicks = 0;
}

}  // namespace protocol
