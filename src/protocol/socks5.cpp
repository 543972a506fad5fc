#include "protocol/socks5.h"

namespace protocol {

void ConnectToSock5Server(app::Client&) {}

void Sock5OnData(app::Client&, const std::uint8_t*, std::size_t) {}

bool Sock5Active(const app::Client&) {
    return false;
}

}  // namespace protocol
