// The media subsystem's own globals, held by the Client.
#pragma once

namespace media {

struct State {};

}  // namespace media
