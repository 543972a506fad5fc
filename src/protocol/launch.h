// What start-up hands the link: the way to the server, the lobby's caption and the login
// frame from the command line, the link's first state, and the connection by the route.
#pragma once

#include <string>

#include "app/client_fwd.h"
#include "foundations/frame.h"
#include "protocol/state.h"

namespace protocol {

// The rings empty, turns of at least a second, no login sent, no blink, no hand yet, no
// reconnection.
void StartLink(app::Client& c);
void SetRoute(app::Client& c, Route route);
void SetHallCaption(app::Client& c, std::string caption);
void SetLoginFrame(app::Client& c, const foundations::Frame& frame);
// The link is up to connect (the lobby's messages and the watchdog see it linked).
void SetLinked(app::Client& c);
// Connects by the route: directly (the rings emptied, the socket closed first if open, the
// main timer on and the login step waiting) or through the SOCKS5 proxy.
void ConnectByRoute(app::Client& c);

}  // namespace protocol
