/*
 * Runs the economy's work for each timer tick. PrizeStep calls each prize or jade handler whose
 * flag is set. PropStep pumps the props plug-in's outputs, then shows the held result and counts
 * the chests down. TimerStepsAtRest reports when neither step would act.
 */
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
    // Nothing is shown or counted down after a false pump: it means the plug-in was shut down
    // mid-way.
    if (!PumpPropOutputs(c))
        return false;
    c.economy.hooks.ShowDeferredResult(c);
    ChestCountdown(c);
    return true;
}

bool TimerStepsAtRest(const app::Client& c) {
    const State& e = c.economy;
    if (e.g_bMyPrizeAni || e.g_bJadeAni || e.g_bJadeTimer || e.g_bJadeReady || e.g_bPoolAni)
        return false;
    return !e.g_bPropReady || (e.g_PropState <= 0 && !e.g_bBaoCountdown);
}

}  // namespace economy
