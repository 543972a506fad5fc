// The table subsystem's own globals, held by the Client.
#pragma once

namespace table {

struct State {
    // The boss key was used (or the lobby asked for its own caption).
    bool g_bBossMode = false;
    // Automatic mode after a boss key or too many expired turns.
    bool F1_flag = false;
};

}  // namespace table
