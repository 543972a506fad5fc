// The economy subsystem's own globals, held by the Client.
#pragma once

namespace economy {

struct State {};

}  // namespace economy
