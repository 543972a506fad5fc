#include "protocol/reconnect.h"

#include "app/client.h"
#include "foundations/commands.h"
#include "protocol/login.h"
#include "protocol/rings.h"
#include "protocol/socks5.h"

namespace protocol {

void ReconnectServer(app::Client& c, foundations::Frame& frame) {
    State& p = c.protocol;
    auto& form = c.MainForm();
    form.Sysmsg[0].Clear();
    form.Sysmsg[1].Clear();
    form.Sysmsg[0].AddItem("正在重新连接服务器...");

    foundations::FrameBuilder b(frame);
    b.byte(3, foundations::cmd::Reconnect)
        .byte(260, p.link.EchoBytes[0])
        .byte(261, p.link.EchoBytes[1])
        .le32(268, p.link.g_RoomKey);
    frame = b.frame();

    p.link.g_bLinked = true;
    auto& socket = c.svc.socket;
    socket.Close();
    // An answer awaited on the closed connection can no longer come.
    EndReplyWait(c);
    // A frame cut short by the lost connection would shift every later frame of the new one.
    DropPartialFrame(p);
    if (c.protocol.route.ProxyType == 0) {
        socket.Connect();
        p.pump.g_bLoginPending = true;
        p.pump.g_LoginTicks = 0;
    } else if (c.protocol.route.ProxyType == 5) {
        p.pump.g_bLoginPending = false;
        ConnectToSock5Server(c);
    }
}

}  // namespace protocol
