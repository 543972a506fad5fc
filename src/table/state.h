// The table subsystem's own globals, held by the Client.
#pragma once

namespace table {

struct State {
    // Factors applied to every designed position and size: 1.0, or 0.78125 on small screens.
    double g_ScaleX = 1.0;
    double g_ScaleY = 1.0;
};

}  // namespace table
