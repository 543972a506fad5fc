// The matches subsystem's own globals, held by the Client.
#pragma once

namespace matches {

struct State {};

}  // namespace matches
