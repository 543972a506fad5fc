// Command 81: the server's clock.
#include <optional>

#include "app/client.h"
#include "matches/match_commands.h"
#include "matches/match_frame.h"

namespace matches {

void DecodeTimeSync(app::Client& c, const Frame& frame) {
    MatchReader r(frame);
    const std::int32_t serverTime = r.le32(16);
    auto& m = c.matches;
    if (!r.ok() || !MatchesAvailable(m))
        return;
    // The server time is stored and the ask tick reset; the sync tick and the clock-step tick
    // share one reading of now, so both count from the same moment.
    m.ServerTime = serverTime;
    m.g_TimeAskTick = 0;
    const std::int64_t now = c.runtime().nowMs();
    m.g_TimeSyncTick = now;
    m.g_ClockStepTick = now;
}

}  // namespace matches
