// The table's judging: the strength of the cards, the parts a play is made of, whether a throw
// stands, who wins a trick, and what a hand's points are worth in levels. The client judges
// none of this; it only mirrors what the table reports.
#pragma once

#include <array>
#include <vector>

#include "deck.h"
#include "rules/card.h"

namespace peer {

// The class a card follows: the trumps, or its suit (the suit flag).
inline constexpr int kTrumpClass = 16;
int cardClass(const rules::Trump& trump, CardValue card);
// The class of every card of `cards`, or 0 when they are of more than one (or none).
int playClass(const rules::Trump& trump, const std::vector<CardValue>& cards);

// A card's strength within its class. Plain cards count their face (2..14); among the trumps
// the trump suit's plain cards count their face too, then the trump rank of the other suits
// (all equal), the trump rank of the trump suit, the small joker and the big joker.
inline constexpr int kOffSuitRank = 97;
inline constexpr int kTrumpSuitRank = 98;
inline constexpr int kSmallJoker = 99;
inline constexpr int kBigJoker = 100;
int cardStrength(const rules::Trump& trump, CardValue card);

// One part of a play: a single, a pair, or a tractor of consecutive pairs.
struct Component {
    int pairs = 0;  // 0 a single, 1 a pair, 2 or more a tractor of that many pairs
    int top = 0;    // the strength of its highest card
    std::vector<CardValue> cards;
    int size() const { return pairs == 0 ? 1 : 2 * pairs; }
};

// The parts of `cards` (all of one class), as the client groups a throw: the longest runs of
// consecutive pairs as tractors, the other pairs, then the singles. Empty for a mixed set.
std::vector<Component> components(const rules::Trump& trump, const std::vector<CardValue>& cards);

struct ThrowJudgement {
    bool fails = false;
    int beatenBy = 0;               // seat flag of a seat that beats a part
    std::vector<CardValue> forced;  // the smallest part beaten: it stays on the table
};

// Whether the throw `cards` led by seat `leader` stands: it fails when another seat holds, in
// the lead's class, a part of the same kind that beats one of its parts (a higher single, a
// higher pair, a tractor as long with a higher top). `hands` are the seats' cards by seat
// index. The part forced is the smallest beaten one: fewest cards, then the weakest.
ThrowJudgement judgeThrow(const rules::Trump& trump, const std::vector<CardValue>& cards,
                          const std::array<std::vector<CardValue>, 4>& hands, int leader);

struct PlayOnTable {
    int seat = 0;
    std::vector<CardValue> cards;
};

// The winner of a trick, the lead first (after a failed throw, the part it kept). A follow
// can win only when all its cards are of the lead's class, or all trumps, and it has the
// lead's make-up (a tractor for each tractor of the lead, pairs for its pairs); it then wins
// with a stronger part of the lead's largest kind, trumps over the lead's suit. Equal
// strength keeps the earlier play.
int trickWinner(const rules::Trump& trump, const std::vector<PlayOnTable>& plays);

// What the kitty's points count when the catchers win the last trick: twice the cards of the
// largest part of that trick's lead.
int kittyMultiplier(int largestPartCards);

// A hand's points in levels. The catchers win with 80 points or more and go up one level for
// every 40 above 80; otherwise the banker's side goes up one level, two below 40, three at 0.
struct HandScore {
    int total = 0;  // the catchers' points with the kitty's, when they captured it
    bool bankersWin = false;
    int levels = 0;
};
HandScore scoreHand(int tablePoints, int kittyPoints, int multiplier);

// The next hand's banker: the banker again when its side won, else the catcher who plays
// after it.
int nextBanker(int banker, bool bankersWin);

// The two partnerships' levels (2..14): side 0 the seat flags 1 and 4, side 1 the seat flags
// 2 and 8.
struct Levels {
    std::array<int, 2> side{2, 2};
};
int sideOf(int seat);
// Raises `side` by `by` levels. A side that goes past the ace wins the game: both sides start
// again at 2, and the result is true.
bool raiseLevel(Levels& levels, int side, int by);

}  // namespace peer
