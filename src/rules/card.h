// Card values and the trump test: the parts of a card value, the trump state, the picture code.
#pragma once

#include <cstdint>

#include "foundations/frame.h"

namespace rules {

// A card value: byte 0 the suit flag (0 for jokers), byte 1 the face, byte 3 the server's
// index of the physical card. Held unsigned, so an index of 128..255 is a value like any other.
using CardValue = std::uint32_t;

using Frame = foundations::Frame;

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

// The index of a suit flag: 1, 2, 4, 8 give 0..3. Any other value gives the position of its
// highest bit (taken as 16 bits), so 9 and 10, the no-trump marks, give 3 and 0 gives 0.
inline int suitIndex(int flag) {
    auto v = static_cast<std::int16_t>(flag);
    int n = 0;
    while (v > 1) {
        v = static_cast<std::int16_t>(v / 2);
        ++n;
    }
    return n;
}

// The trump state: the trump rank and the trump suit flag (0 none yet, 9 and 10 no trump suit).
struct Trump {
    int g_ZhuPaiMian = 0;
    int g_zhuhuase = 0;
};

inline bool isTrump(const Trump& t, CardValue v) {
    int f = pm(v);
    return f == 15 || f == 16 || f == t.g_ZhuPaiMian || hs(v) == t.g_zhuhuase;
}

// Picture code 16 x suit index + r (r: the face for 3..14, 15 for a 2, 16 and 17 the jokers).
int pictureCode(CardValue v);
bool isValidPictureCode(int code);

}  // namespace rules
