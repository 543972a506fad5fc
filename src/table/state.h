// The table subsystem's own globals, held by the Client.
#pragma once

#include <cstdint>
#include <string>

namespace table {

struct State {
    // Factors by which every designed control position and size is multiplied.
    double g_ScaleX = 1.0, g_ScaleY = 1.0;

    // Launch fields of the connection (set at start-up from the command line).
    std::int16_t ProxyType = 0;  // 0 direct, 5 SOCKS5
    std::string g_ServerHost;
    std::uint16_t g_ServerPort = 0;  // 1..65535
    std::string g_ProxyHost;
    std::uint16_t g_ProxyPort = 0;
    std::string g_ProxyUser;
    std::string g_ProxyPass;
    std::uint8_t g_ProxyUserLen = 0;
    std::uint8_t g_ProxyPassLen = 0;

    // The boss key was used (or the lobby asked for its own caption).
    bool g_bBossMode = false;
    // Automatic mode after a boss key or too many expired turns.
    bool F1_flag = false;
};

}  // namespace table
