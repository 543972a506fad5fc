// The result subsystem's own globals, held by the Client.
#pragma once

#include <array>
#include <cstdint>

#include "foundations/frame.h"

namespace result {

struct State {
    // From the hand result command until its display has run.
    bool g_bResultShowing = false;
    // A hand result waiting for the props plug-in: it waits in ResultMsg; g_bSettleWait once
    // the plug-in's settlement has come.
    bool g_bResultPending = false;
    bool g_bSettleWait = false;
    foundations::Frame ResultMsg{};

    // The room's wealth multiplier and each seat's.
    std::int32_t g_WealthRate = 0;
    std::array<std::int32_t, 4> WealthRate{};

    // The running totals of the hero list, by relative seat.
    std::array<std::int32_t, 4> g_TotalScore{};
};

}  // namespace result
