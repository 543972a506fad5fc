// The keep-alive and the restoring and minimising of the lobby window.
#pragma once

#include <string>

#include "app/client_fwd.h"

namespace protocol {

// The portal named in the welcome line after a successful login.
inline constexpr const char* kPortalAddress = "www.ossberg.com";

inline constexpr const char* kStartFailedText = "启动游戏失败，请重新在大厅就座后进入游戏！";
inline constexpr const char* kLoginRefusedText = "验证错误，请重新在大厅就座后进入游戏！";

void TimerKeepAlive_Timer(app::Client& c);

// How long the login (or reconnect) frame waits for its answer, as long as the connect waits.
inline constexpr int kLoginReplyWaitMs = 10'000;

// A login whose answer has not come within its wait has failed: the connection is closed; the
// first login of the run takes the path of a game that cannot start, and a reconnection attempt
// counts as failed (the reconnect window goes on with its next attempt).
void LoginReplyStep(app::Client& c);

// A refused login: the lobby is told (22) and the reason shown in the system line.
void RefuseLogin(app::Client& c, const char* text);
// The game cannot start: refused as above, the lobby restored, the program ends with `why`.
void StartFailed(app::Client& c, const std::string& why);

// Restore or minimise the lobby window; without one the program ends; a caption of blanks
// only does nothing.
void RestoreHall(app::Client& c);
void MinimizeHall(app::Client& c);

}  // namespace protocol
