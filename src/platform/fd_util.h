// Descriptors that the event loop watches: opened non-blocking and closed on exec, and let go of
// together with their watch.
#pragma once

#include "platform/runtime.h"

namespace platform {

// A socket of this domain and type, non-blocking and closed on exec; -1 with errno on failure.
int loopSocket(int domain, int type);

// Stops the watch (when there is one) and closes the descriptor (when open); both are reset.
void closeWatched(Runtime& rt, WatchId& watch, int& fd);

}  // namespace platform
