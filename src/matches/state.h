// The matches subsystem's own globals, held by the Client.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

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

struct State {
    std::int16_t G_MatchType = 0;  // 1 a normal room, 2 and above a match room
    std::int32_t G_MatchID = 0;
    int AllMatchNum = 0;
    // The match room's four seats (command 47).
    std::array<MatchSeatRec, 4> MatchSeat{};
    // The owned items, from element 1 (element 0 stays empty).
    std::vector<ItemRec> MyItems = std::vector<ItemRec>(1);
};

}  // namespace matches
