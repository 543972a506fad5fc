#include "protocol/reconnect_form.h"

#include "app/client.h"
#include "cards/card.h"
#include "foundations/pictures.h"
#include "protocol/leave.h"
#include "protocol/login.h"
#include "protocol/reconnect.h"
#include "protocol/standins.h"
#include "table/main_window.h"

namespace protocol {

namespace {

constexpr std::int16_t kMaxRetries = 2000;  // attempts 1..2001

void showCount(ReconnectForm& f, std::int16_t count) {
    f.lbTime.Caption = std::to_string(count) + " 秒后自动重连";
}

}  // namespace

ReconnectForm::ReconnectForm(ui::Desktop& desktop, platform::Runtime& rt)
    : ui::Form(desktop, "frmReconnect"), TimerReconnect(rt, 1), TimerCount(rt, 3000) {
    Caption = "Form1";
    Width = 278;
    Height = 200;
    lbReconnect.Move(12, 40, 265, 22);
    lbReconnect.Caption = "发现网络断开，需要重连吗？";
    lbReconnect.Align = ui::Alignment::Center;
    lbTime.Move(8, 88, 257, 22);
    lbTime.Caption = "30 秒后自动重连";
    lbTime.Align = ui::Alignment::Center;
    lbReconnect.Font.Size = 14.25;
    lbTime.Font.Size = 12;
    lbReconnect.Font.Bold = lbTime.Font.Bold = true;
    lbReconnect.ForeColor = lbTime.ForeColor = 0xC0FFFF;
    pbReconnect.Move(40, 136);
    pbCancel.Move(168, 136);
    pbReconnect.MousePointer = pbCancel.MousePointer = 99;
    add(lbReconnect);
    add(lbTime);
    add(pbReconnect);
    add(pbCancel);
}

void frmReconnect_Form_Load(app::Client& c, ReconnectForm& f) {
    f.Alpha = 200;
    foundations::LoadResGif(c, std::stoi("0" + c.foundations.DialogPicId[0]), "GIF", f.pbReconnect);
    foundations::LoadResGif(c, std::stoi("0" + c.foundations.DialogPicId[2]), "GIF", f.pbCancel);
    c.protocol.g_ReconnectTries = 0;
    c.protocol.g_ReconnectCount = 0;
    showCount(f, 0);
    f.TimerReconnect.setEnabled(true);
    f.TimerCount.setEnabled(false);
}

void frmReconnect_TimerReconnect_Timer(app::Client& c) {
    ReconnectForm* f = c.frmReconnect.ifLoaded();
    if (!f)
        return;
    State& p = c.protocol;
    --p.g_ReconnectCount;
    showCount(*f, p.g_ReconnectCount);
    if (p.g_ReconnectCount < 1) {
        f->TimerReconnect.setEnabled(false);
        p.g_ReconnectCount = 0;
        showCount(*f, 0);
        f->TimerCount.setEnabled(true);
        f->Visible = false;
    }
}

void frmReconnect_TimerCount_Timer(app::Client& c) {
    ReconnectForm* f = c.frmReconnect.ifLoaded();
    if (!f)
        return;
    State& p = c.protocol;
    if (c.svc.socket.State() == platform::SocketState::Connected) {
        f->TimerCount.setEnabled(false);
        c.frmReconnect.unload();  // last: the window goes away with this handler's timer
        return;
    }
    // The previous attempt's connection is still coming up: attempts never overlap. One that
    // failed is retried even when its login step has not run yet.
    if (p.g_bLoginPending && c.svc.socket.State() == platform::SocketState::Connecting)
        return;
    if (p.g_ReconnectTries <= kMaxRetries) {
        ++p.g_ReconnectTries;
        // Nothing of the window is touched after this: a leave handled while the attempt
        // pumps events may unload it.
        ReconnectServer(c, p.check);
        return;
    }
    // Give up. The window is unloaded (by the leave below) so that a later loss starts a
    // fresh reconnection.
    f->TimerCount.setEnabled(false);
    if (c.economy.g_PropState > 0) {
        std::int16_t n = 0;
        standin::ExitProp(c, n);
    }
    c.MainForm().setWindowState(ui::WindowState::Minimized);
    RestoreHall(c);
    p.g_bReady = false;
    ResetOnLeave(c);
    cards::ClearAllCards(c);
    table::ResetTable(c);
    c.frmReconnect.unload();

    auto& main = c.MainForm();
    auto& notice = c.frmOtherExit();
    notice.Label1.Caption = kReconnectGiveUpText;
    notice.TopMost = true;
    notice.Left = main.Left + (main.Width - notice.Width) / 2;
    notice.Top = main.Top + (main.Height - notice.Height) / 2;
    notice.Visible = true;
}

}  // namespace protocol
