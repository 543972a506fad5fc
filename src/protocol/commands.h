// The link's own commands: the server's answers to the login and to the reconnect frame.
#pragma once

#include "app/client_fwd.h"
#include "foundations/frame.h"

namespace protocol {

// Command 18, the login reply.
void DecodeLogin(app::Client& c, const foundations::Frame& message);
// Command 29, the reconnect reply.
void DecodeReconnectAck(app::Client& c, const foundations::Frame& message);

}  // namespace protocol
