#include "protocol/reconnect_form.h"

#include "app/client.h"
#include "foundations/helpers.h"
#include "foundations/pictures.h"
#include "protocol/leave.h"
#include "protocol/login.h"
#include "protocol/reconnect.h"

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

void UnloadReconnectWindow(app::Client& c) {
    c.frmReconnect.unload();
}

void frmReconnect_Form_Load(app::Client& c, ReconnectForm& f) {
    f.Alpha = 200;
    foundations::LoadPicIdGif(c, c.foundations.DialogPicId[0], f.pbReconnect);
    foundations::LoadPicIdGif(c, c.foundations.DialogPicId[2], f.pbCancel);
    c.protocol.reconnect = {};
    showCount(f, 0);
    f.TimerReconnect.setEnabled(true);
    f.TimerCount.setEnabled(false);
}

void frmReconnect_TimerReconnect_Timer(app::Client& c) {
    ReconnectForm* f = c.frmReconnect.ifLoaded();
    if (!f)
        return;
    State& p = c.protocol;
    --p.reconnect.g_ReconnectCount;
    showCount(*f, p.reconnect.g_ReconnectCount);
    if (p.reconnect.g_ReconnectCount < 1) {
        f->TimerReconnect.setEnabled(false);
        p.reconnect.g_ReconnectCount = 0;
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
    // The connection is back: the attempts end. Whether the server takes the player back is
    // its answer to the reconnect frame; left unanswered, the connection is closed by the login
    // reply's bound and the watchdog loads this window again.
    if (c.svc.socket.State() == platform::SocketState::Connected) {
        f->TimerCount.setEnabled(false);
        c.frmReconnect.unload();  // last: the window goes away with this handler's timer
        return;
    }
    // An attempt still connecting when the next is due is abandoned: ReconnectServer closes
    // the socket before it connects again, so the attempts keep their 3 s schedule.
    if (p.reconnect.g_ReconnectTries <= kMaxRetries) {
        ++p.reconnect.g_ReconnectTries;
        // Nothing of the window is touched after this: a leave handled while the attempt
        // pumps events may unload it.
        ReconnectServer(c, p.link.check);
        return;
    }
    // Give up. The window is unloaded (by the leave below) so that a later loss starts a
    // fresh reconnection.
    f->TimerCount.setEnabled(false);
    if (p.hooks.PropLoaded(c))
        p.hooks.ExitProp(c, 0);
    c.MainForm().setWindowState(ui::WindowState::Minimized);
    RestoreHall(c);
    // Another leave that came while the reset waited owns what follows: no notice then.
    if (!p.hooks.LeaveAndClearTable(c))
        return;
    c.frmReconnect.unload();

    auto& notice = c.frmOtherExit();
    notice.Label1.Caption = kReconnectGiveUpText;
    notice.TopMost = true;
    // The notice is the table's window: only its place and size are touched here.
    const auto place = foundations::CentredOverMainWindow(c, notice.Width, notice.Height);
    notice.Left = place.left;
    notice.Top = place.top;
    notice.Visible = true;
}

}  // namespace protocol
