// The chat subsystem's own globals, held by the Client.
#pragma once

namespace chat {

struct State {
    bool g_bCanChat = false;  // the 800 ms send gate
    int g_ChatBlinkCount = 0;
};

}  // namespace chat
