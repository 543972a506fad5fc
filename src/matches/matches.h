// Matches: the match commands, the match data and the main window's match panels.
#pragma once

#include <cstdint>

#include "app/client_fwd.h"
#include "foundations/frame.h"

namespace matches {

// Command 47: the match room's seats.
void MsgDecode_47(app::Client& c, const foundations::Frame& frame);
// Commands 72 to 99: the match, item, coin and prize commands.
void MatchMsgDecode(app::Client& c, const foundations::Frame& frame);

// The main timer's refresh of the match panels' times and the server clock.
void refreshLeftTime(app::Client& c);
// The match buttons and panels hidden when the table is left.
void HideMatchPanels(app::Client& c);

// Start-up: the match tables, the room type of a match id, and the main window for it.
void initMatchData(app::Client& c);
std::int16_t GetMatchType(app::Client& c, std::int32_t id);
void ShowMainFormByMatchType(app::Client& c);

}  // namespace matches
