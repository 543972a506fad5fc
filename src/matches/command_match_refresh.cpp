// Command 88: the player count on which a round's prizes are computed.
#include <optional>

#include "app/client.h"
#include "matches/match_commands.h"
#include "matches/match_frame.h"
#include "matches/matches.h"

namespace matches {

void DecodeMatchRefresh(app::Client& c, const Frame& frame) {
    MatchReader r(frame);
    const std::int32_t id = r.le32(16);
    const std::int32_t start = r.le32(20);
    const std::int32_t playerCount = r.le32(24);
    // A short frame changes nothing.
    if (!r.ok())
        return;
    auto& m = c.matches;
    // When InitMatchPrize returns false, the match info is not split again and the panel is not
    // refreshed.
    if (!InitMatchPrize(m, id, playerCount, TimeNumToStr(c, start, true)))
        return;
    splitMatchInfo(m);
    if (MatchPanelOpen(c))
        ShowMatchDetail(c, TagNumber(c.MainForm().LblMathStart[0].Tag));
}

}  // namespace matches
