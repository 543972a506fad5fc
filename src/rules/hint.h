// The play hint: which cards of the own hand to raise as a proposal, for a lead or a follow.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "rules/card.h"
#include "rules/trick_lead.h"

namespace rules {

// How a hand slot stands when the hint starts. A Fixed slot can be neither raised nor counted
// (the client has no picture for it); slots past the end of the list given are Down.
enum class Slot : std::uint8_t { Down, Up, Fixed };

// The lead proposal: the last card, with the one before it when they make a pair (the first
// card of a hand of one or two). Returns the hand slots to raise.
std::vector<int> ChuPaiTishi(std::span<const CardValue> hand);

// The follow proposal for `lead`: as many cards as were led, raised on top of the slots already
// up (which are neither raised again nor counted). Returns the hand slots to raise, in the order
// chosen.
std::vector<int> YaPaiTishi(const Trump& trump, const Lead& lead, std::span<const CardValue> hand,
                            std::span<const Slot> slots = {});

}  // namespace rules
