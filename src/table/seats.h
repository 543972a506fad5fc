// What the seating and leaving commands do alike: emptying a seat, the wealth label, the
// system-message line, and the end of a spectator's watch.
#pragma once

#include <cstdint>
#include <string>

#include "app/client_fwd.h"
#include "table/state.h"

namespace table {

// A departed player's seat i (1..3): the counts lowered, the seat's widgets and record
// emptied, the departure line shown, the plug-in told.
void ClearDepartedSeat(app::Client& c, int i);
// A seat emptied because its player is short of coins: as a departure, but the voice emptied
// too and the score board's and hero list's entries cleared; the counts, the match lines, the
// second system line and the departure line are left alone.
void ClearSeatShortOfCoins(app::Client& c, int i);
// A record as a departed player leaves it: texts and numbers emptied; the account, the tag,
// the voice settings and the spectator's number kept.
void ClearDetail(DetailRec& d);

// lbwealth shows the multiplier: font size 13 from 100 up, 18 below.
void ShowWealthNumber(app::Client& c, std::int32_t rate);
// The smallest positive multiplier of the four seats' WealthRate, or 0 when none is positive.
std::int32_t GetMinWealthRate(const app::Client& c);
// The first system-message line shows only this text.
void ShowSysLine(app::Client& c, const std::string& text);
// The start-countdown animation stopped: its frames hidden, its timer off, g_bStartAni clear.
void StopStartAni(app::Client& c);
// The same, only while the animation runs.
void EndStartAni(app::Client& c);
// The boss key was used (or the lobby asked for its own caption).
bool BossMode(const app::Client& c);

// A spectator is told that a player left and the program ends when the box is closed; it
// does not return.
void EndSpectating(app::Client& c);

}  // namespace table
