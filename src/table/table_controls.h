// The table's controls that the link's events reset, reached by the link through its hooks:
// the toolbar's ready and chat buttons, the start-countdown animation, the seat-change offer,
// the seats and the wealth display.
#pragma once

#include "app/client_fwd.h"

namespace table {

// The toolbar button AnNiu(button) shows ButtonPicId(picIndex), when both exist.
void ShowToolbarPicture(app::Client& c, int button, int picIndex);
// The ready button AnNiu(2) gets its normal picture ButtonPicId(4).
void ResetReadyButton(app::Client& c);
// The chat-window button AnNiu(1) shows ButtonPicId(picIndex).
void ShowChatButton(app::Client& c, int picIndex);
// The three frames hidden, Timer_ani off with its Tag "0"; g_bStartAni is the caller's.
void StopStartAnimation(app::Client& c);
// LblShuffle, ImgShuffle and WebBrowser2 hidden, TimerShuffle off.
void HideShuffleOffer(app::Client& c);
// Every seat's avatar, name, coins, level, match lines and VIP badge emptied, and its
// player-information record reset (the account, tag and voice kept).
void ClearSeats(app::Client& c);
// lbwealth "0" and hidden, Imgwealth hidden, WealthRate(0..3) 0.
void ResetWealthDisplay(app::Client& c);

}  // namespace table
