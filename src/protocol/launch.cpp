/*
 * Holds what start-up hands the link and opens the connection. StartLink puts the rings and flags
 * in their first state. The setters store the route, the lobby caption and the login frame kept in
 * link.check. ConnectByRoute then connects directly or through SOCKS5, as route.ProxyType says.
 */
#include "protocol/launch.h"

#include <utility>

#include "app/client.h"
#include "protocol/leave.h"
#include "protocol/login.h"
#include "protocol/rings.h"
#include "protocol/socks5.h"

namespace protocol {

void StartLink(app::Client& c) {
    State& p = c.protocol;
    ResetRingBuffers(p);
    p.login.g_MinTurnSeconds = 1;
    p.link.g_bLoginSent = false;
    p.blink.g_ChatBlinkCount = 0;
    p.login.g_HandState = 0;
    p.link.g_bCanReconnect = false;
    p.link.g_bReconnected = false;
}

void SetRoute(app::Client& c, Route route) {
    c.protocol.route = std::move(route);
}

void SetHallCaption(app::Client& c, std::string caption) {
    c.protocol.link.g_HallCaption = std::move(caption);
}

void SetLoginFrame(app::Client& c, const foundations::Frame& frame) {
    c.protocol.link.check = frame;
}

void SetLinked(app::Client& c) {
    c.protocol.link.g_bLinked = true;
}

void ConnectByRoute(app::Client& c) {
    State& p = c.protocol;
    // A new connection replaces the one an answer may have been awaited on.
    EndReplyWait(c);
    // A direct connection empties the rings so no bytes of an earlier connection remain. It closes
    // any socket not yet Closed before connecting, enables TimerBong and marks the login step
    // pending with its tick count at zero.
    if (p.route.ProxyType == 0) {
        ResetRingBuffers(p);
        auto& socket = c.svc.socket;
        socket.RemoteHost = p.route.g_ServerHost;
        socket.RemotePort = p.route.g_ServerPort;
        if (socket.State() != platform::SocketState::Closed)
            socket.Close();
        socket.Connect();
        c.MainForm().TimerBong.setEnabled(true);
        p.pump.g_bLoginPending = true;
        p.pump.g_LoginTicks = 0;
    } else if (p.route.ProxyType == 5) {
        p.pump.g_bLoginPending = false;
        ConnectToSock5Server(c);
    }
}

}  // namespace protocol
