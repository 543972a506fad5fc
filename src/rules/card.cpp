/*
 * Turns card values into picture codes and tests the pictured ranges; suit flag 8 with face 2
 * gives 16 x 3 + 15 = 63.
 */
#include "rules/card.h"

namespace rules {

int pictureCode(CardValue v) {
    int f = pm(v);
    int r = f == 2 ? 15 : f == 15 ? 16 : f == 16 ? 17 : f;
    return 16 * suitIndex(hs(v)) + r;
}

bool isValidPictureCode(int code) {
    return (code >= 3 && code <= 31) || (code >= 35 && code <= 47) || (code >= 51 && code <= 63);
}

}  // namespace rules
