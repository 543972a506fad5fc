// The stand-in table's cards: two packs shuffled by a seed and dealt to four seats, the short
// card texts of the log, and the rule by which the table takes or refuses a trump declaration.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "rules/card.h"

namespace peer {

using rules::CardValue;

inline constexpr int kDeckCards = 108;  // two packs of 54
inline constexpr int kHandCards = 25;
inline constexpr int kKittyCards = 8;

// Suit flags of a declaration: the four suits, and the two joker pairs that declare no trump.
inline constexpr int kDiamonds = 1;
inline constexpr int kClubs = 2;
inline constexpr int kHearts = 4;
inline constexpr int kSpades = 8;
inline constexpr int kSmallJokers = 9;
inline constexpr int kBigJokers = 10;

// The index 0..3 of a seat flag 1, 2, 4, 8 (the highest of its low four bits; 0 for none).
int seatIndex(int flag);
// The seat flag `steps` places on from `flag` (1: the seat on its left).
int seatAfter(int flag, int steps);

// The two packs in index order (the index is the card's byte 3): for each pack, diamonds,
// clubs, hearts and spades from 2 to ace, then the small and the big joker.
std::vector<CardValue> orderedDeck();
// The deck shuffled by `seed`; the same seed gives the same order on every machine.
std::vector<CardValue> shuffledDeck(std::uint32_t seed);

struct DealtCards {
    std::array<std::vector<CardValue>, 4> hands;  // by seat index: 25 cards each, in deal order
    std::vector<CardValue> kitty;                 // the last 8 cards
};
// Deals the shuffled deck one card at a time round the seats (seat index 0 first).
DealtCards dealCards(std::uint32_t seed);

// "S2", "H10", "DA", "CQ"; "LJ" the small joker, "BJ" the big one.
std::string cardText(CardValue card);
std::string cardsText(const std::vector<CardValue>& cards);
// Reads a card written as `cardText` writes it: a card of index 0 (its face and suit only).
bool cardFromText(std::string_view text, CardValue& out);
// The card with server index `index` (0..107) of the two packs.
CardValue cardOfIndex(int index);
// Points of a card: 5 for a five, 10 for a ten or a king; 0 for the others.
int cardPoints(CardValue card);
int cardsPoints(const std::vector<CardValue>& cards);

// The face a declaration's frame carries: the trump rank for a suit, 15 and 16 for the
// small and the big jokers.
int declarationFace(int suit, int trumpRank);
// "spades", "hearts", "clubs", "diamonds", "small-jokers", "big-jokers"; "" for other flags.
std::string suitName(int suit);

struct Declaration {
    int seat = 0;   // seat flag of the declarer
    int cards = 0;  // 1 or 2
    int suit = 0;   // 1, 2, 4, 8, or 9 / 10 for a joker pair
};

// The declaring of the hand so far.
struct Declaring {
    int seat = 0;  // seat flag of the declarer in force; 0 none yet
    int cards = 0;
    int suit = 0;
    bool over = false;  // nobody declared and the table said so: no more declarations
};

// Why `d` may not be made now with `hand` (the declarer's cards) at trump rank `trumpRank`;
// "" when it may. With `checkOrder` false only the cards are checked, not whether the
// declaration beats the one in force. The order: anything first; the declarer in force may
// only turn a single card into a pair of the same suit; another seat overturns a single card
// with any pair, and a pair only with a pair of a higher suit (spades over hearts over clubs
// over diamonds), the small jokers over any suit pair, the big jokers over all but themselves.
std::string refuseDeclaration(const Declaring& now, const Declaration& d,
                              const std::vector<CardValue>& hand, int trumpRank,
                              bool checkOrder = true);

}  // namespace peer
