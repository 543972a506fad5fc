/*
 * Builds the chat history window and handles its events. Loading makes it translucent and gives it
 * its background. A click on the top strip hides it, and so does Alt followed by C in the list.
 * ShowTalk places it over the table at fractions of the table's size, with smaller fractions when
 * the screen is scaled down.
 */
#include "chat/talk_form.h"

#include "app/client.h"
#include "foundations/pictures.h"

namespace chat {

namespace {

// The virtual key codes of Alt (18) and C (67), as the list's KeyDown reports them.
constexpr int kAltKey = 18;
constexpr int kCKey = 67;

}  // namespace

Talk::Talk(ui::Desktop& desktop) : ui::Form(desktop, "Talk") {
    Caption = "聊天";
    Width = 319;
    Height = 179;
    BackColor = ui::rgb(224, 224, 224);
    add(Text1);
    Text1.Move(8, 16, 305, 158);
    Text1.ForeColor = ui::rgb(0, 0, 192);
    add(Label1);
    Label1.Move(8, 0, 305, 17);
    Label1.BackStyle = 0;
    Label1.MousePointer = 99;
}

void Talk_Form_Load(app::Client& c) {
    auto& talk = c.Talk();
    talk.Alpha = 200;
    foundations::LoadResGif(c, kTalkBackground, kChatDesignType, talk);
}

void Talk_Label1_Click(app::Client& c) {
    c.Talk().Hide();
}

// Any other key clears both flags, so only Alt and C with no other key between them count, in
// either order. Both flags are cleared again on hiding, so the next shortcut starts fresh.
void Talk_Text1_KeyDown(app::Client& c, int keyCode, int) {
    auto& keys = c.chat.g_KeyState;
    if (keyCode == kAltKey) {
        keys[0] = 1;
    } else if (keyCode == kCKey) {
        keys[1] = 1;
    } else {
        keys = {};
    }
    if (keys[0] == 1 && keys[1] == 1) {
        keys = {};
        c.Talk().Hide();
    }
}

// The window is shown before it is made topmost. The top falls 66.1% down the table (60.1% when
// g_ScaleY is below 1), so a 600-pixel table puts it about 396.6 pixels below the table's top.
void ShowTalk(app::Client& c) {
    auto& talk = c.Talk();
    talk.Show();
    talk.TopMost = true;
    const auto& main = c.MainForm();
    const auto& table = main.Pic1;
    const bool reduced = c.foundations.g_ScaleY < 1.0;
    talk.Top = main.Top + table.Top + (reduced ? 0.601 : 0.661) * table.Height;
    talk.Left = main.Left + table.Left + (reduced ? 0.22 : 0.3) * table.Width;
}

void Lbchat_Click(app::Client& c) {
    auto& talk = c.Talk();
    if (talk.Visible) {
        talk.Hide();
        return;
    }
    ShowTalk(c);
}

}  // namespace chat
