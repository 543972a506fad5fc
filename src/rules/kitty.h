// The kitty: the points of the cards the banker buries, the bury command (4) it sends, and
// which of its cards the countdown buries for it.
#pragma once

#include <cstdint>
#include <span>

#include "foundations/frame.h"
#include "rules/card.h"

namespace rules {

// The kitty's size and the most cards a hand holds (25 dealt and the kitty).
inline constexpr int kKittyCards = 8;
inline constexpr int kMaxHandCards = 33;

// 5 for each five, 10 for each ten and each king.
int kittyPoints(std::span<const CardValue> cards);

// Command 4 as the banker sends it: byte 3 = 4, byte 6 the own seat flag, byte 12 the points
// of the buried cards, bytes 16.. their server indexes in the order given (at most eight);
// every other byte 0.
Frame buryFrame(std::uint8_t ownSeat, std::span<const CardValue> buried);

// Whether a raised selection may be buried: exactly the kitty's eight cards.
inline bool canBury(int raised) {
    return raised == kKittyCards;
}

// The first slot of a hand of `held` cards that the countdown buries: the last eight cards
// (all of them in a shorter hand).
inline int firstAutoBuriedSlot(int held) {
    return held > kKittyCards ? held - kKittyCards : 0;
}

}  // namespace rules
