// The chat subsystem's own globals, held by the Client.
#pragma once

#include <cstdint>
#include <string>

namespace chat {

struct State {
    // The text the next chat frame carries; the senders empty it once queued.
    std::string g_ChatText;
    // Seat emoticons are showing, ticks since they were shown, time of the last one sent.
    bool DBQS_flag = false;
    std::int32_t DBQS_Num = 0;
    std::int64_t DBQ_click_time = 0;
    bool g_bCanChat = false;  // the 800 ms send gate
    // The pending whisper: the prefix put into the chat box and the target's seat flag.
    std::string g_WhisperName;
    std::int16_t g_WhisperSeat = 0;
    // The chat box has the keyboard focus.
    bool g_bChatFocus = false;
};

}  // namespace chat
