// The match tables and flags reset at start-up.
#include <algorithm>

#include "app/client.h"
#include "matches/matches.h"

namespace matches {

// Every table gets one default record at index 0 and a count of 0, since lists are read from index
// 1 to their count. MatchTipLines starts with one empty line, so its size is not three and the
// first caption pass builds the invitation.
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

}  // namespace matches
