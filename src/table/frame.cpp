// The painted window frame, its buttons and drag bar, and the window's own state changes.
#include "app/client.h"
#include "cards/hand_layout.h"
#include "chat/chat.h"
#include "chat/windows.h"
#include "economy/props.h"
#include "economy/windows.h"
#include "protocol/link_updates.h"
#include "protocol/login.h"
#include "table/main_window.h"

namespace table {

namespace {

// Twips per pixel; the frame slices are written in twips and divided by this to give pixels.
constexpr double kTwips = 15.0;

// The four pictures of a frame button: 0 shown, 1 normal, 2 hover, 3 pressed.
void showFace(ui::ControlArray<ui::Image>& button, int face) {
    button[0].setPicture(button[face].picture());
}

// The m_bFrameButtonsNormal flag limits this to one repaint: buttonMove clears it when a button
// shows its hover face, and a move over the form or the drag bar puts both buttons back to their
// normal face.
void restoreNormalFaces(app::Client& client) {
    auto& f = client.MainForm();
    if (f.m_bFrameButtonsNormal)
        return;
    f.m_bFrameButtonsNormal = true;
    showFace(f.ImgClose, 1);
    showFace(f.ImgMin, 1);
}

void buttonDown(app::Client& client, ui::ControlArray<ui::Image>& button, int index) {
    (void)client;
    // Pressing shows the pressed face; buttonUp then shows the hover face, not the normal one,
    // because the pointer is still over the button.
    if (index == 0)
        showFace(button, 3);
}

void buttonUp(ui::ControlArray<ui::Image>& button, int index) {
    if (index == 0)
        showFace(button, 2);
}

void buttonMove(app::Client& client, ui::ControlArray<ui::Image>& button, int index) {
    auto& f = client.MainForm();
    // The hover face is set only while both buttons are normal, so further moves over a button do
    // nothing until the pointer reaches the form or the drag bar.
    if (index != 0 || !f.m_bFrameButtonsNormal)
        return;
    showFace(button, 2);
    f.m_bFrameButtonsNormal = false;
}

}  // namespace

// Each slice row is the source x, y, width and height in the skin, then the same for the
// destination. Corners keep their size and edges stretch. For a window 1040 wide, W is 15600 and
// the top edge stretches 120 source twips to 15360. The icon, the two buttons and the drag bar are
// then placed over the frame.
void DrawSkinFrame(app::Client& client) {
    auto& f = client.MainForm();
    // Window size in twips.
    const int W = static_cast<int>(f.Width * kTwips);
    const int H = static_cast<int>(f.Height * kTwips);
    // The eight slices, source in the skin bitmap and destination on the window, in twips.
    const int slices[8][8] = {
        {0, 0, 120, 300, 0, 0, 120, 300},
        {120, 0, 120, 300, 120, 0, W - 240, 300},
        {570, 0, 120, 300, W - 120, 0, 120, 300},
        {0, 300, 120, 2880, 0, 300, 120, H - 420},
        {570, 300, 120, 2880, W - 120, 300, 120, H - 420},
        {0, 3180, 120, 120, 0, H - 120, 120, 120},
        {120, 3180, 120, 120, 120, H - 120, W - 240, 120},
        {570, 3180, 120, 120, W - 120, H - 120, 120, 120},
    };
    const ui::Picture& skin = f.Skin.picture();
    for (const auto& s : slices) {
        f.PaintPicture(skin, s[4] / kTwips, s[5] / kTwips, s[6] / kTwips, s[7] / kTwips,
                       s[0] / kTwips, s[1] / kTwips, s[2] / kTwips, s[3] / kTwips);
    }

    // The icon picture is shown only when the window has an icon.
    if (!f.Icon->isNull()) {
        f.ImgIcon.Stretch = true;
        f.ImgIcon.setPicture(f.Icon);
        f.ImgIcon.Move(50 / kTwips, 50 / kTwips, 240 / kTwips, 240 / kTwips);
    }
    auto& close = f.ImgClose[0];
    // Close sits 70 twips in from the right edge: with W 15600 and a button 20 pixels wide, (15600
    // - 300 - 70) / 15 is about 1015.3.
    close.Left = (W - close.Width * kTwips - 70) / kTwips;
    close.Top = 25 / kTwips;
    close.setPicture(f.ImgClose[1].picture());
    f.bringToFront(close);

    auto& min = f.ImgMin[0];
    // Minimise sits 30 twips (2 pixels) left of close, so close must be placed first.
    min.Left = close.Left - min.Width - 30 / kTwips;
    min.Top = 25 / kTwips;
    min.setPicture(f.ImgMin[1].picture());
    f.bringToFront(min);

    f.LbMove.Left = 290 / kTwips;
    f.LbMove.Top = 0;
    // The drag bar runs from 290 twips to the minimise button, so it depends on min.Left set
    // above; its height covers the buttons plus 50 twips.
    f.LbMove.Width = min.Left - 290 / kTwips;
    f.LbMove.Height = close.Height + 50 / kTwips;

    f.lcaption.Move(300 / kTwips, 25 / kTwips);
    f.lcaption.ForeColor = ui::rgb(255, 255, 255);
}

void ImgClose_Click(app::Client& client, int index) {
    // Only slot 0 is a visible button; closing takes the same path as toolbar button 8.
    if (index == 0)
        AnNiu_Click(client, 8);
}
void ImgClose_MouseDown(app::Client& client, int index) {
    buttonDown(client, client.MainForm().ImgClose, index);
}
void ImgClose_MouseMove(app::Client& client, int index) {
    buttonMove(client, client.MainForm().ImgClose, index);
}
void ImgClose_MouseUp(app::Client& client, int index) {
    buttonUp(client.MainForm().ImgClose, index);
}

void ImgMin_Click(app::Client& client, int index) {
    if (index == 0)
        client.MainForm().setWindowState(ui::WindowState::Minimized);
}
void ImgMin_MouseDown(app::Client& client, int index) {
    buttonDown(client, client.MainForm().ImgMin, index);
}
void ImgMin_MouseMove(app::Client& client, int index) {
    buttonMove(client, client.MainForm().ImgMin, index);
}
void ImgMin_MouseUp(app::Client& client, int index) {
    buttonUp(client.MainForm().ImgMin, index);
}

void LbMove_MouseDown(app::Client& client, int button) {
    if (button != ui::kLeftButton)
        return;
    auto& f = client.MainForm();
    chat::HideTalkAndPhrases(client);
    f.LbMove.MousePointer = 15;  // the four-way move arrow
    // The host moves the window with the mouse until the button is released.
    f.requestDrag();
}

void LbMove_MouseMove(app::Client& client) {
    restoreNormalFaces(client);
    // A move with no button down puts back the standard arrow, replacing the move arrow set on
    // MouseDown.
    client.MainForm().LbMove.MousePointer = 1;  // the standard arrow
}

void Form_MouseMove(app::Client& client) {
    restoreNormalFaces(client);
}

void Form_Activate(app::Client& client) {
    // The chat box takes the focus when it can; a failure is of no consequence.
    auto& f = client.MainForm();
    if (f.Chat.Visible && f.Chat.Enabled)
        f.FocusedControl = f.Chat.Name;
}

void Form_Resize(app::Client& client) {
    auto& f = client.MainForm();
    // Minimising only hides the speech boxes and the exchange window; everything below runs on a
    // restore or any other resize.
    if (f.windowState == ui::WindowState::Minimized) {
        chat::HideSpeakBoxes(client);
        economy::HideExchangeWindow(client);
        return;
    }
    // Forward, as a topmost flip would bring it.
    f.requestRaise();
    protocol::MinimizeHall(client);
    auto& t = client.table;
    // A restore after the boss key clears the flags that bossKey set, calling ShortenTurns with
    // boss mode off.
    if (t.g_bBossKey) {
        t.g_bBossMode = false;
        protocol::ShortenTurns(client);
        t.g_bBossKey = false;
        t.F1_flag = false;
    }
    client.table.g_TimeoutCount = 0;
    if (client.table.g_JuNum > 0 || client.table.g_bPlaying)
        chat::ResetSpeakBoxes(client);
    economy::HideExchangeWindow(client);
    if (economy::PropsLoaded(client))
        economy::FixBuffPos(client);
    // The player's own hand is laid out last, after the window and the buffs are back in place.
    cards::RearrangeOwnCards(client);
}

}  // namespace table
