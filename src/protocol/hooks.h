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

    // The props plug-in is loaded; shutting it down (no-op while it is not loaded); telling it
    // about the connection.
    bool (*PropLoaded)(const app::Client&) = nullptr;
    void (*ExitProp)(app::Client&, std::int16_t n) = nullptr;
    void (*rec_state)(app::Client&, int kind, bool flag) = nullptr;
    // The boss key was used: turns of at least a second.
    bool (*BossMode)(const app::Client&) = nullptr;
    // The own player is playing a hand (the lobby is told it is busy).
    bool (*Playing)(const app::Client&) = nullptr;
    // A result is being shown (a player's leaving waits behind it); a login ends it.
    bool (*ResultShowing)(const app::Client&) = nullptr;
    void (*EndResultShowing)(app::Client&) = nullptr;
    // Leaving the table and clearing it; false when another leave came meanwhile, and the
    // caller then stops: what follows belongs to that leave.
    bool (*LeaveAndClearTable)(app::Client&) = nullptr;
    // Leaving the table: the countdowns stop, play stops before the socket closes, the seats'
    // emoticons and the seat-change offer end, and after the close the table and what chat,
    // matches and the stake panels show are cleared.
    void (*StopCountdowns)(app::Client&) = nullptr;
    void (*StopPlaying)(app::Client&) = nullptr;
    void (*ClearEmoticons)(app::Client&) = nullptr;
    void (*EndShuffleOffer)(app::Client&) = nullptr;
    void (*ClearTableOnLeave)(app::Client&) = nullptr;
    // Connecting again: the ready button up and the turn clock hidden.
    void (*ReadyForConnect)(app::Client&) = nullptr;
    // The chat-window button shows ButtonPicId(picIndex).
    void (*ShowChatButton)(app::Client&, int picIndex) = nullptr;
    // The start-countdown animation stops, if it runs.
    void (*EndStartAni)(app::Client&) = nullptr;
    // The hero list's totals emptied.
    void (*ClearHeroTotals)(app::Client&) = nullptr;
};

}  // namespace protocol
