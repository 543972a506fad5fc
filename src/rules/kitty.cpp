/*
 * Scores faces 5, 10 and 13 and builds the bury frame. The points count every card given, while at
 * most kKittyCards server indexes are written from byte 16.
 */
#include "rules/kitty.h"

namespace rules {

int kittyPoints(std::span<const CardValue> cards) {
    int points = 0;
    for (CardValue v : cards) {
        const int face = pm(v);
        if (face == 5)
            points += 5;
        else if (face == 10 || face == 13)
            points += 10;
    }
    return points;
}

Frame buryFrame(std::uint8_t ownSeat, std::span<const CardValue> buried) {
    foundations::FrameBuilder b;
    b.byte(3, 4).byte(6, ownSeat);
    b.byte(12, static_cast<std::uint8_t>(kittyPoints(buried)));
    for (std::size_t k = 0; k < buried.size() && k < kKittyCards; ++k)
        b.byte(16 + k, serverIndex(buried[k]));
    return b.frame();
}

}  // namespace rules
