// The table subsystem's own globals, held by the Client.
#pragma once

namespace table {

struct State {
    // Factors by which every designed control position and size is multiplied.
    double g_ScaleX = 1.0, g_ScaleY = 1.0;
};

}  // namespace table
