// The two sorts of a hand. By suit: big jokers, small jokers, the trump rank by suit (spades,
// hearts, clubs, diamonds), then each suit in that order from ace down. By value: the trumps to
// the front, the trump suit's rank cards first among the rank cards, the trump suit's cards
// after the rank cards.
#pragma once

#include <span>
#include <vector>

#include "rules/card.h"

namespace rules {

std::vector<CardValue> sortbyhs(const Trump& trump, std::span<const CardValue> hand);
std::vector<CardValue> sortbyval(const Trump& trump, std::span<const CardValue> hand);

}  // namespace rules
