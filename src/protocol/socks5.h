// The SOCKS5 client of the server link (stub until the real client lands).
#pragma once

#include <cstddef>
#include <cstdint>

namespace app {
class Client;
}

namespace protocol {

// The proxy handshake's own state, held in protocol::State as `sock5`.
struct Sock5State {};

// Starts a connection through the proxy and sends the greeting.
void ConnectToSock5Server(app::Client& c);
// Bytes that arrived while the handshake runs.
void Sock5OnData(app::Client& c, const std::uint8_t* data, std::size_t size);
// True while arriving bytes belong to the proxy handshake rather than to game frames.
bool Sock5Active(const app::Client& c);

}  // namespace protocol
