// A hand result that came while the props plug-in was loaded waits in ResultMsg; the main
// timer shows it once the plug-in's score data is ready, or at once when no settlement came.
#include "app/client.h"
#include "economy/props.h"
#include "result/result.h"

namespace result {

void ShowDeferredResult(app::Client& c) {
    State& r = c.result;
    auto& e = c.economy;
    if (!r.g_bResultPending)
        return;
    if (e.g_PropState > 0 && r.g_bSettleWait) {
        if (economy::GetScoreInfo(c) != 1)
            return;
        r.g_bSettleWait = false;
        r.g_bResultPending = false;
        e.g_bPropClicked = false;
        if (e.g_PropState == 2) {
            economy::PlayBaoXiang(c);  // the chests show the result when they are done
        } else {
            ShowHeldResult(c);
            if (e.g_PropState > 0)
                economy::InitShowNext(c, true);
        }
    } else if (e.g_PropState > 0) {
        r.g_bResultPending = false;
        ShowHeldResult(c);
        if (e.g_PropState > 0)
            economy::InitShowNext(c, true);
    } else {
        r.g_bResultPending = false;
        ShowHeldResult(c);
    }
}

bool DeferredResultAtRest(const app::Client& c) {
    return !c.result.g_bResultPending;
}

void DropHeldResult(app::Client& c) {
    State& r = c.result;
    r.g_bResultPending = false;
    r.g_bSettleWait = false;
}

}  // namespace result
