// Command 29 received: the server's answer to the reconnect frame.
#include "app/client.h"
#include "protocol/commands.h"
#include "protocol/login.h"

namespace protocol {

namespace {

// Byte 15: 1 back in the room; anything else, the seat is lost.
std::optional<bool> readReconnectAck(const foundations::Frame& m) {
    foundations::FrameReader r(m);
    const bool success = r.byte(15) == 1;
    if (!r.ok())
        return std::nullopt;
    return success;
}

}  // namespace

void DecodeReconnectAck(app::Client& c, const foundations::Frame& message) {
    const std::optional<bool> success = readReconnectAck(message);
    if (!success)
        return;
    State& p = c.protocol;
    // The reconnect frame has its answer. Unlike a login reply, this one leaves g_bLoginSent set:
    // the lobby's login query is answered "logging" until the table is left.
    EndReplyWait(c);
    if (*success) {
        p.link.g_bInRoom = true;
        p.link.g_bReconnected = true;
        auto& form = c.MainForm();
        form.Sysmsg[0].Clear();
        form.Sysmsg[1].Clear();
        form.Sysmsg[0].AddItem("正在重连服务器，请等待...！");
        p.pump.g_bSendPending = true;
        p.hooks.EndStartAni(c);
        if (p.hooks.PropLoaded(c))
            p.hooks.rec_state(c, 3, true);
        return;
    }
    if (p.hooks.PropLoaded(c))
        p.hooks.ExitProp(c, 0);
    c.svc.msgbox.show("重连服务器失败，退出后请重新入座！", "Ravolt");
    RestoreHall(c);
    p.hooks.ClearHeroTotals(c);
    c.runtime().endProgram(1, "the server refused the reconnection");
}

}  // namespace protocol
