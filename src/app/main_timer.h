// The 50 ms main timer of the main window: the one list that fixes the order of the tick's
// steps. Each step belongs to the subsystem that owns it.
#pragma once

#include "app/client_fwd.h"

namespace app {

void TimerBong_Timer(Client& c);

}  // namespace app
