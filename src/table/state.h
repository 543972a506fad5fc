// The table subsystem's own globals, held by the Client.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace table {

struct State {
    // The program's command line as the lobby gave it; emptied once start-up has read it.
    std::string CommandLine;

    // Factors by which every designed control position and size is multiplied: both 1.0, or
    // both 0.78125 on screens smaller than 1024 x 768.
    double g_ScaleX = 1.0, g_ScaleY = 1.0;

    // Launch fields from the lobby's command line.
    std::string g_UserName;
    std::string g_Password;
    std::string g_ServerHost;
    std::uint16_t g_ServerPort = 0;
    std::int16_t ProxyType = 0;  // 0 direct, 5 SOCKS5
    std::string g_ProxyHost;
    std::uint16_t g_ProxyPort = 0;
    std::string g_ProxyUser;
    std::uint8_t g_ProxyUserLen = 0;
    std::string g_ProxyPass;
    std::uint8_t g_ProxyPassLen = 0;
    bool g_bCustomHall = false;
    std::string g_GameCaption;
    std::string g_BaseDir;
    std::int16_t g_SiteNo = 0;
    bool g_bSpectator = false;

    // Boss key and automatic play.
    bool g_bBossMode = false;
    bool g_bBossKey = false;
    bool F1_flag = false;

    bool g_bAdFailed = false;  // the advertisement page failed once: it stays hidden
    bool g_bNoClickYet = true;

    // Hover state of the toolbar and play buttons.
    std::array<int, 9> AnNiuHover{};
    std::array<int, 6> g_OpHover{};

    // Seat-change captions.
    int g_ShuffleIndex = 0;
    std::array<std::string, 4> ShuffleText;

    // The lobby-message handler that was in place before the main window's own.
    std::function<void(int, long, long)> g_OldWndProc;
    bool g_bWndProcInstalled = false;

    // Calls that still go to stand-ins of other subsystems, in order (see standins.h).
    std::vector<std::string> standinCalls;
};

}  // namespace table
