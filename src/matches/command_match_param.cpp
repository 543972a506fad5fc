// Command 90: the automatic sign-up window, in seconds (0 = off). Taken in every room.
#include "app/client.h"
#include "matches/match_commands.h"
#include "matches/match_frame.h"

namespace matches {

void DecodeMatchParam(app::Client& c, const Frame& frame) {
    MatchReader r(frame);
    const std::int32_t seconds = r.le32(16);
    if (r.ok())
        c.matches.g_AutoSignSeconds = seconds;
}

}  // namespace matches
