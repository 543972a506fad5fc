// The link with the lobby window: messages both ways and the wiring of the link's events.
#pragma once

#include "app/client_fwd.h"

namespace protocol {

inline constexpr int WM_HALL_CONNECT = 22;
inline constexpr int WM_HALL_LOGIN = 771;
inline constexpr int WM_HALL_LEAVE = 1024;
inline constexpr int WM_HALL_BUSY = 1125;
inline constexpr int WM_HALL_LOGGING = 1126;
inline constexpr int WM_HALL_DEAL = 1127;
inline constexpr int WM_SYSCOMMAND = 0x112;
inline constexpr long SC_RESTORE = 0xF120;
inline constexpr long SC_MINIMIZE = 0xF020;

// Posts `msg` with both parameters 0 to the lobby window found by its caption.
void PostLobby(app::Client& c, int msg);

// Looks for the lobby window by its caption; without it the program ends.
void CheckLobbyWindow(app::Client& c);
// The lobby hears of a deal when its window is there.
void TellLobbyOfDeal(app::Client& c);

// The main window's handling of the lobby's messages; true for the four it handles.
bool MainWndProc(app::Client& c, int msg, long wParam, long lParam);

// Connects the socket's and the lobby link's events, the main window's link timers and the
// reconnect window's load to their handlers. Start-up calls it once.
void WireLink(app::Client& c);

}  // namespace protocol
