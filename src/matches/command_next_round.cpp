// Command 83: the times of a match's next round, which becomes the current one unless a round
// is still running.
#include <optional>

#include "app/client.h"
#include "matches/match_commands.h"
#include "matches/match_frame.h"
#include "matches/matches.h"

namespace matches {

namespace {

struct NextRoundFrame {
    std::int32_t id = 0;
    std::int32_t start = -1;  // -1: no start time
    std::int32_t duration = 0;
};

std::optional<NextRoundFrame> ReadNextRound(const Frame& frame) {
    MatchReader r(frame);
    NextRoundFrame s;
    s.id = r.le32(16);
    s.start = r.startOrNone(20);
    s.duration = r.le32(24);
    if (!r.ok())
        return std::nullopt;
    return s;
}

}  // namespace

void DecodeNextRound(app::Client& c, const Frame& frame) {
    auto& m = c.matches;
    const auto s = ReadNextRound(frame);
    // This lookup also checks MatchesAvailable; a frame that fails to read, or an unknown match,
    // gives 0.
    const std::int16_t k = s ? FrameMatchIndex(c, s->id, MatchesAvailable) : 0;
    if (k <= 0)
        return;
    CurMatchRec& r = m.CurMatch[static_cast<std::size_t>(k)];
    r.NextStartText = s->start >= 0 ? TimeNumToStr(c, s->start, true) : std::string();
    r.NextDuration = s->duration;
    r.NextDurationText = TimeNumToStr(c, s->duration, false);
    // After a state-1 command 75, the running round stays current and the next round's times are
    // only stored; otherwise the count is reset and the next round is made current, with a missing
    // start taken as 0 seconds.
    if (m.getCmd75_3 != 1) {
        r.SignedCount = 0;
        MakeNextRoundCurrent(m, r, s->start >= 0 ? s->start : 0);
    }
    // The state flag is reset to 0 whichever branch ran.
    m.getCmd75_3 = 0;
    splitMatchInfo(m);
    RefreshShownDetail(c, s->id, true);
}

}  // namespace matches
