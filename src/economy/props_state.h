// The props plug-in's display state: the chest tables it gave, the chests chosen, the label and
// effect countdowns of the effects clock, and the result display's running amounts.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "ui/picture.h"

namespace economy {

struct PropsState {
    // The chest tables, as the plug-in filled them (checked before a chest phase uses them).
    std::vector<std::array<std::int32_t, 2>> BaoIconPos;
    std::vector<std::int32_t> BaoCentre;
    std::vector<std::array<std::int32_t, 2>> BaoSeatPos;
    std::vector<std::int32_t> BaoLabelPos;
    std::vector<std::int16_t> BaoTiming;
    ui::Picture g_BaoChestPic;
    std::vector<std::int32_t> BaoChestSize;
    ui::Picture g_BaoPrizePic;
    std::vector<std::int32_t> BaoPrizeSize;

    // The chest chosen per relative seat (0 the own seat), -1 for none.
    std::array<std::int16_t, 4> BaoChosen{-1, -1, -1, -1};
    // Scratch lines of a "|"-joined result text, and the seat names of the result display.
    std::vector<std::string> PropResultLines;
    std::array<std::string, 4> PropSeatNames{};

    // The label's countdown and the chest effect's, both counted by TimerProp.
    bool g_bPropLabelOn = false;
    std::int16_t g_PropLabelTicks = 0;
    std::int16_t g_PropLabelLimit = 0;
    bool g_bPropEffectOn = false;
    std::int16_t g_PropEffectTicks = 0;
    std::int16_t g_PropEffectLimit = 0;

    // The result display's amounts per seat between its steps, and its column widths.
    std::array<float, 4> stepAmount{};
    std::array<double, 4> shownAmount{};
    std::int16_t nameWidth = 0;
    std::int16_t amountWidth = 0;

    // Raised each time the plug-in is shut down: a flight or effect that waited sees that the
    // plug-in went meanwhile and stops.
    std::uint32_t run = 0;
};

}  // namespace economy
