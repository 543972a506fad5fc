// Command 18 received: the server's answer to the login frame.
#include "app/client.h"
#include "protocol/commands.h"
#include "protocol/lobby_link.h"
#include "protocol/login.h"

namespace protocol {

namespace {

struct LoginReply {
    std::uint8_t minTurnSeconds = 0;
    std::uint8_t result = 0;  // 1 logged in, 2 starting the game failed, else refused
    std::string adUrl;        // one byte per character
};

std::optional<LoginReply> readLoginReply(const foundations::Frame& m) {
    foundations::FrameReader r(m);
    LoginReply reply{r.byte(11), r.byte(15), r.byteText(16, 100)};
    if (!r.ok())
        return std::nullopt;
    return reply;
}

void loggedIn(app::Client& c, const LoginReply& reply) {
    State& p = c.protocol;
    auto& form = c.MainForm();
    p.link.g_bInRoom = true;
    PostLobby(c, WM_HALL_LOGIN);
    p.login.g_TimeoutLimit = 2;
    form.Sysmsg[0].Clear();
    form.Sysmsg[1].Clear();
    form.Sysmsg[0].AddItem("连接服务器成功！");
    form.Sysmsg[1].AddItem(std::string("欢迎进入") + kPortalAddress);
    p.link.g_bCanReconnect = true;
    p.login.g_MinTurnSeconds = p.hooks.BossMode(c) ? 1 : reply.minTurnSeconds;
    p.login.g_AdUrl = reply.adUrl;
    if (!reply.adUrl.empty()) {
        form.WebBrowser1.Navigate(reply.adUrl);
        form.WebBrowser1.Visible = true;
    }
}

}  // namespace

void RefuseLogin(app::Client& c, const char* text) {
    PostLobby(c, WM_HALL_CONNECT);
    auto& sys = c.MainForm().Sysmsg[0];
    sys.Clear();
    sys.AddItem(text);
}

void StartFailed(app::Client& c, const std::string& why) {
    RefuseLogin(c, kStartFailedText);
    RestoreHall(c);
    c.protocol.hooks.ClearHeroTotals(c);
    c.runtime().endProgram(1, why);
}

void DecodeLogin(app::Client& c, const foundations::Frame& message) {
    const std::optional<LoginReply> reply = readLoginReply(message);
    if (!reply)
        return;

    State& p = c.protocol;
    auto& form = c.MainForm();
    form.TimerKeepAlive.setInterval(5000);
    form.TimerKeepAlive.setEnabled(true);
    p.held = {};
    p.login.g_bStopAni = false;
    p.hooks.EndResultShowing(c);
    p.login.g_HandState = 0;
    p.login.g_bTimeLimit = true;
    p.link.g_bLoginSent = false;
    EndReplyWait(c);

    if (reply->result == 1) {
        loggedIn(c, *reply);
        return;
    }
    if (reply->result == 2)
        StartFailed(c, "the server could not start the game");
    RefuseLogin(c, kLoginRefusedText);
    c.protocol.hooks.ClearHeroTotals(c);
    RestoreHall(c);
    c.runtime().endProgram(1, std::string("the server refused the login: ") + kLoginRefusedText);
}

}  // namespace protocol
