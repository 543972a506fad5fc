#include "protocol/reconnect.h"

#include "app/client.h"
#include "protocol/login.h"
#include "protocol/rings.h"
#include "protocol/socks5.h"
#include "protocol/standins.h"
#include "protocol/table_controls.h"

namespace protocol {

using foundations::Frame;
using foundations::FrameBuilder;
using foundations::FrameReader;

void ReconnectServer(app::Client& c, Frame& frame) {
    State& p = c.protocol;
    auto& form = c.MainForm();
    form.Sysmsg[0].Clear();
    form.Sysmsg[1].Clear();
    form.Sysmsg[0].AddItem("正在重新连接服务器...");

    FrameBuilder b(frame);
    b.byte(3, 28).byte(260, p.EchoBytes[0]).byte(261, p.EchoBytes[1]).le32(268, p.g_RoomKey);
    frame = b.frame();

    p.g_bLinked = true;
    auto& socket = c.svc.socket;
    socket.Close();
    // A frame cut short by the lost connection would shift every later frame of the new one.
    DropPartialFrame(p);
    if (c.table.ProxyType == 0) {
        socket.Connect();
        p.g_bLoginPending = true;
        p.g_LoginTicks = 0;
    } else if (c.table.ProxyType == 5) {
        p.g_bLoginPending = false;
        ConnectToSock5Server(c);
    }
}

void DecodeReconnectAck(app::Client& c, const Frame& message) {
    FrameReader r(message);
    const std::uint8_t result = r.byte(15);
    if (!r.ok())
        return;
    State& p = c.protocol;
    if (result == 1) {
        p.g_bInRoom = true;
        p.g_bReconnected = true;
        // The reconnect frame has had its answer, as a login reply would clear it.
        p.g_bLoginSent = false;
        auto& form = c.MainForm();
        form.Sysmsg[0].Clear();
        form.Sysmsg[1].Clear();
        form.Sysmsg[0].AddItem("正在重连服务器，请等待...！");
        p.g_bSendPending = true;
        if (p.g_bStartAni) {
            StopStartAnimation(c);
            p.g_bStartAni = false;
        }
        if (c.economy.g_PropState > 0)
            standin::rec_state(c, 3, true);
        return;
    }
    if (c.economy.g_PropState > 0) {
        std::int16_t n = 0;
        standin::ExitProp(c, n);
    }
    c.svc.msgbox.show("重连服务器失败，退出后请重新入座！", "Ravolt");
    RestoreHall(c);
    standin::ClearHeroTotals(c);
    c.runtime().endProgram(0, "reconnection refused");
}

}  // namespace protocol
