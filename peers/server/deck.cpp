/*
 * Builds the 108-card deck of two packs in index order, shuffles it from a seed by a draw that
 * gives the same order with any standard library, and deals it round four seats with eight cards
 * left. It also turns cards into short texts and back, counts points, and judges a trump
 * declaration against the declarer's cards and the declaration in force. Seat flags are single
 * bits 1, 2, 4, 8, which seatIndex and seatAfter turn into indexes 0..3 and back.
 */
#include "deck.h"

#include <random>

namespace peer {

int seatIndex(int flag) {
    // Only the low four bits count; the loop shifts until one bit is left, so the highest set bit
    // wins: 8 gives 3, 6 gives 2, and 0 or 1 gives 0.
    flag &= 15;
    int n = 0;
    while (flag > 1) {
        flag >>= 1;
        ++n;
    }
    return n;
}

int seatAfter(int flag, int steps) {
    // Wraps round the four seats: from flag 8 (index 3) one step gives 1 << 0 = 1.
    return 1 << ((seatIndex(flag) + steps) % 4);
}

std::vector<CardValue> orderedDeck() {
    std::vector<CardValue> deck;
    deck.reserve(kDeckCards);
    for (int pack = 0; pack < 2; ++pack) {
        for (int suit : {kDiamonds, kClubs, kHearts, kSpades})
            for (int face = 2; face <= 14; ++face)
                deck.push_back(rules::makeCard(face, suit, static_cast<int>(deck.size())));
        deck.push_back(rules::makeCard(15, 0, static_cast<int>(deck.size())));
        deck.push_back(rules::makeCard(16, 0, static_cast<int>(deck.size())));
    }
    return deck;
}

std::vector<CardValue> shuffledDeck(std::uint32_t seed) {
    std::vector<CardValue> deck = orderedDeck();
    // The engine's output is fixed by the standard; the draw below avoids the library's
    // distributions, whose results differ between implementations.
    std::mt19937 engine(seed);
    // Draws evenly from 0..n-1 by redrawing any value at or above the largest multiple of n not
    // over 2^32; e.g. n = 3 gives limit 2^32 - 1, so only 2^32 - 1 is redrawn.
    auto below = [&engine](std::uint32_t n) {
        const std::uint64_t span = std::uint64_t{1} << 32;
        const std::uint64_t limit = span - span % n;
        std::uint64_t r;
        do r = engine();
        while (r >= limit);
        return static_cast<std::size_t>(r % n);
    };
    // Fisher-Yates from the end: place i takes a card from places 0..i, and the loop stops at 1
    // because place 0 has no choice.
    for (std::size_t i = deck.size() - 1; i > 0; --i)
        std::swap(deck[i], deck[below(static_cast<std::uint32_t>(i + 1))]);
    return deck;
}

DealtCards dealCards(std::uint32_t seed) {
    const std::vector<CardValue> deck = shuffledDeck(seed);
    DealtCards out;
    // Card i goes to seat i % 4, so seat 0 gets deck cards 0, 4, ..., 96; the first 100 are dealt
    // and 100..107 form the kitty.
    for (int i = 0; i < 4 * kHandCards; ++i) out.hands[i % 4].push_back(deck[i]);
    out.kitty.assign(deck.begin() + 4 * kHandCards, deck.end());
    return out;
}

std::string cardText(CardValue card) {
    const int face = rules::pm(card);
    if (face == 15)
        return "LJ";
    if (face == 16)
        return "BJ";
    std::string text;
    switch (rules::hs(card)) {
        case kDiamonds:
            text = "D";
            break;
        case kClubs:
            text = "C";
            break;
        case kHearts:
            text = "H";
            break;
        case kSpades:
            text = "S";
            break;
        default:
            text = "?";
            break;
    }
    // Faces 11..14 print as J, Q, K and A, the others as numbers; a suit outside the four gives
    // "?".
    static const char* const kFaces[] = {"J", "Q", "K", "A"};
    if (face >= 11 && face <= 14)
        text += kFaces[face - 11];
    else
        text += std::to_string(face);
    return text;
}

std::string cardsText(const std::vector<CardValue>& cards) {
    std::string text;
    for (CardValue c : cards) {
        if (!text.empty())
            text += ',';
        text += cardText(c);
    }
    return text;
}

bool cardFromText(std::string_view text, CardValue& out) {
    if (text == "LJ" || text == "BJ") {
        // Jokers are read with suit 0, like orderedDeck's jokers, but always with index 0.
        out = rules::makeCard(text == "LJ" ? 15 : 16, 0, 0);
        return true;
    }
    if (text.size() < 2)
        return false;
    int suit = 0;
    switch (text[0]) {
        case 'S':
            suit = kSpades;
            break;
        case 'H':
            suit = kHearts;
            break;
        case 'C':
            suit = kClubs;
            break;
        case 'D':
            suit = kDiamonds;
            break;
        default:
            return false;
    }
    // The face follows the suit letter, so "H10" leaves "10"; anything not in the table, such as
    // "H1" or "H11", fails.
    const std::string_view face = text.substr(1);
    static const char* const kFaces[] = {"2", "3",  "4", "5", "6", "7", "8",
                                         "9", "10", "J", "Q", "K", "A"};
    for (int f = 2; f <= 14; ++f)
        if (face == kFaces[f - 2]) {
            out = rules::makeCard(f, suit, 0);
            return true;
        }
    return false;
}

CardValue cardOfIndex(int index) {
    static const std::vector<CardValue> deck = orderedDeck();
    // Built once on first use; an index outside 0..107 gives 0.
    return index >= 0 && index < kDeckCards ? deck[static_cast<std::size_t>(index)] : 0;
}

int cardPoints(CardValue card) {
    const int face = rules::pm(card);
    // Each pack's fives, tens and kings hold 20 + 40 + 40 = 100 points, so both packs hold 200.
    return face == 5 ? 5 : face == 10 || face == 13 ? 10 : 0;
}

int cardsPoints(const std::vector<CardValue>& cards) {
    int sum = 0;
    for (CardValue c : cards) sum += cardPoints(c);
    return sum;
}

int declarationFace(int suit, int trumpRank) {
    if (suit == kSmallJokers)
        return 15;
    if (suit == kBigJokers)
        return 16;
    return trumpRank;
}

std::string suitName(int suit) {
    switch (suit) {
        case kSpades:
            return "spades";
        case kHearts:
            return "hearts";
        case kClubs:
            return "clubs";
        case kDiamonds:
            return "diamonds";
        case kSmallJokers:
            return "small-jokers";
        case kBigJokers:
            return "big-jokers";
        default:
            return "";
    }
}

std::string refuseDeclaration(const Declaring& now, const Declaration& d,
                              const std::vector<CardValue>& hand, int trumpRank, bool checkOrder) {
    // A finished declaring refuses before the declaration itself is looked at.
    if (now.over)
        return "declaring is over: nobody declared";
    const bool jokers = d.suit == kSmallJokers || d.suit == kBigJokers;
    if (suitName(d.suit).empty())
        return "no such suit " + std::to_string(d.suit);
    if (d.cards != 1 && d.cards != 2)
        return "a declaration shows one or two cards, not " + std::to_string(d.cards);
    if (jokers && d.cards != 2)
        return "no trump is declared with a pair of jokers";
    int held = 0;
    for (CardValue c : hand) {
        // A joker pair counts cards of face 15 or 16 whatever their suit; a suit counts its
        // trump-rank cards only.
        if (jokers)
            held += rules::pm(c) == declarationFace(d.suit, trumpRank);
        else
            held += rules::pm(c) == trumpRank && rules::hs(c) == d.suit;
    }
    if (held < d.cards)
        return "the seat holds " + std::to_string(held) + " of the " + std::to_string(d.cards) +
               " cards";
    // With no declaration in force, or no order check, holding the cards is enough.
    if (!checkOrder || now.seat == 0)
        return "";
    if (now.seat == d.seat) {
        if (now.cards == 1 && d.cards == 2 && d.suit == now.suit)
            return "";
        return "the declarer may only turn its single card into a pair";
    }
    if (d.cards != 2)
        return "only a pair overturns a declaration";
    if (now.cards == 1)
        return "";
    // nowSuit is true for a suit pair in force (flags 1..8) and false for a joker pair (9, 10).
    // Big jokers beat anything but big jokers, small jokers beat only suit pairs, and a suit pair
    // needs a higher flag, e.g. spades (8) over hearts (4).
    const bool nowSuit = now.suit <= kSpades;
    if (d.suit == kBigJokers ? now.suit != kBigJokers
                             : (d.suit == kSmallJokers ? nowSuit : nowSuit && d.suit > now.suit))
        return "";
    return "the pair does not beat the " + suitName(now.suit) + " pair";
}

}  // namespace peer
