// Routines whose real work comes with the score board. Each does what its callers rely on.
#include "app/client.h"
#include "economy/props.h"
#include "result/result.h"

namespace result {

void ShowRoundScore(app::Client& c, const foundations::Frame&) {
    c.svc.probe.record("ShowRoundScore");
    // The hand is over: the next hand's table is still to be cleared, once.
    c.table.g_bReady = false;
    if (!c.table.g_bSpectator) {
        auto& cd = c.protocol.countdown;
        cd.g_bReadyCountdown = true;
        cd.g_ReadyTicks = 0;
        cd.g_CountSeconds = c.table.g_bBossKey ? 1 : 15;
    }
    c.cards.g_DealCount = 0;
    c.result.g_bResultShowing = false;
    if (c.economy.g_bPropExitPending)
        economy::ExitProp(c, 0);
    else
        c.economy.g_PropResultState = 2;
}

void LoadRoundRecord(app::Client& c, std::int16_t hand) {
    c.svc.probe.record("LoadRoundRecord " + std::to_string(hand));
}

std::int32_t GetMinWealthRate(const app::Client& c) {
    std::int32_t least = 0;
    for (std::int32_t rate : c.result.WealthRate)
        if (rate > 0 && (least == 0 || rate < least))
            least = rate;
    return least;
}

}  // namespace result
