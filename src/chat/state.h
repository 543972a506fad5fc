// The chat subsystem's own globals, held by the Client.
#pragma once

namespace chat {

struct State {};

}  // namespace chat
