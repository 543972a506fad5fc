// Play analysis: pairs, the suit of a list of cards, the per-face table with its runs of
// consecutive pairs (tractors), the make-up of a play and its type.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "rules/card.h"

namespace rules {

// Play types.
enum PlayType { kSingle = 1, kPair = 2, kThrow = 3, kTractor = 4 };
// Suit of a list whose cards belong to more than one group.
inline constexpr int kMixedSuit = 9;

// One record of the per-face analysis table.
struct FaceDetail {
    std::int16_t count = 0;
    std::int16_t first = 0;   // position of the first card filed here
    std::int16_t second = 0;  // position of the second card filed here
    std::int16_t runLength = 0;
    std::int16_t reserved = 0;
};

// What an analysis of a list finds.
struct Analysis {
    // The per-face table, indexed by effective face 2..20 (0 and 1 unused).
    std::array<FaceDetail, 21> PaiMianDetail{};
    // Cards in the longest tractor (a lone trump pair counts as 2 in the trump order).
    int m_LDlength = 0;
    // Make-up: 1 singles, 2 pairs, 4 tractors, or-ed.
    int ChuPaiKind = 0;
    // The list was analysed as trumps.
    bool ZhuFlag = false;
};

bool IsPair(std::span<const CardValue> cards, int n, int start);
int GetSameHS(const Trump& trump, std::span<const CardValue> cards, int n);
// Analyses the first n cards as cards of suit `hs` (the trump suit's flag: as trumps).
Analysis newchupaidetail(const Trump& trump, std::span<const CardValue> cards, int n, int hs);
int GetChuPaiType(const Trump& trump, int n, std::span<const CardValue> cards);

// Adjacent identical cards, counted pairwise from the front (hand or selection order).
int countAdjacentPairs(std::span<const CardValue> cards);

}  // namespace rules
