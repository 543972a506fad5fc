// The table subsystem's own globals, held by the Client.
#pragma once

#include <cstdint>
#include <string>

namespace table {

struct State {
    // Launch fields of the connection (set at start-up from the command line).
    std::string g_ServerHost;
    std::int16_t g_ServerPort = 0;
    std::string g_ProxyHost;
    std::int16_t g_ProxyPort = 0;
    std::string g_ProxyUser;
    std::string g_ProxyPass;
    std::uint8_t g_ProxyUserLen = 0;
    std::uint8_t g_ProxyPassLen = 0;
};

}  // namespace table
