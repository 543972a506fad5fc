// The cards subsystem's own globals, held by the Client.
#pragma once

namespace cards {

struct State {};

}  // namespace cards
