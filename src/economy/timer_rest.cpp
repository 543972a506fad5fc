/*
 * Tells whether the economy's timer steps are idle: no prize animation or jade wait, and props
 * unready or finished.
 */
#include "app/client.h"
#include "economy/props.h"

namespace economy {

bool TimerStepsAtRest(const app::Client& c) {
    const State& e = c.economy;
    if (e.g_bMyPrizeAni || e.g_bJadeAni || e.g_bJadeTimer || e.g_bJadeReady || e.g_bPoolAni)
        return false;
    return !e.g_bPropReady || (e.g_PropState <= 0 && !e.g_bBaoCountdown);
}

}  // namespace economy
