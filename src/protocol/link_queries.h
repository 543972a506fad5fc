// What the subsystems above the link read of it: whether the player is in the room, how often
// the table was left (a wait that saw a leave ends there), the turn's check byte and what the
// login reply set.
#pragma once

#include <cstdint>
#include <string>

#include "app/client.h"

namespace protocol {

inline bool InRoom(const app::Client& c) {
    return c.protocol.link.g_bInRoom;
}

inline std::uint32_t LeaveCount(const app::Client& c) {
    return c.protocol.link.leaveCount;
}

inline const std::string& HallCaption(const app::Client& c) {
    return c.protocol.link.g_HallCaption;
}

inline std::uint8_t TurnCheck(const app::Client& c) {
    return c.protocol.link.optcheck;
}

inline std::int32_t TimeoutLimit(const app::Client& c) {
    return c.protocol.login.g_TimeoutLimit;
}

inline std::int16_t MinTurnSeconds(const app::Client& c) {
    return c.protocol.login.g_MinTurnSeconds;
}

// 0 until the first deal after the login.
inline std::int16_t HandState(const app::Client& c) {
    return c.protocol.login.g_HandState;
}

}  // namespace protocol
