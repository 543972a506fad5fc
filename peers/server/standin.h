// What the table's stand-in players decide: when they declare, which eight cards they bury,
// what they lead and what they follow with. They play by the client's own rules library, so
// each of their plays is one the client's play check takes.
#pragma once

#include <optional>
#include <vector>

#include "deck.h"
#include "rules/card.h"
#include "rules/trick_lead.h"

namespace peer {

// The cards of one suit, its trump-rank cards included, that make a stand-in declare it.
inline constexpr int kDeclareSuitCards = 7;

// The declaration a stand-in at `seat` makes with the cards it has seen so far, or none. It
// declares a suit when it holds the trump rank of that suit among at least
// kDeclareSuitCards cards of it (with the pair when it holds both), turns its own single card
// into the pair when the second comes, and overturns another seat with a pair of such a suit.
// It never declares with jokers.
std::optional<Declaration> standInDeclaration(const Declaring& now, int seat,
                                              const std::vector<CardValue>& seen, int trumpRank);

// The eight cards a stand-in banker buries: the weakest cards of its plain suits that count
// no points, the shortest suits first; then what it must.
std::vector<CardValue> standInBury(const rules::Trump& trump, const std::vector<CardValue>& hand);

// A stand-in's lead from its hand (in the client's hand order): the weakest single of its
// longest plain suit, a card without its twin when there is one; without plain cards, its
// weakest trump.
std::vector<CardValue> standInLead(const rules::Trump& trump, const std::vector<CardValue>& hand);

// A stand-in's follow to `lead` from its hand (in the client's hand order): the client's follow
// hint, or, where the play check refuses the hint, the first play of the led cards (and then
// the others) that it takes. Empty when nothing is found.
std::vector<CardValue> standInFollow(const rules::Trump& trump, const rules::Lead& lead,
                                     const std::vector<CardValue>& hand, int seat);

}  // namespace peer
