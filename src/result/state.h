// The result subsystem's own globals, held by the Client.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "result/hand_result.h"

namespace result {

struct State {
    // From the hand result command until its display has run.
    bool g_bResultShowing = false;
    // A hand result waiting for the props plug-in: it waits in ResultMsg, as read from its
    // frame; g_bSettleWait once the plug-in's settlement has come.
    bool g_bResultPending = false;
    bool g_bSettleWait = false;
    HandResult ResultMsg{};

    // The running totals of the hero list, by relative seat.
    std::array<double, 4> g_TotalScore{};
    // The room base coins of the last hand result.
    std::uint32_t g_HandBaseCoins = 0;

    // A hand result is being shown (its waits run); results that come meanwhile wait here,
    // each with the table it came at (the leave count then), and are shown after it, in order.
    struct WaitingResult {
        std::uint32_t table = 0;
        HandResult hand{};
    };
    bool roundScoreRunning = false;
    std::vector<WaitingResult> waitingResults;
};

}  // namespace result
