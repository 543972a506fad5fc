// Cards and hands: the parts of a card value, the trump test, the picture code, and the small
// operations on the four seats' hands.
#pragma once

#include <cstdint>

#include "app/client_fwd.h"
#include "cards/state.h"

namespace cards {

// Face 2..14, 15 small joker, 16 big joker.
inline int pm(CardValue v) {
    return static_cast<int>((v >> 8) & 0xFF);
}
// Suit flag 1, 2, 4, 8; 0 for jokers.
inline int hs(CardValue v) {
    return static_cast<int>(v % 16);
}
// The server's index of the physical card, the only part sent back.
inline std::uint8_t serverIndex(CardValue v) {
    return static_cast<std::uint8_t>(v >> 24);
}
inline CardValue makeCard(int face, int suit, int index) {
    return static_cast<CardValue>(suit & 0xFF) | (static_cast<CardValue>(face & 0xFF) << 8) |
           (static_cast<CardValue>(index & 0xFF) << 24);
}
// Equal cards have the same face and suit, whatever their server indexes.
inline bool sameCard(CardValue a, CardValue b) {
    return pm(a) == pm(b) && hs(a) == hs(b);
}
inline bool isJoker(CardValue v) {
    return pm(v) == 15 || pm(v) == 16;
}
bool isTrump(const State& st, CardValue v);
// Picture code 16 x suit index + r (r: the face for 3..14, 15 for a 2, 16 and 17 the jokers).
int pictureCode(CardValue v);
bool isValidPictureCode(int code);

void ShowCardPicture(app::Client& client, int seat, int index, int code);
bool IsCardInHand(const app::Client& client, int index);
int CheckJokerPair(const app::Client& client, int n);
void ClearCards(app::Client& client);
void ClearAllCards(app::Client& client);

}  // namespace cards
