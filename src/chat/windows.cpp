// The chat's windows as the table shows them and puts them away.
#include "chat/windows.h"

#include "app/client.h"

namespace chat {

// c.Talk() loads the window if it is not loaded yet, so this can create the window only to hide
// it.
void HideTalk(app::Client& c) {
    c.Talk().Hide();
}

void HideTalkAndPhrases(app::Client& c) {
    c.Talk().Hide();
    c.huifu().Hide();
}

void HidePhrasesAndTalk(app::Client& c) {
    c.huifu().Hide();
    c.Talk().Hide();
}

// ifLoaded gives null for a window that was never loaded, so nothing is created just to be hidden.
void HideLoadedTalk(app::Client& c) {
    if (Talk* talk = c.Talk.ifLoaded())
        talk->Hide();
}

void HideLoadedPhrases(app::Client& c) {
    if (HuifuForm* phrases = c.huifu.ifLoaded())
        phrases->Hide();
}

void HideLoadedEmoticons(app::Client& c) {
    if (BiaoqingForm* picker = c.frmBiaoqing.ifLoaded())
        picker->Hide();
}

// In the reduced branch, the offsets are fractions of the main window's height and width. In the
// full branch, they are fractions of the table picture Pic1.
void ShowTalkWindow(app::Client& c, bool reduced) {
    auto& talk = c.Talk();
    auto& main = c.MainForm();
    talk.Show();
    talk.TopMost = true;
    if (reduced) {
        talk.Top = main.Top + main.Pic1.Top + main.Height * 0.601;
        talk.Left = main.Left + main.Pic1.Left + main.Width * 0.22;
    } else {
        talk.Top = main.Top + main.Pic1.Top + main.Pic1.Height * 0.661;
        talk.Left = main.Left + main.Pic1.Left + main.Pic1.Width * 0.3;
    }
}

// Each c.Talk() call is the same window, so a shown window is hidden and a hidden one is shown and
// placed.
void ToggleTalkWindow(app::Client& c, bool reduced) {
    if (c.Talk().Visible)
        c.Talk().Hide();
    else
        ShowTalkWindow(c, reduced);
}

}  // namespace chat
