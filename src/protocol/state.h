// The protocol subsystem's own globals, held by the Client.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "protocol/socks5.h"

namespace protocol {

struct State {
    // Link state used by the SOCKS5 client (the rest of the link defines these too).
    bool g_bLinked = false;
    bool g_bLoginSent = false;
    bool Disconnect_Flag = false;
    std::int32_t g_WatchTicks = 0;
    std::array<std::uint8_t, 272> check{};
    std::string g_HallCaption;
    std::vector<std::uint8_t> RecvRing = std::vector<std::uint8_t>(139264);
    std::int32_t g_RecvRead = 0, g_RecvWrite = 0, g_SendRead = 0, g_SendWrite = 0;

    Sock5State sock5;
};

}  // namespace protocol
