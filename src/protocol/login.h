// The keep-alive and the restoring and minimising of the lobby window.
#pragma once

#include "app/client_fwd.h"

namespace protocol {

// The portal named in the welcome line after a successful login.
inline constexpr const char* kPortalAddress = "www.ossberg.com";

void TimerKeepAlive_Timer(app::Client& c);

// Restore or minimise the lobby window; without one the program ends; a caption of blanks
// only does nothing.
void RestoreHall(app::Client& c);
void MinimizeHall(app::Client& c);

}  // namespace protocol
