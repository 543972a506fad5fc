// Routines whose real work comes with the chat window, the bubbles and the emoticons. Each
// does what its callers rely on and records its call for the tests.
#include "app/client.h"
#include "chat/chat.h"

namespace chat {

void ShowChatMessage(app::Client& c, const foundations::Frame&) {
    c.svc.probe.record("ShowChatMessage");
    auto& blink = c.protocol.blink;
    blink.g_bChatBlink = true;
    blink.g_ChatBlinkTicks = 0;
    blink.g_ChatBlinkCount = 8;
}

void HideSpeakBoxes(app::Client& c) {
    c.svc.probe.record("HideSpeakBoxes");
}

void ResetSpeakBoxes(app::Client& c) {
    c.svc.probe.record("ResetSpeakBoxes");
}

void UnloadSpeechBubbles(app::Client& c) {
    c.svc.probe.record("UnloadSpeechBubbles");
}

void ClearSeatEmoticons(app::Client& c) {
    c.svc.probe.record("ClearSeatEmoticons");
}

}  // namespace chat
