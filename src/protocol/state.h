// The protocol subsystem's own globals, held by the Client.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "foundations/frame.h"
#include "protocol/socks5.h"
#include "ui/picture.h"

namespace protocol {

// Both rings hold exactly 512 frames, so a frame never wraps around a ring's end.
inline constexpr std::int32_t kRingSize = 139'264;

struct State {
    // Frames: the one under dispatch, the stored login frame, the last hand result kept for
    // the plug-in, and the two plug-in frames held between a result and the next deal.
    foundations::Frame message{};
    foundations::Frame check{};
    foundations::Frame ResultMsg{};
    foundations::Frame HeldMsg1{};
    foundations::Frame HeldMsg2{};
    std::array<std::uint8_t, 2> EchoBytes{};
    std::uint8_t optcheck = 0;  // check byte of the last turn, returned in every play

    // The rings, allocated once.
    std::vector<std::uint8_t> RecvRing = std::vector<std::uint8_t>(kRingSize);
    std::vector<std::uint8_t> SendRing = std::vector<std::uint8_t>(kRingSize);
    std::int32_t g_RecvRead = 0;
    std::int32_t g_RecvWrite = 0;
    std::int32_t g_SendRead = 0;
    std::int32_t g_SendWrite = 0;

    // Pump flags of the main timer and their tick counters.
    bool g_bRecvPending = false;
    std::int32_t g_RecvTicks = 0;
    bool g_bSendPending = false;
    std::int32_t g_SendTicks = 0;
    bool g_bLoginPending = false;
    std::int32_t g_LoginTicks = 0;
    bool g_bChatBlink = false;
    std::int32_t g_ChatBlinkTicks = 0;
    std::int16_t g_ChatBlinkCount = 0;
    bool Disconnect_Flag = false;
    std::int32_t g_WatchTicks = 0;
    bool g_bTurnCountdown = false;
    std::int32_t g_TurnTicks = 0;
    bool g_bReadyCountdown = false;
    std::int32_t g_ReadyTicks = 0;
    bool g_bDeclareCountdown = false;
    std::int16_t g_DeclareTicks = 0;
    bool g_bGameClock = false;
    std::int32_t g_ClockTicks = 0;
    double g_GameClockStart = 0;
    double g_GameSeconds = 0;

    // The link.
    std::string g_HallCaption;
    bool g_hLobbyWnd = false;  // the last search by caption found the lobby window
    bool g_bLinked = false;
    bool g_bLoginSent = false;
    bool g_bCanReconnect = false;
    bool g_bInRoom = false;
    bool g_bReconnected = false;
    std::uint32_t g_RoomKey = 0;
    Sock5State sock5;

    // Plug-in frames held back after a hand result.
    bool g_bHold1 = false;
    bool g_bHold2 = false;

    // One output of the props plug-in.
    ui::Picture g_PropOutPic;
    std::string g_PropOutText;
    std::vector<std::uint8_t> g_PropOutFrame;
    std::int16_t g_PropOutKind = 0;
    std::vector<std::int32_t> g_PropOutRect;
    std::vector<std::int32_t> g_PropOutParams;

    // A hand result waiting for the plug-in's score data.
    bool g_bResultPending = false;
    bool g_bSettleWait = false;

    // Set by the login reply.
    std::int32_t g_TimeoutLimit = 0;
    std::int16_t g_MinTurnSeconds = 0;
    std::string g_AdUrl;
    bool g_bStopAni = false;
    bool g_bResultShowing = false;
    std::int16_t g_HandState = 0;
    bool g_bTimeLimit = false;

    // Turn and automatic-play flags read and written by the card input.
    bool g_bMyTurn = false;
    bool g_bMyTurnCanPlay = false;
    bool g_bCanPlay = false;
    bool g_bILead = false;

    // Phase of the table.
    bool g_bPlaying = false;
    bool g_bInHand = false;
    bool g_bReady = false;
    std::int32_t g_HandCount = 0;
    std::int16_t g_SeatedCount = 0;
    std::int32_t g_JuNum = 0;
    bool g_bStartAni = false;
    std::int16_t g_TimeoutCount = 0;
    bool g_bShuffleOffer = false;
    bool g_bShuffleAni = false;
    std::array<std::int16_t, 9> AnNiuState{};  // pressed state of each toolbar button

    // VIP badge animation per relative seat.
    bool g_bVipAni = false;
    std::array<std::int16_t, 4> VipAniTicks{};
    std::array<std::int16_t, 4> VipAniFrame{};

    // The reconnect window's countdown and attempts.
    std::int16_t g_ReconnectCount = 0;
    std::int16_t g_ReconnectTries = 0;

    // Times the table was left; a tick that saw a leave during its waits stops there.
    std::uint32_t leaveCount = 0;

    // Declaration and kitty bookkeeping of a hand, and the trick count.
    std::int16_t g_DeclareSeconds = 0;
    bool g_bDeclared = false;
    std::int16_t g_DeclareCount = 0;
    std::int16_t g_KittyMode = 0;
    bool g_bKittyTaken = false;
    std::int16_t g_TrickCount = 0;

    // The room's wealth multiplier and each seat's.
    std::int32_t g_WealthRate = 0;
    std::array<std::int32_t, 4> WealthRate{};

    std::array<std::string, 3> SeatName;
    bool g_bOtherExitCancel = false;

    // The own seat's player information; start-up stores a spectator's number in extra4.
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
    std::array<DetailRec, 4> Detail;

    // Calls made to stand-ins of handlers that other subsystems will provide.
    std::vector<std::string> standinCalls;
};

}  // namespace protocol
