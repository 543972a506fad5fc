// The SOCKS5 client (RFC 1928 with the user name and password method of RFC 1929, IPv4
// targets): the handshake runs on the program's one socket before any game frame.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "app/client_fwd.h"

namespace protocol {

struct Sock5State {
    // 0 not started, 1 greeting to send, 2 greeting sent, 3 authentication to send,
    // 4 authentication sent, 5 connect request to send, 6 connect request sent.
    std::uint8_t g_ProxyState = 0;
    std::array<std::uint8_t, 1024> ProxyBuf{};
    std::int32_t g_ProxyWrite = 0;
    std::int32_t g_ProxyRead = 0;

    // A handshake is under way (from the connect until success or failure).
    bool active = false;
    // Counts connects; a wait that a newer connect overtook ends quietly.
    std::uint32_t attempt = 0;
};

// The wait for the proxy's TCP connection ends after this long.
inline constexpr int kSock5ConnectWaitMs = 30000;

// Connects to the proxy (waiting, with events pumped, until connected) and sends the greeting.
void ConnectToSock5Server(app::Client& c);
// Sends the request of the current state (1, 3 or 5) and moves to the state after it.
void Sock5Request(app::Client& c);
// Judges the reply in ProxyBuf once its bytes are all in and moves the handshake on.
void Sock5Reply(app::Client& c);
void ResetProxyRead(app::Client& c);

// Bytes that arrived while the connection does not carry game frames yet: they go to the
// proxy buffer; what follows a complete connect reply goes to the receive ring.
void Sock5OnData(app::Client& c, const std::uint8_t* data, std::size_t n);
// True while a handshake is under way.
bool Sock5Active(const app::Client& c);

}  // namespace protocol
