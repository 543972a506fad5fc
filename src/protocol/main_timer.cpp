#include "protocol/main_timer.h"

#include <algorithm>
#include <cstring>

#include "app/client.h"
#include "foundations/commands.h"
#include "protocol/dispatcher.h"
#include "protocol/lobby_link.h"
#include "protocol/login.h"
#include "protocol/rings.h"

namespace protocol {

namespace {

constexpr std::int32_t kFrame = static_cast<std::int32_t>(foundations::kFrameSize);
constexpr int kLoginConnectWaitMs = 10'000;

bool connected(app::Client& c) {
    return c.svc.socket.State() == platform::SocketState::Connected;
}

// Plug-in frames of command 45 held back after a hand result: the first of each kind.
bool holdPluginFrame(Held& held, const foundations::Frame& f) {
    if (f[3] != foundations::cmd::PropAction)
        return false;
    const int kind = (f[8] << 8 | f[9]) / 8;
    if (held.g_bHold1 && kind == 129) {
        held.g_bHold1 = false;
        held.HeldMsg1 = f;
        return true;
    }
    if (held.g_bHold2 && kind == 386) {
        held.g_bHold2 = false;
        held.HeldMsg2 = f;
        return true;
    }
    return false;
}

}  // namespace

void CountTick(app::Client& c) {
    Pump& pump = c.protocol.pump;
    ++pump.g_SendTicks;
    ++pump.g_RecvTicks;
    ++pump.g_LoginTicks;
    ++c.protocol.blink.g_ChatBlinkTicks;
    ++pump.g_WatchTicks;
}

void LoginStep(app::Client& c) {
    State& p = c.protocol;
    Pump& pump = p.pump;
    if (RecvWaiting(p) == 0 && pump.g_bLoginPending && pump.g_LoginTicks >= 4) {
        PostLobby(c, WM_HALL_CONNECT);
        const std::uint32_t leaves = p.link.leaveCount;
        WaitForConnection(c, kLoginConnectWaitMs);
        // The table was left while waiting: this login (or reconnection) is over.
        if (p.link.leaveCount != leaves)
            return;
        // A connection that did not come up is abandoned, so that a late connect cannot
        // leave a connected socket that never sent its login; the watchdog then handles it
        // as a failed attempt. Nothing went out, so neither the lobby nor the plug-in is told
        // of a login.
        const bool up = connected(c);
        if (up) {
            LoginFrameSent(c);
            p.link.check[260] = p.link.EchoBytes[0];
            p.link.check[261] = p.link.EchoBytes[1];
            PostLobby(c, WM_HALL_LOGIN);
            c.svc.socket.SendData(p.link.check.data(), p.link.check.size());
        } else {
            c.svc.socket.Close();
            // Without a login on this run there is no reconnection to fall back on.
            if (!p.link.g_bCanReconnect)
                StartFailed(c, "no connection to " + c.svc.socket.RemoteHost + ":" +
                                   std::to_string(c.svc.socket.RemotePort));
        }
        pump.Disconnect_Flag = true;
        pump.g_WatchTicks = 0;
        pump.g_bLoginPending = false;
        pump.g_LoginTicks = 0;
        if (up && p.hooks.PropLoaded(c))
            p.hooks.rec_state(c, 3, true);
    }
    if (pump.g_LoginTicks >= 4)
        pump.g_LoginTicks = 0;
}

void SendStep(app::Client& c) {
    State& p = c.protocol;
    Pump& pump = p.pump;
    if (!pump.g_bSendPending) {
        if (pump.g_SendTicks >= 1)
            pump.g_SendTicks = 0;
        return;
    }
    if (pump.g_SendTicks < 1)
        return;
    if (SendWaiting(p) < kFrame) {
        pump.g_bSendPending = false;
    } else {
        foundations::Frame f;
        // Frames are queued whole into a ring of whole frames, so none wraps.
        std::memcpy(f.data(), p.SendRing.data() + p.ring.g_SendRead, f.size());
        p.ring.g_SendRead = (p.ring.g_SendRead + kFrame) % kRingSize;
        if (!holdPluginFrame(p.held, f) && connected(c)) {
            c.svc.socket.SendData(f.data(), f.size());
            if (f[3] == foundations::cmd::ContinueOrLeave && f[15] == 0) {
                // A leave sent from the plug-in's outputs: back to the lobby.
                CheckLobbyWindow(c);
                c.MainForm().setWindowState(ui::WindowState::Minimized);
                RestoreHall(c);
            }
        }
    }
    pump.g_SendTicks = 0;
}

void ReceiveStep(app::Client& c) {
    State& p = c.protocol;
    Pump& pump = p.pump;
    // A frame is taken two ticks after the last arrival, so a burst arrives whole first; but
    // frames that have waited longer than that are taken one a tick even while more keep
    // arriving, so that a steady stream slower than one frame a tick never fills the ring.
    pump.g_RecvHeldTicks = RecvWaiting(p) < kFrame ? 0 : std::min(pump.g_RecvHeldTicks + 1, 3);
    const bool overdue = pump.g_RecvHeldTicks > 2;
    if (!pump.g_bRecvPending || (pump.g_RecvTicks < 2 && !overdue)) {
        if (pump.g_RecvTicks >= 2)
            pump.g_RecvTicks = 0;
        return;
    }
    if (RecvWaiting(p) >= kFrame) {
        const std::int32_t head = p.ring.g_RecvRead;
        std::memcpy(p.link.message.data(), p.RecvRing.data() + head, p.link.message.size());
        p.ring.g_RecvRead = (head + kFrame) % kRingSize;
        if (p.link.message[3] == foundations::cmd::PlayerLeft && p.hooks.ResultShowing(c)) {
            // A player leaving waits, with everything behind it, until the result was shown.
            p.ring.g_RecvRead = head;
        } else {
            MsgDecode(c, p.link.message);
        }
    }
    pump.g_RecvTicks = RecvWaiting(p) < kFrame ? 0 : 1;
}

void ChatBlinkStep(app::Client& c) {
    ChatBlink& b = c.protocol.blink;
    if (b.g_bChatBlink && b.g_ChatBlinkTicks >= 8) {
        if (b.g_ChatBlinkCount > 0) {
            c.protocol.hooks.ShowChatButton(c, b.g_ChatBlinkCount % 2 == 0 ? 3 : 2);
            --b.g_ChatBlinkCount;
        } else {
            c.protocol.hooks.ShowChatButton(c, 2);
            b.g_bChatBlink = false;
            b.g_ChatBlinkTicks = 0;
        }
    }
    if (b.g_ChatBlinkTicks >= 8)
        b.g_ChatBlinkTicks = 0;
}

void WatchdogStep(app::Client& c) {
    LoginReplyStep(c);
    State& p = c.protocol;
    Pump& pump = p.pump;
    if (!pump.Disconnect_Flag) {
        if (pump.g_WatchTicks >= 1)
            pump.g_WatchTicks = 0;
        return;
    }
    if (pump.g_WatchTicks < 1)
        return;
    if (!connected(c)) {
        if (p.hooks.PropLoaded(c))
            p.hooks.rec_state(c, 3, false);
        CheckLobbyWindow(c);
        if (p.link.g_bCanReconnect) {
            p.link.g_bInRoom = false;
            pump.Disconnect_Flag = false;
            pump.g_WatchTicks = 0;
            c.frmReconnect();  // loaded hidden; its load starts the attempts
        }
    }
    pump.g_WatchTicks = 0;
}

bool LinkStepsAtRest(app::Client& c) {
    const State& p = c.protocol;
    return !p.pump.g_bLoginPending && !p.pump.g_bSendPending && RecvWaiting(p) < kFrame &&
           !p.blink.g_bChatBlink && !p.link.awaitingReply &&
           (!p.pump.Disconnect_Flag || connected(c));
}

void WaitForConnection(app::Client& c, int limitMs) {
    platform::Runtime& rt = c.runtime();
    const std::int64_t end = rt.nowMs() + limitMs;
    while (c.svc.socket.State() == platform::SocketState::Connecting && rt.nowMs() < end)
        rt.wait(end);
}

}  // namespace protocol
