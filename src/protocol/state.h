// The protocol subsystem's own globals, held by the Client.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace protocol {

// One seat's player information, filled when the player sits down.
struct DetailRec {
    std::string username;
    std::string figure;
    std::uint8_t sex = 0;
    std::string area;
    double gameScore = 0;
    double memberLevel = 0;
    double coin = 0;
    double extra1 = 0;
    std::string levelTitle;
    double extra2 = 0;
    double extra3 = 0;
    double roomPlace = 0;
    std::int32_t logins = 0;
    std::int32_t drops = 0;
    std::int32_t wins = 0;
    std::int32_t losses = 0;
    std::string uid;
    std::string nameTag;
    std::string voiceSet;
    std::string voice;
    std::uint8_t voiceSex = 0;
    double extra4 = 0;
    std::int16_t vip = 0;
};

struct State {
    // The stored login frame (command 18); the reconnect patch turns it into command 28.
    std::array<std::uint8_t, 272> check{};
    std::array<DetailRec, 4> Detail;

    // Link state.
    bool g_bLinked = false;
    bool g_bLoginSent = false;
    bool g_bLoginPending = false;
    int g_LoginTicks = 0;
    bool Disconnect_Flag = false;
    int g_WatchTicks = 0;
    bool g_bReconnected = false;
    bool g_bCanReconnect = false;
    bool g_bOtherExitCancel = false;
    int g_ReconnectTries = 0;
    int g_ReconnectCount = 0;

    // Pump flags and clocks of the main timer.
    bool g_bSendPending = false;
    bool g_bRecvPending = false;
    bool g_bChatBlink = false;
    bool g_bTurnCountdown = false;
    bool g_bReadyCountdown = false;
    bool g_bGameClock = false;
    int g_ClockTicks = 0;
    double g_GameClockStart = 0;
    double g_GameSeconds = 0;

    // Phase state.
    bool g_bInRoom = false;
    bool g_bPlaying = false;
    bool g_bInHand = false;
    bool g_bReady = false;
    int g_HandCount = 0;
    int g_SeatedCount = 0;
    int g_HandState = 0;
    bool g_bResultShowing = false;
    bool g_bStartAni = false;
    std::array<std::string, 3> SeatName;
    int g_MinTurnSeconds = 1;
    int g_TimeoutCount = 0;
    bool g_bCanPlay = false;
    int g_TrickCount = 0;

    // Declaration and kitty bookkeeping.
    bool g_bDeclared = false;
    int g_DeclareCount = 0;
    bool g_bDeclareCountdown = false;
    int g_DeclareTicks = 0;
    int g_DeclareSeconds = 0;
    int g_KittyMode = 0;
    bool g_bKittyTaken = false;

    bool g_bShuffleOffer = false;
    bool g_bShuffleAni = false;
    std::array<bool, 9> AnNiuState{};

    // The lobby window's caption.
    std::string g_HallCaption;

    std::int32_t g_WealthRate = 0;
    std::array<std::int32_t, 4> WealthRate{};

    std::array<int, 4> VipAniFrame{};
    std::array<int, 4> VipAniTicks{};
    bool g_bVipAni = false;
};

}  // namespace protocol
