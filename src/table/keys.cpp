// The keys of the main window and of its controls: the boss key, the function keys the props
// plug-in hears, Alt+C and Esc; and the clicks on the two table boxes, which close pop-ups.
#include "app/client.h"
#include "chat/windows.h"
#include "economy/props.h"
#include "foundations/helpers.h"
#include "media/settings_window.h"
#include "protocol/link_updates.h"
#include "protocol/login.h"
#include "result/board_windows.h"
#include "table/around.h"
#include "table/main_window.h"

namespace table {

namespace {

// Keys reach the props plug-in only while it is loaded, narrowed to 16 bits.
void forwardKey(app::Client& c, int keyCode) {
    if (economy::PropsLoaded(c))
        economy::SetKeyDown(c, static_cast<std::int16_t>(keyCode));
}

// The boss key of one handler: its flags, its windows, the plug-in told, the game and the
// lobby minimised.
void bossKey(app::Client& c, BossKeySource source) {
    // The source's row decides which of the three flags are set; Form_Resize clears them on the
    // next restore while g_bBossKey is set.
    const BossKeyRow& row = BossKeyFor(source);
    State& t = c.table;
    if (row.f1Flag)
        t.F1_flag = true;
    if (row.bossMode)
        t.g_bBossMode = true;
    if (row.bossKey)
        t.g_bBossKey = true;
    protocol::ShortenTurns(c);
    // All unloads run before any hides.
    for (BossWindow w : row.unload) UnloadWindow(c, w);
    for (BossWindow w : row.hide) HideWindow(c, w);
    // F1 is passed to the plug-in here only for rows without pluginFirst; for the others, F1
    // reaches it only through the handler's own forwarding before bossKey.
    if (!row.pluginFirst)
        forwardKey(c, kKeyF1);
    c.MainForm().setWindowState(ui::WindowState::Minimized);
    protocol::MinimizeHall(c);
}

// Esc: an open panel closes, else the exit window closes, else it opens with its warning.
// On the table the match panels close on the way and the plug-in is told.
void escape(app::Client& c, bool onTable) {
    auto& f = c.MainForm();
    State& t = c.table;
    // On the table, Esc first sets the plug-in's bank state to 2 and hides the match and sort
    // detail panels; unlike the three panels below, this does not end the Esc.
    if (onTable) {
        if (economy::PropsLoaded(c))
            economy::setbankstate(c, 2);
        if (f.Pic_matchDetail.Visible)
            f.Pic_matchDetail.Visible = false;
        if (f.Pic_sortDetail.Visible)
            f.Pic_sortDetail.Visible = false;
    }
    // Only the first visible panel of the three closes, and the Esc ends there.
    for (ui::PictureBox* panel : {&f.Pic_buy, &f.Pic_chipinfo, &f.Pic_prizesort}) {
        if (panel->Visible) {
            panel->Visible = false;
            return;
        }
    }
    // A second Esc hides the exit window rather than unloading it.
    if (ExitForm* open = c.frmExit.ifLoaded(); open && open->Visible) {
        open->Hide();
        return;
    }
    ExitForm& e = c.frmExit();
    foundations::CentreOverMainWindow(c, e);
    const ExitWarning warning = EscExitWarning(t.g_bStartAni, t.g_bPlaying, t.g_bSpectator,
                                               t.g_bRoundDone, t.g_JuNum, onTable);
    // For any warning other than StartSoon and Playing, Label2 is hidden first, and only
    // NotYetLevel and Unfinished show it again with their own caption. A hand count below 1 is set
    // to 0.
    if (warning != ExitWarning::StartSoon && warning != ExitWarning::Playing) {
        e.Label2.Visible = false;
        if (t.g_JuNum < 1)
            t.g_JuNum = 0;
    }
    ShowExitWarning(c, e, warning, onTable);
    e.Show();
    if (!onTable)
        e.requestRaise();
}

}  // namespace

ScreenRect MainWindowRect(app::Client& c) {
    auto& f = c.MainForm();
    return {f.Left, f.Top, f.Width, f.Height};
}

// Three windows held by the client are hidden only when ifLoaded finds them; the other six go
// through their own modules' hide helpers.
void HideWindow(app::Client& c, BossWindow w) {
    ui::Form* form = nullptr;
    switch (w) {
        case BossWindow::Information:
            form = c.Information.ifLoaded();
            break;
        case BossWindow::Talk:
            chat::HideLoadedTalk(c);
            break;
        case BossWindow::VosSet:
            media::HideLoadedSoundSettings(c);
            break;
        case BossWindow::frmExit:
            form = c.frmExit.ifLoaded();
            break;
        case BossWindow::Hero:
            result::HideLoadedHero(c);
            break;
        case BossWindow::Score:
            result::HideLoadedScore(c);
            break;
        case BossWindow::huifu:
            chat::HideLoadedPhrases(c);
            break;
        case BossWindow::rule:
            form = c.rule.ifLoaded();
            break;
        case BossWindow::frmBiaoqing:
            chat::HideLoadedEmoticons(c);
            break;
    }
    if (form)
        form->Hide();
}

// Unlike HideWindow, every case goes straight to the client's window holder.
void UnloadWindow(app::Client& c, BossWindow w) {
    switch (w) {
        case BossWindow::Information:
            c.Information.unload();
            break;
        case BossWindow::Talk:
            c.Talk.unload();
            break;
        case BossWindow::VosSet:
            c.VosSet.unload();
            break;
        case BossWindow::frmExit:
            c.frmExit.unload();
            break;
        case BossWindow::Hero:
            c.Hero.unload();
            break;
        case BossWindow::Score:
            c.Score.unload();
            break;
        case BossWindow::huifu:
            c.huifu.unload();
            break;
        case BossWindow::rule:
            c.rule.unload();
            break;
        case BossWindow::frmBiaoqing:
            c.frmBiaoqing.unload();
            break;
    }
}

void Form_KeyDown(app::Client& c, int keyCode, int) {
    // The key is forwarded before the boss key runs, so if FormForwardsKey passes F1, the plug-in
    // hears it before the window minimises.
    if (FormForwardsKey(keyCode, c.chat.g_bChatFocus))
        forwardKey(c, keyCode);
    if (keyCode == kKeyF1)
        bossKey(c, BossKeySource::Form);
}

void Chat_KeyDown(app::Client& c, int keyCode, int) {
    if (ChatForwardsKey(keyCode))
        forwardKey(c, keyCode);
    if (keyCode == kKeyF1)
        bossKey(c, BossKeySource::Chat);
}

void pic3_KeyDown(app::Client& c, int keyCode, int) {
    if (keyCode == kKeyF1)
        bossKey(c, BossKeySource::Pic3);
}

void pic4_KeyDown(app::Client& c, int keyCode, int) {
    if (keyCode == kKeyF1)
        bossKey(c, BossKeySource::Pic4);
}

// The leading argument is ignored; only the key code counts.
void Sysmsg_KeyDown(app::Client& c, int, int keyCode, int) {
    if (keyCode == kKeyF1)
        bossKey(c, BossKeySource::Sysmsg);
}

void Pic1_KeyDown(app::Client& c, int keyCode, int) {
    State& t = c.table;
    // On the table box, Esc returns before F1 and Alt+C are checked; Pic2 checks F1 first.
    if (keyCode == kKeyEsc) {
        escape(c, true);
        return;
    }
    if (keyCode == kKeyF1)
        bossKey(c, BossKeySource::Pic1);
    // LatchAltC keeps its state in g_KeyState across calls, and the talk window opens only when it
    // reports the combination. Pic1 passes the X scale and Pic2 the Y scale; fitScreen sets both
    // below 1 together, so either gives the same result.
    if (LatchAltC(t.g_KeyState, keyCode))
        chat::ShowTalkWindow(c, c.foundations.g_ScaleX < 1.0);
}

void Pic2_KeyDown(app::Client& c, int keyCode, int) {
    State& t = c.table;
    if (keyCode == kKeyF1)
        bossKey(c, BossKeySource::Pic2);
    if (keyCode == kKeyEsc) {
        escape(c, false);
        return;
    }
    if (LatchAltC(t.g_KeyState, keyCode))
        chat::ShowTalkWindow(c, c.foundations.g_ScaleY < 1.0);
    // Every key on Pic2 other than Esc moves the focus to the chat box, after any Alt+C handling.
    c.MainForm().FocusedControl = c.MainForm().Chat.Name;
}

// Hides eight pop-up windows (the player card is not among them) and the VIP pop-up with its buy
// and close pictures.
void Pic2_Click(app::Client& c) {
    for (BossWindow w :
         {BossWindow::Talk, BossWindow::huifu, BossWindow::Score, BossWindow::Hero,
          BossWindow::VosSet, BossWindow::frmExit, BossWindow::rule, BossWindow::frmBiaoqing})
        HideWindow(c, w);
    auto& f = c.MainForm();
    f.img_vipshow.Visible = false;
    f.img_buyvip.Visible = false;
    f.img_vipclose.Visible = false;
}

void Pic1_Click(app::Client& c) {
    // Pic1 closes everything Pic2 does, plus the prize and chip panels.
    Pic2_Click(c);
    auto& f = c.MainForm();
    if (f.Pic_prizesort.Visible)
        f.Pic_prizesort.Visible = false;
    if (f.Pic_chipinfo.Visible)
        f.Pic_chipinfo.Visible = false;
}

}  // namespace table
