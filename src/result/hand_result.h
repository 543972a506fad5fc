// The hand-result frame (command 9) as the client reads it.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "foundations/frame.h"

namespace result {

// One player's part of the result; the seat flag names the player.
struct HandRecord {
    std::uint8_t tablePoints = 0;
    std::uint8_t kittyPoints = 0;
    std::uint8_t kittyMultiplier = 0;
    std::uint16_t totalPoints = 0;
    // 1 banker, 2 banker who gives up the bank, 3 the banker's partner, 4 next hand's banker.
    std::uint8_t role = 0;
    std::uint8_t failedThrows = 0;
    // Coins won or lost (no sign: `result` tells which), and the second amount of mode 0.
    double amount = 0;
    std::uint8_t result = 0;  // 1 won
    std::uint8_t level = 0;
    double second = 0;
    std::uint8_t seatFlag = 0;
    bool operator==(const HandRecord&) const = default;
};

struct HandResult {
    std::uint32_t baseCoins = 0;
    std::uint8_t mode = 0;
    std::uint8_t levelState = 0;
    std::uint8_t currency = 0;  // 1 coins, else gold bars
    std::uint8_t kittyCount = 0;
    // The kitty: faces (2..14, 15 small joker, 16 big joker) and suit flags, 0 beyond the count.
    std::array<std::uint8_t, 8> kittyFace{};
    std::array<std::uint8_t, 8> kittySuit{};
    std::array<HandRecord, 4> records{};
    std::uint8_t coinCap = 0;
    bool operator==(const HandResult&) const = default;
};

inline constexpr int kKittyCards = 8;

// Reads a command-9 frame; nothing when the frame is too short for its fields. The records'
// seat flags are kept as sent, whatever seats they name (the sheet takes each record's seat
// from its flag). The kitty count is taken as at most 8, the base coins as an unsigned 32-bit
// and the total points as an unsigned 16-bit number.
std::optional<HandResult> ReadHandResult(const foundations::Frame& frame);

}  // namespace result
