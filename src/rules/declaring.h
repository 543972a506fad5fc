// Declaring the trump suit: which declare buttons a hand allows, the command-10 frame a button
// sends, and the pictures of declared cards. Buttons 0..3 are spades, hearts, clubs and
// diamonds, 4 no trump, 5 pass.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "foundations/frame.h"
#include "rules/card.h"

namespace rules {

inline constexpr int kPassButton = 5;
inline constexpr int kNoTrumpButton = 4;

// The suit flag of a suit button (8, 4, 2, 1), and the suit button of a suit flag.
inline int buttonSuit(int button) {
    return 1 << (3 - button);
}
inline int suitButton(int suitFlag) {
    return 3 - suitIndex(suitFlag);
}
// The declare buttons' pictures: on 909 - 2b, off 908 - 2b.
inline int buttonOnPicture(int button) {
    return 909 - 2 * button;
}
inline int buttonOffPicture(int button) {
    return 908 - 2 * button;
}

// What the declaring state lets a hand declare.
struct Declaring {
    int g_ZhuPaiMian = 0;    // the trump rank
    int g_zhuhuase = 0;      // the declared suit: 0 nobody yet, 9 and 10 no trump suit
    int g_DeclareState = 0;  // relative seat of the declarer: 0 the own seat
    int g_DeclareCards = 0;  // cards shown by the declaration in force, 1 or 2
};

// For each button, the state a look at `cards` (the first cards of the own hand) switches it
// on with: 1 one trump-rank card of that suit, 2 a pair (for the no-trump button a pair of
// jokers); 0 for a button the cards leave alone. The pass button is never among them.
std::array<int, 6> declareOffers(const Declaring& state, std::span<const CardValue> cards);

// The five kinds of frame the declare buttons send.
enum class DeclareKind { OneCard, PairCounter, PairOther, NoTrump, Pass };

// What the command-10 frame carries besides its kind.
struct DeclareInput {
    std::uint8_t ownSeat = 0;  // the own seat flag
    int button = 0;            // the suit button pressed (0..3)
    int g_ZhuPaiMian = 0;
    int g_zhuhuase = 0;
    int g_DeclareSeat = 0;
    int g_BankerSeat = 0;
    std::int32_t g_HandCount = 0;
    int jiaoZhuUsed = 0;  // the pressed button's used mark
    int jokerPair = 0;    // 2 two big jokers, 1 two small ones, 0 neither
};

// The command-10 frame of a declaration or a pass; every byte not named is 0.
Frame declareFrame(DeclareKind kind, const DeclareInput& in);

// The picture code of a declared single card: suit flag `suit` (9 the small joker, 10 the big
// one) and face `face`; none when the pair has no card picture.
std::optional<int> declaredCardCode(int suit, int face);

// The relative seat (0 own, 1 left, 2 across, 3 right) of a seat byte whose low four bits hold
// a seat flag, seen from the own seat flag (its low four bits too); a byte that is no flag
// counts by its highest bit.
inline int relativeSeat(int seatByte, int ownSeat) {
    return (suitIndex(seatByte & 15) + 4 - suitIndex(ownSeat & 15)) & 3;
}

// The face text of a level or trump rank: J, Q, K, A, otherwise the number.
std::string faceText(int face);

}  // namespace rules
