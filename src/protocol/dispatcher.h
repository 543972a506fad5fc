// The dispatcher: every frame received from the server enters here.
#pragma once

#include "protocol/frame.h"

namespace app {
class Client;
}

namespace protocol {

void MsgDecode(app::Client& c, const Frame& message);

// Whether a received command leaves the echo bytes as they are.
bool KeepsEchoBytes(std::uint8_t command);

}  // namespace protocol
