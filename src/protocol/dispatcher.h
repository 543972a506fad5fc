// The dispatcher: every frame received from the server enters here and goes to the decoder
// that the command's owner registered (Hooks::decode).
#pragma once

#include <cstdint>

#include "app/client_fwd.h"
#include "foundations/frame.h"

namespace protocol {

void MsgDecode(app::Client& c, const foundations::Frame& message);

// Whether a received command leaves the echo bytes as they are.
bool KeepsEchoBytes(std::uint8_t command);

}  // namespace protocol
