// Chat: the chat command, the speech bubbles and the seats' emoticons.
#pragma once

#include "app/client_fwd.h"
#include "foundations/frame.h"

namespace chat {

// Command 19.
void DecodeChatMsg(app::Client& c, const foundations::Frame& message);
// Shows a received chat frame: the line, quick phrase or emoticon, and the unread blink.
void ShowChatMessage(app::Client& c, const foundations::Frame& frame);

// The speech bubbles over the seats: hidden with the main window, shown again where they
// were, unloaded when the table is left.
void HideSpeakBoxes(app::Client& c);
void ResetSpeakBoxes(app::Client& c);
void UnloadSpeechBubbles(app::Client& c);

// The main timer's emoticon step: the seats' emoticons go after 3 s.
void ExpireSeatEmoticons(app::Client& c);
// The four seats' emoticon animations cleared.
void ClearSeatEmoticons(app::Client& c);

}  // namespace chat
