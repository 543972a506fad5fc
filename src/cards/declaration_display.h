// What the table shows of the declarations: the kitty pile and its flight back to the middle,
// the declared cards and bubbles at the declarer's seat, the declarer's name and the places of
// the countdown picture. Each is a step of the trump declaration command.
#pragma once

#include <cstdint>

#include "app/client_fwd.h"

namespace cards {

// The bytes of a trump declaration frame that the display reads.
struct DeclarationBytes {
    std::uint8_t cards = 0;     // byte 8: 1, 2 or 9 a declaration, 4 a counter-declaring turn
    std::uint8_t face = 0;      // byte 9: the declared card's face, or the seat whose turn it is
    std::uint8_t kind = 0;      // byte 10
    std::uint8_t suit = 0;      // byte 12
    std::uint8_t banker = 0;    // byte 13
    std::uint8_t declarer = 0;  // byte 14: 10 nobody declared, 0 the name unchanged
    std::uint8_t offer = 0;     // byte 15: 9 offers nothing
    // The no-declaration report: neither suit nor declarer.
    bool nobodyDeclared() const { return suit == 10 && declarer == 10; }
};

// The bubbles and the counter-declaration picture hidden, the kitty pile laid out in the middle
// (painted into the flying picture on the hand's first declaration), its resting place kept.
void prepareDeclaringTable(app::Client& client);
// The kitty flies back from the banker's seat (g_KittyMode) and the pile shows again.
void returnKitty(app::Client& client);
// The declared card or pair at the declarer's relative seat r, with the bubble and the
// counter-declaration picture for another seat.
void showDeclaration(app::Client& client, const DeclarationBytes& d, int r);
// The declarer's name in the information panel, emptied when nobody declared.
void showDeclarerName(app::Client& client, const DeclarationBytes& d);
// The countdown picture and its seconds at relative seat r's place.
void placeCountdown(app::Client& client, int r);
// The countdown's seconds shown in green beside the picture, both in front.
void showCountdownSeconds(app::Client& client);

}  // namespace cards
