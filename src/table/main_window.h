// The main window's own procedures: start-up, the frame and window state, teardown, the
// advertisement page, the table reset and the two layouts.
#pragma once

#include <string>

#include "app/client_fwd.h"

namespace table {

// The window's load event: from the lobby's command line (client.table.CommandLine) to a
// laid-out table with the connection under way. Ends the program on its refusals and errors.
void Form_Load(app::Client& client);

// Sizes the window and the table for the screen, sets the scale and fits the two bars (a step
// of start-up).
void fitScreen(app::Client& client);
// Paints the frame and places the frame controls for the window's current size.
void DrawSkinFrame(app::Client& client);
void ImgClose_Click(app::Client& client, int index);
void ImgClose_MouseDown(app::Client& client, int index);
void ImgClose_MouseMove(app::Client& client, int index);
void ImgClose_MouseUp(app::Client& client, int index);
void ImgMin_Click(app::Client& client, int index);
void ImgMin_MouseDown(app::Client& client, int index);
void ImgMin_MouseMove(app::Client& client, int index);
void ImgMin_MouseUp(app::Client& client, int index);
void LbMove_MouseDown(app::Client& client, int button);
void LbMove_MouseMove(app::Client& client);
void Form_MouseMove(app::Client& client);
void Form_Activate(app::Client& client);
void Form_Resize(app::Client& client);

// The window's unload event: undoes start-up, closes every window and ends the program.
void Form_Unload(app::Client& client);

// The advertisement page's events.
void WebBrowser1_DocumentComplete(app::Client& client, const std::string& url);
void WebBrowser1_NavigateError(app::Client& client, const std::string& url, int statusCode);
void WebBrowser1_DownloadComplete(app::Client& client);
bool M_Dom_oncontextmenu(app::Client& client);

// Puts the table back into its empty state between hands.
void ResetTable(app::Client& client);

// Create, place and size the seat side and the play side of the table for the scale.
void LayoutSeatControls(app::Client& client);
void LayoutPlayControls(app::Client& client);

// The toolbar's buttons.
void AnNiu_Click(app::Client& client, int index);
// A seat's avatar: clicked (a whisper to seats 1..3), hovered (the player card).
void Tou_Click(app::Client& client, int index);
void Tou_MouseMove(app::Client& client, int index);
// The table's keys.
void Pic1_KeyDown(app::Client& client, int keyCode, int shift);

// Main-timer steps: the once-a-second phase countdowns with their automatic actions, and the
// VIP badges' animation.
void PhaseCountdowns(app::Client& client);
void AnimateVipBadges(app::Client& client);
// When the main timer's tick that brings the next badge frame is due; kNever when no badge is
// animated.
std::int64_t VipBadgesIdleUntil(app::Client& client);

// Connects the main window's events to the procedures above.
void wireMainForm(app::Client& client);

}  // namespace table
