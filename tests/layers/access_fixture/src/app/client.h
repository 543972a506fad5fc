// The fixture's Client: the state of a foundation and of two subsystems, and their windows.
#pragma once

#include "alpha/main_form.h"
#include "beta/board_form.h"

namespace app {

class Client {
  public:
    base::State base;
    alpha::State alpha;
    beta::State beta;

    ui::FormSlot<alpha::MainForm> MainForm;
    ui::FormSlot<beta::BoardForm> Board;
};

}  // namespace app
