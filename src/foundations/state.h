// The foundations subsystem's own globals, held by the Client.
#pragma once

namespace foundations {

struct State {};

}  // namespace foundations
