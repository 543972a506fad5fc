// The stand-in server's prize desk: the player's cigarettes, the stakes, the prize pool and the
// lottery winners. It answers cigarette purchases and stakes (command 93), pool requests (95)
// and winners-list requests (94).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace peer {

using DeskFrame = std::array<std::uint8_t, 272>;

struct PrizeDesk {
    std::int32_t cigarettes = 5;  // the player's cigarettes at login
    std::int32_t price = 200;     // coins per cigarette, for the pool's share of a stake
    std::int64_t pool = 1234567;
    std::int32_t stake = 0;  // the last stake taken
    std::uint8_t echo[2] = {0, 0};

    // The frames the desk sends right after a login: the owned items (cigarettes, item 3).
    std::vector<DeskFrame> welcome() const;
    // Answers a client frame; an empty list for frames the desk does not serve. `note` says
    // what was done, for the log.
    std::vector<DeskFrame> answer(const std::uint8_t* frame, std::string& note);
};

}  // namespace peer
