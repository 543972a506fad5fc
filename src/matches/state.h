// The matches subsystem's own globals, held by the Client.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace matches {

// A match-room seat as the match table command reports it.
struct MatchSeatRec {
    std::string username;
    std::int32_t match_score = 0;
    std::int32_t match_sort = 0;
};

struct State {
    std::int16_t G_MatchType = 0;  // 1 a normal room, 2 and above a match room
    std::int32_t G_MatchID = 0;
    int AllMatchNum = 0;
    // The match room's four seats (command 47).
    std::array<MatchSeatRec, 4> MatchSeat{};
};

}  // namespace matches
