// The matches subsystem's own globals, held by the Client.
#pragma once

#include <cstdint>

namespace matches {

struct State {
    std::int16_t G_MatchType = 0;  // 1 a normal room, 2 and above a match room
    std::int32_t G_MatchID = 0;
    int AllMatchNum = 0;
};

}  // namespace matches
