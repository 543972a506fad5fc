// The protocol subsystem's own globals, held by the Client.
#pragma once

namespace protocol {

struct State {
    // Login, turn and automatic-play flags read and written by the card input.
    bool g_bInRoom = false;
    bool g_bPlaying = false;
    bool g_bMyTurn = false;
    bool g_bMyTurnCanPlay = false;
    bool g_bCanPlay = false;
    bool g_bILead = false;
    int g_TimeoutCount = 0;
    bool F1_flag = false;
};

}  // namespace protocol
