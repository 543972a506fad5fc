#include "economy/timer_steps.h"

#include "app/client.h"
#include "economy/prizes.h"
#include "economy/props.h"

namespace economy {

void PrizeStep(app::Client& c) {
    const State& e = c.economy;
    if (e.g_bMyPrizeAni)
        RefreshMyPrize(c);
    if (e.g_bJadeAni)
        EndJadePrize(c);
    if (e.g_bJadeTimer)
        CheckPrizeAniEnd(c);
    if (e.g_bJadeReady)
        JadeSendReady(c);
    if (e.g_bPoolAni)
        RefreshPrizePool(c);
}

bool PropStep(app::Client& c) {
    if (!c.economy.g_bPropReady)
        return true;
    if (!PumpPropOutputs(c))
        return false;
    c.economy.hooks.ShowDeferredResult(c);
    ChestCountdown(c);
    return true;
}

}  // namespace economy
