// A seat's player information, from the seating command: read by every subsystem that names,
// pays or hears a player.
#pragma once

#include <cstdint>
#include <string>

namespace foundations {

// A seat's player information.
struct DetailRec {
    std::string username;
    std::string figure;
    std::uint8_t sex = 0;
    std::string area;
    double gameScore = 0;
    double memberLevel = 0;
    double coin = 0;
    double extra1 = 0;
    std::string levelTitle;
    double extra2 = 0;
    double extra3 = 0;
    double roomPlace = 0;
    std::int32_t logins = 0;
    std::int32_t drops = 0;
    std::int32_t wins = 0;
    std::int32_t losses = 0;
    std::string uid;
    std::string nameTag;
    std::string voiceSet;
    std::string voice;
    std::uint8_t voiceSex = 0;
    double extra4 = 0;
    std::int16_t vip = 0;
    bool operator==(const DetailRec&) const = default;
};

}  // namespace foundations
