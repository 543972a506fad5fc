// The shown-match list made from the current matches, and the room type of a configured match.
#include <algorithm>

#include "app/client.h"
#include "matches/matches.h"

namespace matches {

std::int16_t GetMatchType(app::Client& c, std::int32_t id) {
    const State& m = c.matches;
    const std::int16_t i = FindMatchIndex(m, id);
    return i > 0 ? m.AllMatch[static_cast<std::size_t>(i)].mtype : 1;
}

void splitMatchInfo(State& m) {
    m.CurMatchShowNum = 0;
    m.CurMatchShow.assign(1, CurMatchRec{});
    const auto last = std::min<std::size_t>(
        static_cast<std::size_t>(std::max<std::int16_t>(m.CurMatchNum, 0)), m.CurMatch.size() - 1);
    for (std::size_t i = 1; i <= last; ++i) {
        const CurMatchRec& r = m.CurMatch[i];
        // The shown count is 16-bit: a list that would pass it ends there.
        if (m.CurMatchShow.size() > 32766)
            break;
        if (!r.StartText.empty()) {
            CurMatchRec copy = r;
            copy.RoundDone = 0;
            m.CurMatchShow.push_back(std::move(copy));
        }
        if (!r.LastStartText.empty() && r.RoundDone != 0) {
            if (m.CurMatchShow.size() > 32767)
                break;
            CurMatchRec done = r;
            done.StartText = r.LastStartText;
            done.StartSeconds = 0;
            done.RoundDone = -1;
            done.SignedUp = 0;
            done.RoundState = 0;
            done.SignedCount = 0;
            m.CurMatchShow.push_back(std::move(done));
        }
    }
    m.CurMatchShowNum = static_cast<std::int16_t>(m.CurMatchShow.size() - 1);
}

}  // namespace matches
