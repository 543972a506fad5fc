// The foundations subsystem's own globals, held by the Client.
#pragma once

#include <array>
#include <string>

#include "foundations/seat_detail.h"

namespace foundations {

struct State {
    // Factors by which every designed control position and size is multiplied, set once by the
    // table at start-up for the screen and read by every subsystem that lays out controls.
    double g_ScaleX = 1.0, g_ScaleY = 1.0;

    // Each relative seat's player record (0 the own seat), written by the table's seating and
    // the coin and score updates; start-up stores a spectator's number in Detail(0).extra4.
    std::array<DetailRec, 4> Detail;

    // Picture-id tables filled by InitPicIds for the screen scale: each entry is a resource
    // number as decimal text, empty where there is no picture.
    std::array<std::string, 64> CardPicId;       // by card picture code
    std::array<std::string, 20> ButtonPicId;     // toolbar buttons, normal and hover pairs
    std::array<std::string, 8> DialogPicId;      // settings, exit and reconnect window buttons
    std::array<std::string, 10> OperationPicId;  // play-phase buttons
    std::array<std::string, 20> AvatarPicId;     // by figure number
    std::array<std::string, 4> ReadyPicId;       // seat ready marks
};

}  // namespace foundations
