// The table subsystem's own globals, held by the Client.
#pragma once

namespace table {

struct State {};

}  // namespace table
