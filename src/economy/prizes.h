// The prize pool, the own prize and the jade rewards, and the jade-task panel.
#pragma once

#include "app/client_fwd.h"

namespace economy {

// Refreshers the main timer runs while their flag is set.
void RefreshMyPrize(app::Client& c);
void EndJadePrize(app::Client& c);
void CheckPrizeAniEnd(app::Client& c);
void JadeSendReady(app::Client& c);
void RefreshPrizePool(app::Client& c);

// The jade tasks reset; the jade-task panel hidden with its list emptied.
void initJadeTask(app::Client& c);
void HideJadeTask(app::Client& c);
// The ready button: shows the jade won when a jade prize is pending, then arms the ready
// command that JadeSendReady sends 2000 ms later.
void ShowJadeNum(app::Client& c);

}  // namespace economy
