/*
 * Reorders a copy of a hand. sortbyhs places cards block by block with swaps, k marking the end of
 * what is placed, and then sorts each plain-suit block from high face to low. sortbyval moves
 * trump-suit cards forward with order-keeping erase and insert.
 */
#include "rules/sort.h"

#include <algorithm>
#include <array>

namespace rules {

std::vector<CardValue> sortbyhs(const Trump& trump, std::span<const CardValue> hand) {
    std::vector<CardValue> card(hand.begin(), hand.end());
    int n = static_cast<int>(card.size());
    auto swapValues = [&](int a, int b) { std::swap(card[a], card[b]); };

    int k = 0;
    // At most two face-16 cards go first, then face-15 cards while fewer than four cards are
    // placed. Suit flags then run 8, 4, 2, 1.
    for (int i = 0; i < n && k < 2; ++i)
        if (pm(card[i]) == 16)
            swapValues(i, k++);
    for (int i = k; i < n && k < 4; ++i)
        if (pm(card[i]) == 15)
            swapValues(i, k++);
    for (int s = 3; s >= 0; --s) {
        int suit = 1 << s;
        for (int i = k; i < n; ++i)
            if (pm(card[i]) == trump.g_ZhuPaiMian && hs(card[i]) == suit)
                swapValues(i, k++);
    }
    int k0 = k;
    std::array<int, 4> groupSize{};
    for (int s = 3; s >= 0; --s) {
        int suit = 1 << s, count = 0;
        for (int i = k0; i < n; ++i)
            if (i >= k && pm(card[i]) != trump.g_ZhuPaiMian && hs(card[i]) == suit) {
                swapValues(i, k++);
                ++count;
            }
        // groupSize records each suit's block so the sort below stays inside it. Cards of no
        // matched suit stay unsorted at the end.
        groupSize[static_cast<std::size_t>(3 - s)] = count;
    }
    int from = k0;
    for (int size : groupSize) {
        for (int a = from; a < from + size; ++a)
            for (int b = a + 1; b < from + size; ++b)
                if (pm(card[a]) < pm(card[b]))
                    swapValues(a, b);
        from += size;
    }
    return card;
}

std::vector<CardValue> sortbyval(const Trump& trump, std::span<const CardValue> hand) {
    std::vector<CardValue> work(hand.begin(), hand.end());
    int n = static_cast<int>(work.size());
    auto insertAt = [&](int from, int to) {
        CardValue v = work[from];
        work.erase(work.begin() + from);
        work.insert(work.begin() + to, v);
    };
    int j = static_cast<int>(
        std::count_if(work.begin(), work.end(), [](CardValue v) { return isJoker(v); }));
    // The rank cards are taken to fill slots j..t-1 right after the jokers, which holds for a hand
    // in sortbyhs order.
    int t = j;
    for (int p = j; p < n; ++p)
        if (pm(work[p]) == trump.g_ZhuPaiMian)
            ++t;
    // insertAt shifts the skipped cards right by one, so the next unread card stays at p + 1 and
    // their order is kept.
    for (int p = j, end = t; p < end; ++p)
        if (pm(work[p]) == trump.g_ZhuPaiMian && hs(work[p]) == trump.g_zhuhuase)
            insertAt(p, j++);
    for (int p = t; p < n; ++p)
        if (hs(work[p]) == trump.g_zhuhuase)
            insertAt(p, t++);
    return work;
}

}  // namespace rules
