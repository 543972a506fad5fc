// The login reply, the keep-alive and the restoring and minimising of the lobby window.
#pragma once

#include "app/client_fwd.h"
#include "foundations/frame.h"

namespace protocol {

// The portal named in the welcome line after a successful login.
inline constexpr const char* kPortalAddress = "www.ossberg.com";

// Command 18 received: the server's answer to the login frame.
void DecodeLogin(app::Client& c, const foundations::Frame& message);
void TimerKeepAlive_Timer(app::Client& c);

// Restore or minimise the lobby window; without one the program ends; a blank caption does
// nothing.
void RestoreHall(app::Client& c);
void MinimizeHall(app::Client& c);

}  // namespace protocol
