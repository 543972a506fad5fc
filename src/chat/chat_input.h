// The chat box on the table: Enter sends the typed line (a whisper when a seat's avatar was
// clicked), Backspace into the whisper prefix drops the whisper, and a gate of 800 ms lies
// between two lines.
#pragma once

#include "app/client_fwd.h"

namespace chat {

inline constexpr int kEnterKey = 13;
inline constexpr int kBackspaceKey = 8;

void Chat_KeyPress(app::Client& c, int& keyAscii);
void Chat_Change(app::Client& c);
void Chat_GotFocus(app::Client& c);
void Chat_LostFocus(app::Client& c);
// A click on the avatar of relative seat `index`: the next line goes to that player alone.
void Tou_Click(app::Client& c, int index);
// The gate's timer: the next line may go.
void TimerChat_Timer(app::Client& c);
// The chat box takes the keyboard focus when it can.
void FocusChatBox(app::Client& c);

}  // namespace chat
