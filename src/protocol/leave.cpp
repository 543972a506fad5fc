/*
 * Leaves the table in two stages. exitBianma sends the leave frame when connected, stops activity
 * and the keep-alive, then pauses. ResetOnLeave counts the leave, stops play and activity, unloads
 * the reconnect window, closes the socket and waits for it, and only then has the table cleared.
 * StopActivity clears the same watchdog fields as StopWatchdog, so the close is not taken as a
 * lost connection.
 */
#include "protocol/leave.h"

#include "app/client.h"
#include "foundations/commands.h"
#include "foundations/helpers.h"
#include "protocol/link_updates.h"
#include "protocol/login.h"

namespace protocol {

namespace {

constexpr int kSocketCloseWaitMs = 10'000;

// Closes the socket and waits, pumping events, while it still reports itself connected.
void closeSocket(app::Client& c) {
    auto& socket = c.svc.socket;
    socket.Close();
    c.protocol.link.g_bLoginSent = false;
    EndReplyWait(c);
    platform::Runtime& rt = c.runtime();
    // The wait is capped at 10000 ms. A socket still reporting Connected after that is left as it
    // is.
    const std::int64_t end = rt.nowMs() + kSocketCloseWaitMs;
    while (socket.State() == platform::SocketState::Connected && rt.nowMs() < end) rt.wait(end);
}

}  // namespace

foundations::Frame LeaveFrame(const app::Client& c) {
    foundations::FrameBuilder b;
    // Only the command, the own seat at byte 6 and 1 at byte 14 are set. Bytes 260–261 stay zero.
    b.command(foundations::cmd::ContinueOrLeave).byte(6, c.cards.custom[0].seat).byte(14, 1);
    return b.frame();
}

void StopActivity(app::Client& c) {
    Pump& pump = c.protocol.pump;
    pump.g_bSendPending = false;
    pump.g_bRecvPending = false;
    pump.g_bLoginPending = false;
    c.protocol.blink.g_bChatBlink = false;
    pump.Disconnect_Flag = false;
    pump.g_WatchTicks = 0;
    c.protocol.hooks.StopCountdowns(c);
}

void exitBianma(app::Client& c) {
    // The frame is built before StopActivity runs, from the seat as it stands.
    const foundations::Frame frame = LeaveFrame(c);
    StopActivity(c);
    c.MainForm().TimerKeepAlive.setEnabled(false);
    c.protocol.hooks.ClearEmoticons(c);
    auto& socket = c.svc.socket;
    if (socket.State() == platform::SocketState::Connected)
        socket.SendData(frame.data(), frame.size());
    // The pause is 800 ms after a reconnection, 400 ms otherwise, and reconnecting is disallowed
    // only afterwards.
    foundations::WaitMs(c, c.protocol.link.g_bReconnected ? 800 : 400);
    c.protocol.link.g_bCanReconnect = false;
    c.protocol.hooks.EndShuffleOffer(c);
}

void StopWatchdogAndLeave(app::Client& c) {
    StopWatchdog(c);
    exitBianma(c);
}

void TellServerLeaving(app::Client& c) {
    if (c.svc.socket.State() != platform::SocketState::Connected)
        return;
    StopWatchdogAndLeave(c);
}

void ResetOnLeave(app::Client& c) {
    State& p = c.protocol;
    auto& form = c.MainForm();
    // Incremented first, so any wait that compares LeaveCount sees this leave before the teardown
    // runs.
    ++p.link.leaveCount;
    p.hooks.StopPlaying(c);
    StopActivity(c);
    form.TimerBong.setEnabled(false);
    form.TimerKeepAlive.setEnabled(false);
    // Leaving ends any reconnection under way: its window and timers go.
    c.frmReconnect.unload();
    c.protocol.hooks.ClearEmoticons(c);
    form.Sysmsg[0].Clear();
    form.Sysmsg[1].Clear();
    closeSocket(c);

    p.hooks.ClearTableOnLeave(c);
}

}  // namespace protocol
