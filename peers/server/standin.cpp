#include "standin.h"

#include <algorithm>
#include <array>

#include "judge.h"
#include "rules/hint.h"
#include "rules/play_check.h"

namespace peer {

namespace {

// The most follows the fallback search tries before it gives up.
constexpr long kMostTries = 200000;

// The suit index 0..3 of a suit flag.
std::size_t suitSlot(int suit) {
    // The arrays below have four entries and are indexed with this result, so every suit flag must
    // map to 0..3.
    return static_cast<std::size_t>(seatIndex(suit));
}

// The cards of `hand` at the given slots, in hand order.
std::vector<CardValue> atSlots(const std::vector<CardValue>& hand, const std::vector<int>& slots) {
    // Sorting the slots puts the cards in hand order, whatever order the hint or the search gave.
    // Slots outside the hand are skipped, so the result can be shorter than `slots`.
    std::vector<int> sorted = slots;
    std::sort(sorted.begin(), sorted.end());
    std::vector<CardValue> out;
    for (int s : sorted)
        if (s >= 0 && static_cast<std::size_t>(s) < hand.size())
            out.push_back(hand[static_cast<std::size_t>(s)]);
    return out;
}

bool takes(const rules::Trump& trump, const rules::Lead& lead, const std::vector<CardValue>& hand,
           int seat, const std::vector<int>& slots) {
    // Only the `accepted` flag of the check's answer is used; the third argument is always false
    // and the seat is narrowed to a byte.
    const std::vector<CardValue> selection = atSlots(hand, slots);
    return rules::checkPlay(trump, lead, false, static_cast<std::uint8_t>(seat), hand, selection)
        .accepted;
}

// Tries the choices of `k` slots of `from`, each added to `fixed`, until the play check takes
// one; `tries` counts down the checks allowed.
bool search(const rules::Trump& trump, const rules::Lead& lead, const std::vector<CardValue>& hand,
            int seat, const std::vector<int>& fixed, const std::vector<int>& from, int k,
            long& tries, std::vector<int>& found) {
    // Walks the k-combinations of `from` in order, starting at positions {0..k-1}. For n=4, k=2
    // that is (0,1),(0,2),(0,3),(1,2),(1,3),(2,3). With k=0, `fixed` alone is checked once.
    const int n = static_cast<int>(from.size());
    if (k < 0 || k > n)
        return false;
    std::vector<int> pick(static_cast<std::size_t>(k));
    for (int i = 0; i < k; ++i) pick[static_cast<std::size_t>(i)] = i;
    // Each check spends one try from the caller's counter. Running out returns false even while
    // untried choices remain.
    while (tries-- > 0) {
        std::vector<int> slots = fixed;
        for (int i : pick) slots.push_back(from[static_cast<std::size_t>(i)]);
        if (takes(trump, lead, hand, seat, slots)) {
            found = slots;
            return true;
        }
        // The next choice in order.
        int i = k - 1;
        while (i >= 0 && pick[static_cast<std::size_t>(i)] == n - k + i) --i;
        // No position can still advance, meaning each sits at its highest value n-k+i, so all
        // choices have been checked.
        if (i < 0)
            return false;
        // Advances that position and resets those after it to consecutive values, giving the next
        // choice in order: with n=4, k=2, (0,3) becomes (1,2).
        ++pick[static_cast<std::size_t>(i)];
        for (int j = i + 1; j < k; ++j)
            pick[static_cast<std::size_t>(j)] = pick[static_cast<std::size_t>(j - 1)] + 1;
    }
    return false;
}

}  // namespace

std::optional<Declaration> standInDeclaration(const Declaring& now, int seat,
                                              const std::vector<CardValue>& seen, int trumpRank) {
    if (now.over)
        return std::nullopt;
    // Counts each suit over the cards seen so far, jokers left out: all of its cards, and
    // separately its trump-rank cards.
    std::array<int, 4> suitCards{}, rankCards{};
    for (CardValue c : seen) {
        if (rules::isJoker(c))
            continue;
        ++suitCards[suitSlot(rules::hs(c))];
        if (rules::pm(c) == trumpRank)
            ++rankCards[suitSlot(rules::hs(c))];
    }
    // When this seat already holds the declaration, it only raises a single card to the pair of
    // the same suit. That happens only once it has seen two rank cards of that suit, and only for
    // a suit flag at most kSpades.
    if (now.seat == seat) {
        if (now.cards == 1 && now.suit <= kSpades && rankCards[suitSlot(now.suit)] >= 2)
            return Declaration{seat, 2, now.suit};
        return std::nullopt;
    }
    std::optional<Declaration> best;
    int bestCards = 0;
    for (int suit : {kSpades, kHearts, kClubs, kDiamonds}) {
        const std::size_t s = suitSlot(suit);
        // A suit qualifies with at least one rank card and kDeclareSuitCards cards. Among those
        // suits, only a strictly longer one replaces the best, so on a tie the earlier suit in
        // this list stays.
        if (rankCards[s] == 0 || suitCards[s] < kDeclareSuitCards || suitCards[s] <= bestCards)
            continue;
        // Uses the pair when the seat holds two or more rank cards. An empty answer from
        // refuseDeclaration means the declaration is allowed; a refused suit leaves the best so
        // far and its length unchanged.
        const Declaration d{seat, std::min(rankCards[s], 2), suit};
        if (!refuseDeclaration(now, d, seen, trumpRank).empty())
            continue;
        best = d;
        bestCards = suitCards[s];
    }
    return best;
}

std::vector<CardValue> standInBury(const rules::Trump& trump, const std::vector<CardValue>& hand) {
    std::array<int, 4> length{};
    for (CardValue c : hand)
        if (!rules::isTrump(trump, c))
            ++length[suitSlot(rules::hs(c))];
    // The order of giving up: plain cards without points, then plain points, then trumps; in
    // each, the shorter suit first and the weaker card first.
    auto rank = [&](CardValue c) {
        const bool trumps = rules::isTrump(trump, c);
        const int group = trumps ? 2 : cardPoints(c) > 0 ? 1 : 0;
        const int suitLength = trumps ? 0 : length[suitSlot(rules::hs(c))];
        // Keys compare in order: group, then suit length (0 for trumps), then strength.
        // stable_sort keeps hand order among equal keys. For example, a pointless card of a 2-card
        // suit, key {0,2,s}, goes before a pointless card of a 5-card suit.
        return std::array<int, 3>{group, suitLength, cardStrength(trump, c)};
    };
    std::vector<CardValue> order = hand;
    std::stable_sort(order.begin(), order.end(),
                     [&](CardValue a, CardValue b) { return rank(a) < rank(b); });
    // Keeps the first kKittyCards cards. A hand no longer than that is returned whole, in that
    // order.
    if (order.size() > kKittyCards)
        order.resize(kKittyCards);
    return order;
}

std::vector<CardValue> standInLead(const rules::Trump& trump, const std::vector<CardValue>& hand) {
    if (hand.empty())
        return {};
    std::array<int, 4> length{};
    for (CardValue c : hand)
        if (!rules::isTrump(trump, c))
            ++length[suitSlot(rules::hs(c))];
    // `suit` stays 0 when the hand holds no plain card, and 0 selects the trump pool below. On
    // equal lengths, the suit met first in hand order wins, because the comparison is strict.
    int suit = 0, longest = 0;
    for (CardValue c : hand) {
        if (rules::isTrump(trump, c))
            continue;
        const int l = length[suitSlot(rules::hs(c))];
        if (l > longest) {
            longest = l;
            suit = rules::hs(c);
        }
    }
    auto weaker = [&](CardValue a, CardValue b) {
        return cardStrength(trump, a) < cardStrength(trump, b);
    };
    std::vector<CardValue> pool;
    for (CardValue c : hand)
        if (suit == 0 ? rules::isTrump(trump, c)
                      : !rules::isTrump(trump, c) && rules::hs(c) == suit)
            pool.push_back(c);
    std::stable_sort(pool.begin(), pool.end(), weaker);
    // Returns the weakest card that has no copy in the pool; a count of 1 is the card itself. When
    // every card has its twin, the weakest card is returned.
    for (CardValue c : pool) {
        const auto twins = std::count_if(pool.begin(), pool.end(),
                                         [&](CardValue o) { return rules::sameCard(o, c); });
        if (twins == 1)
            return {c};
    }
    return {pool.front()};
}

std::vector<CardValue> standInFollow(const rules::Trump& trump, const rules::Lead& lead,
                                     const std::vector<CardValue>& hand, int seat) {
    const std::vector<int> hint = rules::YaPaiTishi(trump, lead, hand);
    if (takes(trump, lead, hand, seat, hint))
        return atSlots(hand, hint);
    // The fallback needs as many cards as were led. A count of zero, or more than the hand holds,
    // gives no play.
    const int n = lead.formerNum;
    if (n <= 0 || static_cast<std::size_t>(n) > hand.size())
        return {};
    std::vector<int> led, others;
    for (std::size_t i = 0; i < hand.size(); ++i) {
        const CardValue c = hand[i];
        // Against a trump lead, a card follows if it is a trump. Otherwise it follows when it has
        // the led suit and its face is not trump.g_ZhuPaiMian.
        const bool follows =
            lead.formerZhu ? rules::isTrump(trump, c)
                           : rules::hs(c) == lead.formerHS && rules::pm(c) != trump.g_ZhuPaiMian;
        (follows ? led : others).push_back(static_cast<int>(i));
    }
    long tries = kMostTries;
    std::vector<int> found;
    const int nLed = static_cast<int>(led.size());
    // With enough led cards, only choices among them are tried. Otherwise every led card is kept
    // and the shortfall n - nLed comes from the rest: with n=3 and 1 led card, that card plus 2 of
    // the others.
    if (nLed >= n) {
        if (search(trump, lead, hand, seat, {}, led, n, tries, found))
            return atSlots(hand, found);
    } else if (search(trump, lead, hand, seat, led, others, n - nLed, tries, found)) {
        return atSlots(hand, found);
    }
    return {};
}

}  // namespace peer
