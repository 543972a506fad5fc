// What the server link does to the windows' controls on its own account: the turn clock, the
// toolbar's ready and chat buttons, the start-countdown animation, the seat-change offer, the
// seats, the wealth display and the hero list's totals.
#pragma once

#include "app/client_fwd.h"

namespace protocol {

// Time_Img and its label Number hidden.
void HideTurnClock(app::Client& c);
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
// The hero list's four total labels sunScore(0..3) emptied.
void ClearHeroTotals(app::Client& c);

}  // namespace protocol
