/*
 * Connects the link to the lobby window found by its caption. MainWndProc answers the lobby's
 * busy, login, leave and connect requests, leaving through TellServerLeaving and then
 * ResetOnLeave. WireLink routes socket, lobby, keep-alive and reconnect-form events into the link.
 * Its handlers capture the Client by reference, so the Client must outlive those objects.
 */
#include "protocol/lobby_link.h"

#include "app/client.h"
#include "protocol/launch.h"
#include "protocol/leave.h"
#include "protocol/login.h"
#include "protocol/reconnect_form.h"
#include "protocol/rings.h"
#include "protocol/socks5.h"

namespace protocol {

namespace {

// Leaves the table on the lobby's request: tells the server when connected, then resets.
void leaveSequence(app::Client& c) {
    TellServerLeaving(c);
    ResetOnLeave(c);
}

void connectRequest(app::Client& c) {
    SetLinked(c);
    ConnectByRoute(c);
    c.protocol.hooks.ReadyForConnect(c);
}

}  // namespace

void PostLobby(app::Client& c, int msg) {
    c.svc.lobby.post(c.protocol.link.g_HallCaption, msg, 0, 0);
}

// When no window has the caption, the program ends with code 0.
void CheckLobbyWindow(app::Client& c) {
    Link& link = c.protocol.link;
    link.g_hLobbyWnd = c.svc.lobby.windowExists(link.g_HallCaption);
    if (!link.g_hLobbyWnd)
        c.runtime().endProgram(0, "the lobby window is gone");
}

void TellLobbyOfDeal(app::Client& c) {
    Link& link = c.protocol.link;
    link.g_hLobbyWnd = c.svc.lobby.windowExists(link.g_HallCaption);
    if (link.g_hLobbyWnd)
        PostLobby(c, WM_HALL_DEAL);
}

// Returns true for the four lobby messages it handles, false for any other.
bool MainWndProc(app::Client& c, int msg, long, long) {
    State& p = c.protocol;
    auto& lobby = c.svc.lobby;
    switch (msg) {
        case WM_HALL_BUSY:
            if (lobby.windowExists(p.link.g_HallCaption)) {
                // The lobby gets BUSY while a hand is played, LEAVE otherwise.
                lobby.post(p.link.g_HallCaption, p.hooks.Playing(c) ? WM_HALL_BUSY : WM_HALL_LEAVE,
                           0, 0);
            }
            return true;
        case WM_HALL_LOGIN:
            if (!lobby.windowExists(p.link.g_HallCaption))
                return true;
            // A login still awaiting its reply answers LOGGING, and a hand in play answers BUSY.
            // Otherwise the table is left and LEAVE is posted.
            if (p.link.g_bLoginSent) {
                lobby.post(p.link.g_HallCaption, WM_HALL_LOGGING, 0, 0);
            } else if (p.hooks.Playing(c)) {
                lobby.post(p.link.g_HallCaption, WM_HALL_BUSY, 0, 0);
            } else {
                leaveSequence(c);
                lobby.post(p.link.g_HallCaption, WM_HALL_LEAVE, 0, 0);
            }
            return true;
        case WM_HALL_LEAVE:
            leaveSequence(c);
            PostLobby(c, WM_HALL_LEAVE);
            return true;
        case WM_HALL_CONNECT:
            connectRequest(c);
            return true;
        default:
            return false;
    }
}

void WireLink(app::Client& c) {
    auto& socket = c.svc.socket;
    socket.onDataArrival = [&c](const std::uint8_t* data, std::size_t size) {
        Winsock1_DataArrival(c, data, size);
    };
    socket.onClose = [&c] { Winsock1_Close(c); };
    c.svc.lobby.onMessage = [&c](int msg, long wParam, long lParam) {
        MainWndProc(c, msg, wParam, lParam);
    };
    auto& form = c.MainForm();
    form.TimerKeepAlive.onTimer = [&c] { TimerKeepAlive_Timer(c); };
    // The reconnect timers get their handlers each time the form loads, before
    // frmReconnect_Form_Load runs.
    c.frmReconnect.onLoad = [&c](ReconnectForm& f) {
        f.TimerReconnect.onTimer = [&c] { frmReconnect_TimerReconnect_Timer(c); };
        f.TimerCount.onTimer = [&c] { frmReconnect_TimerCount_Timer(c); };
        frmReconnect_Form_Load(c, f);
    };
}

}  // namespace protocol
