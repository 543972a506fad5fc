// The table subsystem's own globals, held by the Client.
#pragma once

#include <cstdint>
#include <string>

namespace table {

struct State {
    // Factors by which every designed control position and size is multiplied.
    double g_ScaleX = 1.0, g_ScaleY = 1.0;

    // Launch fields of the connection (set at start-up from the command line).
    std::string g_ServerHost;
    std::uint16_t g_ServerPort = 0;  // 1..65535
    std::string g_ProxyHost;
    std::uint16_t g_ProxyPort = 0;
    std::string g_ProxyUser;
    std::string g_ProxyPass;
    std::uint8_t g_ProxyUserLen = 0;
    std::uint8_t g_ProxyPassLen = 0;
};

}  // namespace table
