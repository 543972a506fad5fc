// The result subsystem's own globals, held by the Client.
#pragma once

namespace result {

struct State {};

}  // namespace result
