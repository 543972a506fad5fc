// The protocol subsystem's own globals, held by the Client.
#pragma once

namespace protocol {

struct State {};

}  // namespace protocol
