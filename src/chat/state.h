// The chat subsystem's own globals, held by the Client.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "chat/speak_box.h"

namespace chat {

struct State {
    // The text the next chat frame carries; the senders empty it once queued.
    std::string g_ChatText;
    // Seat emoticons are showing, ticks since they were shown, time of the last one sent
    // (monotonic milliseconds; 0 when none was sent since start-up or the table was left).
    bool DBQS_flag = false;
    std::int32_t DBQS_Num = 0;
    std::int64_t DBQ_click_time = 0;
    bool g_bCanChat = false;  // the 800 ms send gate

    // The pending whisper: the prefix put into the chat box, the target's seat flag, and the
    // text that followed the prefix when the target was chosen.
    std::string g_WhisperName;
    std::int16_t g_WhisperSeat = 0;
    std::string g_ChatBody;
    // The box's text before a Backspace, and whether that Backspace cuts the whisper prefix.
    std::string SavedChatText;
    bool bCutWhisper = false;
    bool g_bChatFocus = false;

    // Alt (element 0) and C (element 1) pressed in turn: the history window's shortcut.
    std::array<std::int16_t, 2> g_KeyState{};

    // The emoticon window's page, 1 to 3.
    std::int16_t g_BQPage = 1;

    // The speech bubbles, one window per relative seat that has shown a phrase.
    std::vector<std::unique_ptr<SpeakBox>> speakBoxes;
};

}  // namespace chat
