// Points cards: the fives count 5, the tens and the kings 10; each has its picture in the
// points strip.
#pragma once

#include "rules/card.h"

namespace rules {

inline int cardPoints(int face) {
    if (face == 5)
        return 5;
    return face == 10 || face == 13 ? 10 : 0;
}

// The strip picture of a points card: five, ten and king of diamonds from 914, then clubs,
// hearts and spades.
inline int pointsPicture(int face, int suit) {
    return 914 + 3 * suitIndex(suit) + face / 6;
}

}  // namespace rules
