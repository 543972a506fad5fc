#include "protocol/login.h"

#include "app/client.h"
#include "protocol/lobby_link.h"
#include "protocol/rings.h"
#include "protocol/standins.h"

namespace protocol {

using foundations::Frame;
using foundations::FrameBuilder;
using foundations::FrameReader;

namespace {

std::string trimmed(const std::string& s) {
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    const auto last = s.find_last_not_of(" \t");
    return s.substr(first, last - first + 1);
}

void sysCommandToHall(app::Client& c, long command) {
    const std::string& caption = c.protocol.g_HallCaption;
    if (trimmed(caption).empty())
        return;
    if (!c.svc.lobby.windowExists(caption))
        c.runtime().endProgram(0, "no lobby window");
    c.svc.lobby.post(caption, WM_SYSCOMMAND, command, 0);
}

void refuse(app::Client& c, const char* why) {
    PostLobby(c, WM_HALL_CONNECT);
    auto& sys = c.MainForm().Sysmsg[0];
    sys.Clear();
    sys.AddItem(why);
}

}  // namespace

void DecodeLogin(app::Client& c, const Frame& message) {
    FrameReader r(message);
    const std::uint8_t minTurn = r.byte(11);
    const std::uint8_t result = r.byte(15);
    const std::string adUrl = r.byteText(16, 100);
    if (!r.ok())
        return;

    State& p = c.protocol;
    auto& form = c.MainForm();
    form.TimerKeepAlive.setInterval(5000);
    form.TimerKeepAlive.setEnabled(true);
    p.g_bHold1 = p.g_bHold2 = false;
    p.g_bStopAni = false;
    p.HeldMsg1.fill(0);
    p.HeldMsg2.fill(0);
    p.g_bResultShowing = false;
    p.g_HandState = 0;
    p.g_bTimeLimit = true;
    p.g_bLoginSent = false;

    if (result == 1) {
        p.g_bInRoom = true;
        PostLobby(c, WM_HALL_LOGIN);
        p.g_TimeoutLimit = 2;
        form.Sysmsg[0].Clear();
        form.Sysmsg[1].Clear();
        form.Sysmsg[0].AddItem("连接服务器成功！");
        form.Sysmsg[1].AddItem(std::string("欢迎进入") + kPortalAddress);
        p.g_bCanReconnect = true;
        p.g_MinTurnSeconds = c.table.g_bBossMode ? 1 : minTurn;
        p.g_AdUrl = adUrl;
        if (!adUrl.empty()) {
            form.WebBrowser1.Navigate(adUrl);
            form.WebBrowser1.Visible = true;
        }
        return;
    }
    if (result == 2) {
        refuse(c, "启动游戏失败，请重新在大厅就座后进入游戏！");
        RestoreHall(c);
        standin::ClearHeroTotals(c);
        c.runtime().endProgram(0, "starting the game failed");
    }
    refuse(c, "验证错误，请重新在大厅就座后进入游戏！");
    standin::ClearHeroTotals(c);
    RestoreHall(c);
    c.runtime().endProgram(0, "login refused");
}

void TimerKeepAlive_Timer(app::Client& c) {
    FrameBuilder b;
    b.command(24).byte(6, c.cards.custom[0].seat);
    SendCommand(c, b.frame());
}

void RestoreHall(app::Client& c) {
    sysCommandToHall(c, SC_RESTORE);
}

void MinimizeHall(app::Client& c) {
    sysCommandToHall(c, SC_MINIMIZE);
}

}  // namespace protocol
