// What the server link calls in the subsystems above it. The link includes none of them: each
// hook is set once, when the Client is wired, to the routine of the subsystem that owns it.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "app/client_fwd.h"
#include "foundations/frame.h"

namespace protocol {

// Handles one received frame (the frame is the global `message`).
using Decoder = std::function<void(app::Client&, const foundations::Frame&)>;

struct Hooks {
    // The dispatcher's table: the decoder of each command number, and the one for numbers
    // without their own.
    std::array<Decoder, 256> decode;
    Decoder decodeOther;

    // Shuts the props plug-in down (no-op while it is not loaded).
    void (*ExitProp)(app::Client&, std::int16_t n) = nullptr;
    // Tells the props plug-in about the connection.
    void (*rec_state)(app::Client&, int kind, bool flag) = nullptr;
    // The table between hands: the cards cleared, the table reset.
    void (*ClearAllCards)(app::Client&) = nullptr;
    void (*ResetTable)(app::Client&) = nullptr;
    // Leaving the table also clears what chat, matches and the stake panels show.
    void (*UnloadSpeechBubbles)(app::Client&) = nullptr;
    void (*HideMatchPanels)(app::Client&) = nullptr;
    void (*InitChipUI)(app::Client&) = nullptr;
    void (*initJadeTask)(app::Client&) = nullptr;
};

}  // namespace protocol
