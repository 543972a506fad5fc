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

// The login (or reconnect) frame goes out: the login is under way for the lobby, and its answer
// is awaited from now on.
void LoginFrameSent(app::Client& c);
// The wait for an answer ends: the answer came, or the connection it was awaited on is replaced
// or closed.
void EndReplyWait(app::Client& c);

// A login whose answer has not come within its wait has failed: the connection is closed; the
// first login of the run takes the path of a game that cannot start, and after a reconnection
// attempt the watchdog finds the connection lost and reconnects again.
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
