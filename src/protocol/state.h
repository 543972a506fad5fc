// The server link's own state, held by the Client, grouped by role. A reset of a whole group
// assigns a fresh one.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "foundations/frame.h"
#include "protocol/hooks.h"
#include "protocol/socks5.h"

namespace protocol {

// Both rings hold exactly 512 frames, so a frame never wraps around a ring's end.
inline constexpr std::int32_t kRingSize = 139'264;

// The connection and the frames it carries.
struct Link {
    foundations::Frame message{};  // the frame under dispatch
    foundations::Frame check{};    // the stored login (later reconnect) frame
    std::array<std::uint8_t, 2> EchoBytes{};
    std::uint8_t optcheck = 0;  // check byte of the last turn, returned in every play

    std::string g_HallCaption;
    bool g_hLobbyWnd = false;  // the last search by caption found the lobby window
    bool g_bLinked = false;
    // The login or reconnect frame went out: the lobby's login query is answered "logging"
    // until the login reply or a leave clears it (a reconnect reply leaves it set).
    bool g_bLoginSent = false;
    // The frame sent on this connection waits for its answer (command 18 or 29), since
    // `awaitingReplySinceMs`; unanswered for too long, the connection has failed.
    bool awaitingReply = false;
    std::int64_t awaitingReplySinceMs = 0;
    bool g_bCanReconnect = false;
    bool g_bInRoom = false;
    bool g_bReconnected = false;
    std::uint32_t g_RoomKey = 0;
    // Times the table was left; a wait that saw a leave ends there.
    std::uint32_t leaveCount = 0;
};

// The way to the server, from the launch fields of the command line.
struct Route {
    std::int16_t ProxyType = 0;  // 0 direct, 5 SOCKS5
    std::string g_ServerHost;
    std::uint16_t g_ServerPort = 0;  // 1..65535
    std::string g_ProxyHost;
    std::uint16_t g_ProxyPort = 0;
    std::string g_ProxyUser;
    std::string g_ProxyPass;
    std::uint8_t g_ProxyUserLen = 0;
    std::uint8_t g_ProxyPassLen = 0;
};

// Read and write positions of the two rings.
struct RingPositions {
    std::int32_t g_RecvRead = 0;
    std::int32_t g_RecvWrite = 0;
    std::int32_t g_SendRead = 0;
    std::int32_t g_SendWrite = 0;
    bool operator==(const RingPositions&) const = default;
};

// The main timer's pump flags and their tick counters.
struct Pump {
    bool g_bRecvPending = false;
    std::int32_t g_RecvTicks = 0;
    // Ticks in a row that began with a whole frame waiting in the receive ring.
    std::int32_t g_RecvHeldTicks = 0;
    bool g_bSendPending = false;
    std::int32_t g_SendTicks = 0;
    bool g_bLoginPending = false;
    std::int32_t g_LoginTicks = 0;
    bool Disconnect_Flag = false;  // the connection watchdog runs
    std::int32_t g_WatchTicks = 0;
    bool operator==(const Pump&) const = default;
};

// The chat-window button's blinking.
struct ChatBlink {
    bool g_bChatBlink = false;
    std::int32_t g_ChatBlinkTicks = 0;
    std::int16_t g_ChatBlinkCount = 0;
    bool operator==(const ChatBlink&) const = default;
};

// Plug-in frames held back after a hand result until the next deal.
struct Held {
    bool g_bHold1 = false;
    bool g_bHold2 = false;
    foundations::Frame HeldMsg1{};
    foundations::Frame HeldMsg2{};
    bool operator==(const Held&) const = default;
};

// What the login reply sets.
struct Login {
    std::int32_t g_TimeoutLimit = 0;
    std::int16_t g_MinTurnSeconds = 0;
    std::string g_AdUrl;
    bool g_bStopAni = false;
    std::int16_t g_HandState = 0;
    bool g_bTimeLimit = false;
};

// The reconnect window's countdown and attempts.
struct Reconnection {
    std::int16_t g_ReconnectCount = 0;
    std::int16_t g_ReconnectTries = 0;
    bool operator==(const Reconnection&) const = default;
};

struct State {
    Link link;
    Route route;
    // The rings, allocated once.
    std::vector<std::uint8_t> RecvRing = std::vector<std::uint8_t>(kRingSize);
    std::vector<std::uint8_t> SendRing = std::vector<std::uint8_t>(kRingSize);
    RingPositions ring;
    Pump pump;
    ChatBlink blink;
    Held held;
    Login login;
    Reconnection reconnect;
    Sock5State sock5;

    Hooks hooks;
};

}  // namespace protocol
