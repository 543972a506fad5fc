// The match tables: their reset at start-up, the lookups by id, the shown-match list made from
// the current matches, and the room type of a match.
#include <algorithm>

#include "app/client.h"
#include "matches/matches.h"

namespace matches {

void initMatchData(app::Client& c) {
    State& m = c.matches;
    m.g_AutoSignSeconds = 0;
    m.MatchTipLines.assign(1, std::string());
    m.AllMatchNum = 0;
    m.AllMatch.assign(1, AllMatchRec{});
    m.CurMatchNum = 0;
    m.CurMatch.assign(1, CurMatchRec{});
    m.CurMatchShowNum = 0;
    m.CurMatchShow.assign(1, CurMatchRec{});
    c.economy.MyGoodsShow.assign(1, ItemRec{});
    m.MyItems.assign(1, ItemRec{});
    m.getCmd75_3 = 0;
    m.g_bMyMatchListSeen = false;
    m.MatchFileUrl.clear();
    m.MatchFileName.clear();
    m.g_bMatchListReady = false;
    m.g_bMatchOn = false;
    m.Md5_Server.clear();
    m.g_bMatchDownload = false;
    m.g_bMatchConfigOK = false;
    m.g_SortAskTick = 0;
    m.g_MatchTipTick = 0;
    m.ServerTime = 0;
    m.g_TimeSyncTick = 0;
    m.g_ClockStepTick = 0;
    m.g_ClockSyncSeen = 0;
    m.g_TimeAskTick = 0;
    m.SortHeadColor = Rgb(0, 254, 255);
    m.SortColors = {Rgb(255, 229, 0), Rgb(3, 255, 0), Rgb(0, 254, 255), Rgb(255, 255, 255)};
    m.SortRowHeight = 28;
    m.SortColWidth = {55, 160, 90};
    m.SortLeft = 25.0f;
    m.SortTop = 68.0f;
}

std::int16_t FindMatchIndex(const State& m, std::int32_t id) {
    if (id == 0)
        return 0;
    const auto last = std::min<std::size_t>(
        static_cast<std::size_t>(std::max<std::int16_t>(m.AllMatchNum, 0)), m.AllMatch.size() - 1);
    for (std::size_t i = 1; i <= last; ++i)
        if (m.AllMatch[i].id == id)
            return static_cast<std::int16_t>(i);
    return 0;
}

std::int16_t FindCurMatchIndex(const State& m, std::int32_t id) {
    if (id == 0)
        return 0;
    const auto last = std::min<std::size_t>(
        static_cast<std::size_t>(std::max<std::int16_t>(m.CurMatchNum, 0)), m.CurMatch.size() - 1);
    for (std::size_t i = 1; i <= last; ++i)
        if (m.CurMatch[i].CId == id)
            return static_cast<std::int16_t>(i);
    return 0;
}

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
