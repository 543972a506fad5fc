// What surrounds the cards: the toolbar, the keys and the boss key, the clicks on the table, the
// hover pictures, the player card, the start countdown and the shuffle captions, and the exit
// confirmation, forced-leave and rules windows. AnNiu_Click, Tou_MouseMove and Pic1_KeyDown
// are declared with the main window (table/main_window.h).
#pragma once

#include <string>

#include "app/client_fwd.h"
#include "table/window_rules.h"

namespace table {

class ExitForm;
class OtherExitForm;
class InformationForm;
class RuleForm;

// Toolbar: the hover picture of a button; the shuffle captions that the ready button and the
// automatic ready start when the server offered a change of seats.
void AnNiu_MouseMove(app::Client& c, int index);
void StartShuffleCaptions(app::Client& c);

// Keys of the main window and of its controls, and the clicks on the two table boxes.
void Form_KeyDown(app::Client& c, int keyCode, int shift);
void Pic2_KeyDown(app::Client& c, int keyCode, int shift);
void pic3_KeyDown(app::Client& c, int keyCode, int shift);
void pic4_KeyDown(app::Client& c, int keyCode, int shift);
void Sysmsg_KeyDown(app::Client& c, int index, int keyCode, int shift);
void Chat_KeyDown(app::Client& c, int keyCode, int shift);
void Pic1_Click(app::Client& c);
void Pic2_Click(app::Client& c);

// Hover pictures: a play button's hover, and the three background moves that restore the
// normal pictures and hide the player card.
void Operation_MouseMove(app::Client& c, int index);
void Pic1_MouseMove(app::Client& c);
void imgDilan_MouseMove(app::Client& c);
void imgDinglan_MouseMove(app::Client& c);

// The player card over a seat (the name, level and coins labels act as the avatar), and the
// wealth tooltip.
void Nid_MouseMove(app::Client& c, int index);
void Level_MouseMove(app::Client& c, int index);
void Cash_MouseMove(app::Client& c, int index);
void Information_Form_Load(app::Client& c, InformationForm& f);
void Imgwealth_MouseMove(app::Client& c);
void lbwealth_MouseMove(app::Client& c);

// The start countdown's step and the shuffle captions' step.
void Timer_ani_Timer(app::Client& c);
void TimerShuffle_Timer(app::Client& c);

// The exit confirmation window.
void frmExit_Form_Load(app::Client& c, ExitForm& f);
void frmExit_Form_MouseDown(app::Client& c, int button);
void frmExit_pbCancel_Click(app::Client& c);
void frmExit_pbCloseMe_Click(app::Client& c);
// Shows the warning on the loaded window as its opener chose it.
void ShowExitWarning(app::Client& c, ExitForm& f, ExitWarning warning, bool onTable);

// The forced-leave notice.
void frmOtherExit_Form_Load(app::Client& c, OtherExitForm& f);
void frmOtherExit_imgOK_Click(app::Client& c);
void frmOtherExit_imgCancel_Click(app::Client& c);
// The ready button's leave after the player dismissed the notice: no leave frame.
void LeaveAfterDismissedNotice(app::Client& c);

// The rules window.
void rule_Form_Load(app::Client& c, RuleForm& f);
void rule_Form_MouseDown(app::Client& c, int button);

// Back to the lobby after the table was left: the lobby window looked up by its caption; with
// one, the main window minimised and the lobby restored; without one, the end of the program.
// A blank caption looks nothing up and ends nothing.
void BackToLobby(app::Client& c);

// Hides, or unloads, one of the windows the boss keys and the clicks on the table reach; a
// window that is not loaded is left alone.
void HideWindow(app::Client& c, BossWindow w);
void UnloadWindow(app::Client& c, BossWindow w);
// The main window's place on the screen, in pixels.
ScreenRect MainWindowRect(app::Client& c);

// Sets the load events of the exit confirmation, the forced-leave notice, the player card and
// the rules window: each wires its controls and runs its Form_Load.
void WireTableWindows(app::Client& c);

}  // namespace table
