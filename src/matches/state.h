// The matches subsystem's own globals, held by the Client: the configured matches, the
// matches the server announces, the shown-match list, the match clock and the drawing
// constants of the ranking table.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "matches/hooks.h"

namespace matches {

// One owned item: its id, how many the player holds, and its index in the goods catalogue (0
// when the catalogue has no item of that id).
struct ItemRec {
    std::int32_t id = 0;
    std::int32_t count = 0;
    std::int16_t goodsIndex = 0;
};

// A match-room seat as the match table command reports it.
struct MatchSeatRec {
    std::string username;
    std::int32_t match_score = 0;
    std::int32_t match_sort = 0;
};

// Prize lines, indexed [row][rank]: row 0 the place text, row 1 the prize text, row 2 the
// jade amount as text (empty when the rank has no jade). Every row has one column per rank.
using PrizeTable = std::array<std::vector<std::string>, 3>;

// One match of the configuration file.
struct AllMatchRec {
    std::int32_t id = 0;
    std::string na;        // name
    std::string ex;        // sign-up fee list as written in the file
    std::string FeeText;   // the fee as display text
    std::int32_t utl = 0;  // smallest number of players
    std::int32_t ut = 0;   // largest number of players
    std::string des;
    std::string rl;
    std::string pz;  // prize table as written in the file
    PrizeTable PrizeLines;
    std::int16_t mtype = 0;  // 1 ordinary tables, 2 and above a match room
    std::string rm;
};

// One row of the room stake table: a room number (or "other") and the most cigarettes a
// player may stake in one hand there.
struct RoomChipRec {
    std::string id;
    std::int32_t num = 0;
};

// One row of a match ranking; the row's index is the place.
struct RankRowRec {
    std::string name;
    std::int32_t score = 0;
};

// One match the server announces.
struct CurMatchRec {
    std::int32_t CId = 0;
    std::int16_t PlayerCount = 0;
    std::int16_t RoundDone = 0;  // -1: this record shows a finished round
    std::string EndedStartText;
    PrizeTable EndedPrizeLines;
    std::int32_t EndedCount = 0;
    std::string LastStartText;
    std::string ChampionPrize;
    std::string ChampionName;
    std::string StartText;  // empty when there is no current round
    // The start as seconds since 1970 when a frame gave it (0: only the text is known); the
    // clock then compares the start as an absolute time rather than as a time of day.
    std::int64_t StartSeconds = 0;
    std::int32_t Duration = 0;
    std::string DurationText;
    std::uint8_t SignedUp = 0;
    std::int32_t SignedCount = 0;
    PrizeTable PrizeLines;
    std::string NextStartText;
    std::int32_t NextDuration = 0;
    std::string NextDurationText;
    std::int32_t NextSignedCount = 0;
    std::int16_t ConfigIndex = 0;  // index into AllMatch, 0 = not resolved
    std::uint8_t RoundState = 0;   // 0 not started, 1 running, 2 ended, 3 reset
    std::int32_t LeftSeconds = 0;
    double MyScore = 0;
    std::int32_t MyPlace = 0;                                       // 0 = no place
    std::vector<RankRowRec> RankRows = std::vector<RankRowRec>(1);  // index = place
    std::int64_t LastUpdate = 0;  // tick of the last sign-up exchange; 0 = none
    std::int16_t MatchType = 0;
};

// RGB(r, g, b) as a colour value with red in the low byte.
constexpr std::uint32_t Rgb(std::uint32_t r, std::uint32_t g, std::uint32_t b) {
    return r | (g << 8) | (b << 16);
}

struct State {
    std::int16_t G_MatchType = 0;  // 1 a normal room, 2 and above a match room
    std::int32_t G_MatchID = 0;

    // The configured matches and the room stake table (from element 1; the count is the last
    // valid index).
    std::vector<AllMatchRec> AllMatch = std::vector<AllMatchRec>(1);
    std::int16_t AllMatchNum = 0;
    std::vector<RoomChipRec> RoomChip = std::vector<RoomChipRec>(1);
    std::int16_t RoomChipNum = 0;
    // The matches the server announces, and the shown-match list made from them.
    std::vector<CurMatchRec> CurMatch = std::vector<CurMatchRec>(1);
    std::int16_t CurMatchNum = 0;
    std::vector<CurMatchRec> CurMatchShow = std::vector<CurMatchRec>(1);
    std::int16_t CurMatchShowNum = 0;

    // Flags.
    bool g_bMatchOn = false;
    bool g_bMatchConfigOK = false;
    bool g_bMatchListReady = false;
    bool g_bMyMatchListSeen = false;
    bool g_bMatchDownload = false;

    // The configuration file: its address, name and the server's digest.
    std::string MatchFileUrl;
    std::string MatchFileName;
    std::string Md5_Server;
    std::int16_t getCmd75_3 = 0;
    // The configuration file's download under way (0: none) and its size cap.
    std::uint64_t g_MatchFileRequest = 0;
    static constexpr std::size_t kMatchFileMaxBytes = std::size_t{1} << 20;

    // The match clock: server time in seconds since 1970 and the ticks (milliseconds of the
    // monotonic clock) that drive it.
    std::int64_t ServerTime = 0;
    std::int64_t g_TimeSyncTick = 0;
    std::int64_t g_ClockStepTick = 0;
    std::int64_t g_TimeAskTick = 0;  // 0 = no request pending
    std::int64_t g_MatchTipTick = 0;
    std::int64_t g_SortAskTick = 0;  // 0 = no ranking request pending
    // The server-time reply tick the clock last started from: the first pass after a new reply
    // runs at once.
    std::int64_t g_ClockSyncSeen = 0;
    std::vector<std::string> MatchTipLines = std::vector<std::string>(1);
    bool g_MatchPanelBusy = false;
    bool g_SortPanelBusy = false;
    std::int32_t g_AutoSignSeconds = 0;  // automatic sign-up window; 0 = off
    std::string g_ShownMatchName;

    // The ranking table's drawing constants.
    std::uint32_t SortHeadColor = Rgb(0, 254, 255);
    std::array<std::uint32_t, 4> SortColors{Rgb(255, 229, 0), Rgb(3, 255, 0), Rgb(0, 254, 255),
                                            Rgb(255, 255, 255)};
    std::int16_t SortRowHeight = 28;
    std::array<std::int16_t, 3> SortColWidth{55, 160, 90};
    float SortLeft = 25.0f;
    float SortTop = 68.0f;

    // The match room's four seats (command 47).
    std::array<MatchSeatRec, 4> MatchSeat{};
    // The owned items, from element 1 (element 0 stays empty).
    std::vector<ItemRec> MyItems = std::vector<ItemRec>(1);

    Hooks hooks;
};

}  // namespace matches
