/*
 * Tracks the wait for an answer to the login (or reconnect) frame, builds the keep-alive frame and
 * asks the lobby window to restore or minimise itself. LoginFrameSent starts the wait with a
 * timestamp and EndReplyWait ends it; LoginReplyStep, polled by the watchdog, closes the socket
 * once the wait runs out. The keep-alive goes through SendCommand into the send ring.
 */
#include "protocol/login.h"

#include "app/client.h"
#include "foundations/commands.h"
#include "foundations/helpers.h"
#include "protocol/lobby_link.h"
#include "protocol/rings.h"

namespace protocol {

namespace {

void sysCommandToHall(app::Client& c, long command) {
    const std::string& caption = c.protocol.link.g_HallCaption;
    // A caption of blanks only returns before the window check, so it can never end the program.
    if (foundations::trimBlanks(caption).empty())
        return;
    if (!c.svc.lobby.windowExists(caption))
        c.runtime().endProgram(0, "the lobby window is gone");
    c.svc.lobby.post(caption, WM_SYSCOMMAND, command, 0);
}

}  // namespace

void LoginFrameSent(app::Client& c) {
    Link& link = c.protocol.link;
    link.g_bLoginSent = true;
    link.awaitingReply = true;
    link.awaitingReplySinceMs = c.runtime().nowMs();
}

void EndReplyWait(app::Client& c) {
    c.protocol.link.awaitingReply = false;
}

void LoginReplyStep(app::Client& c) {
    Link& link = c.protocol.link;
    // Example: a frame sent at 1000 ms is left alone until 11000 ms (1000 + kLoginReplyWaitMs of
    // 10000); from then on the step acts.
    if (!link.awaitingReply || c.runtime().nowMs() - link.awaitingReplySinceMs < kLoginReplyWaitMs)
        return;
    // The login stays under way for the lobby (g_bLoginSent): only an answer or a leave ends it.
    link.awaitingReply = false;
    auto& socket = c.svc.socket;
    socket.Close();
    if (!link.g_bCanReconnect)
        StartFailed(c, "no answer to the login from " + socket.RemoteHost + ":" +
                           std::to_string(socket.RemotePort));
}

void TimerKeepAlive_Timer(app::Client& c) {
    foundations::FrameBuilder b;
    // Byte 6 carries the player's own seat from the first custom card entry.
    b.command(foundations::cmd::KeepAlive).byte(6, c.cards.custom[0].seat);
    SendCommand(c, b.frame());
}

void RestoreHall(app::Client& c) {
    sysCommandToHall(c, SC_RESTORE);
}

void MinimizeHall(app::Client& c) {
    sysCommandToHall(c, SC_MINIMIZE);
}

}  // namespace protocol
