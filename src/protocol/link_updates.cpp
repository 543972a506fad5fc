/*
 * Implements the single routines through which upper subsystems change link state: the turn check
 * byte, the minimum turn time, the hand's time limit and room key, the held plug-in frames, the
 * watchdog, the chat-button blink and the reconnection record.
 */
#include "protocol/link_updates.h"

#include <utility>

#include "app/client.h"
#include "protocol/rings.h"

namespace protocol {

void SetTurnCheck(app::Client& c, std::uint8_t check) {
    c.protocol.link.optcheck = check;
}

void ShortenTurns(app::Client& c) {
    c.protocol.login.g_MinTurnSeconds = 1;
}

// Returns true and clears the limit only when it was set; later calls return false until BeginHand
// or a login sets it again.
bool EndTimeLimit(app::Client& c) {
    auto& login = c.protocol.login;
    if (!login.g_bTimeLimit)
        return false;
    login.g_bTimeLimit = false;
    return true;
}

void BeginHand(app::Client& c, std::uint32_t roomKey) {
    c.protocol.login.g_HandState = 1;
    c.protocol.link.g_RoomKey = roomKey;
    c.protocol.login.g_bTimeLimit = true;
}

void ReleaseHeldFrames(app::Client& c) {
    Held& held = c.protocol.held;
    // Each pair copies its hold flag as it stands. An empty slot (command byte 0) or a slot still
    // held is skipped, and a sent slot gets command byte 0 so it is not sent twice.
    for (auto [frame, holding] :
         {std::pair{&held.HeldMsg1, held.g_bHold1}, std::pair{&held.HeldMsg2, held.g_bHold2}}) {
        if ((*frame)[3] == 0 || holding)
            continue;
        SendCommand(c, *frame);
        (*frame)[3] = 0;
    }
    // Both holds are cleared after the loop. A frame skipped because it was held keeps its command
    // byte and goes out on a later call.
    held.g_bHold2 = false;
    held.g_bHold1 = false;
}

void StopWatchdog(app::Client& c) {
    c.protocol.pump.Disconnect_Flag = false;
    c.protocol.pump.g_WatchTicks = 0;
}

void StartChatBlink(app::Client& c) {
    auto& blink = c.protocol.blink;
    blink.g_ChatBlinkCount = 8;
    blink.g_bChatBlink = true;
    blink.g_ChatBlinkTicks = 0;
}

void RestartChatBlink(app::Client& c) {
    c.protocol.blink.g_ChatBlinkCount = 8;
}

void HoldPluginFrames(app::Client& c) {
    auto& held = c.protocol.held;
    held = {};
    held.g_bHold1 = held.g_bHold2 = true;
}

void ResetReconnection(app::Client& c) {
    c.protocol.reconnect = {};
}

}  // namespace protocol
