// The table subsystem's own globals, held by the Client.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "foundations/seat_detail.h"

namespace table {

using foundations::DetailRec;

// A seat's entry of the round history: the player's name and avatar number, as text.
struct RoundSeatRec {
    std::string name;
    std::string pic;
    bool operator==(const RoundSeatRec&) const = default;
};

struct State {
    // The boss key was used (or the lobby asked for its own caption).
    bool g_bBossMode = false;
    // Automatic mode after a boss key or too many expired turns.
    bool F1_flag = false;
    // The program's command line as the lobby gave it; emptied once start-up has read it.
    std::string CommandLine;

    // The other launch fields.
    std::string g_UserName;
    std::string g_Password;
    bool g_bCustomHall = false;
    std::string g_GameCaption;
    std::string g_BaseDir;
    std::int16_t g_SiteNo = 0;
    bool g_bSpectator = false;

    bool g_bBossKey = false;
    bool g_bAdFailed = false;  // the advertisement page failed once: it stays hidden
    bool g_bNoClickYet = true;

    // Hover state of the toolbar and play buttons.
    std::array<int, 9> AnNiuHover{};
    std::array<int, 6> g_OpHover{};

    // Seat-change captions.
    int g_ShuffleIndex = 0;
    std::array<std::string, 4> ShuffleText;

    // The lobby-message handler that was in place before the main window's own.
    std::function<void(int, long, long)> g_OldWndProc;
    bool g_bWndProcInstalled = false;

    // Phase of the table.
    bool g_bPlaying = false;
    bool g_bInHand = false;
    bool g_bReady = false;
    std::int32_t g_HandCount = 0;
    std::int32_t g_JuNum = 0;
    bool g_bStartAni = false;
    std::int16_t g_TimeoutCount = 0;
    bool g_bShuffleOffer = false;
    bool g_bShuffleAni = false;
    std::array<std::int16_t, 9> AnNiuState{};  // pressed state of each toolbar button
    bool g_bOtherExitCancel = false;

    // The seats: players seated and the names (the player-information records are held with
    // the foundations).
    std::int16_t g_SeatedCount = 0;
    std::array<std::string, 3> SeatName;
    // The room's wealth multiplier and each seat's, from the seating command.
    std::int32_t g_WealthRate = 0;
    std::array<std::int32_t, 4> WealthRate{};

    // Seating: command-20 frames since the last deal, hands dealt since the last seating
    // change, each relative seat's entry of the round history, and the chat voice sets given
    // at this table to women and to men (set k taken: voice "k+1" times ten).
    std::int16_t g_SeatInfoCount = 0;
    std::int16_t g_DealsSinceSeated = 0;
    std::array<RoundSeatRec, 4> RoundSeat{};
    std::array<bool, 4> WomanVoiceTaken{};
    std::array<bool, 4> ManVoiceTaken{};

    // The round of hands is complete (read by the exit confirmation).
    bool g_bRoundDone = false;
    // The level state of the last deal or hand result, read by the exit warning.
    std::int16_t g_LevelState = 0;
    // The seat-change page's address; nothing assigns it.
    std::string g_ShuffleUrl;

    // What the deal command keeps for the hand: the level target, the score sheet's text line
    // and the wealth odds at the deal.
    std::int16_t g_LevelTarget = 0;
    bool g_bNotYetLevel = false;
    std::string g_DealText;
    bool g_bLastTrickReady = false;
    std::string g_WealthOdds;

    // VIP badge animation per relative seat.
    bool g_bVipAni = false;
    std::array<std::int16_t, 4> VipAniTicks{};
    std::array<std::int16_t, 4> VipAniFrame{};

    // The Alt+C shortcut: element 0 is 1 after Alt, element 1 after C.
    std::array<std::int16_t, 2> g_KeyState{};
    // A leave sequence of the exit window, the forced-leave notice or the ready button runs.
    bool leavingTable = false;
};

}  // namespace table
