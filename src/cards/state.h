// The cards subsystem's own globals, held by the Client.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace cards {

// A seat record; record 0 is the own seat. Only the fields the server link reads so far.
struct CustomRec {
    std::string name;       // the account of the player in the seat
    std::uint8_t seat = 0;  // the seat flag 1, 2, 4 or 8; 0 until seated
};

struct State {
    std::array<CustomRec, 4> custom{};
};

}  // namespace cards
