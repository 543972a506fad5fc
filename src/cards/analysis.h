// Play analysis: pairs, the suit of a list of cards, the per-face table with its runs of
// consecutive pairs (tractors), the make-up of a play and its type. The table, the longest
// tractor and the make-up are shared results in the State that every analysis overwrites.
#pragma once

#include <span>

#include "cards/state.h"

namespace cards {

// Play types.
enum PlayType { kSingle = 1, kPair = 2, kThrow = 3, kTractor = 4 };
// Suit of a list whose cards belong to more than one group.
inline constexpr int kMixedSuit = 9;

bool IsPair(std::span<const CardValue> cards, int n, int start);
int GetSameHS(const State& st, std::span<const CardValue> cards, int n);
void newchupaidetail(State& st, std::span<const CardValue> cards, int n, int hs);
int GetChuPaiType(State& st, int n, std::span<const CardValue> cards);

// Adjacent identical cards, counted pairwise from the front (hand or selection order).
int countAdjacentPairs(std::span<const CardValue> cards);

}  // namespace cards
