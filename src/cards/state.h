// The cards subsystem's own globals, held by the Client: the four hands, the trump state, the
// trick lead state and records, and the own play in flight.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "foundations/frame.h"
#include "rules/card.h"
#include "rules/trick_lead.h"

namespace cards {

using CardValue = rules::CardValue;

// The command frame the senders hand over.
using Frame = foundations::Frame;

struct CardSlot {
    CardValue value = 0;
    std::int16_t ind = -1;  // image index in the seat's image array, -1 for none
};

struct CustomRec {
    std::string name;
    std::uint8_t seat = 0;  // seat flag 1, 2, 4 or 8
    std::int16_t rowLeft = 0;
    std::int16_t rowTop = 0;
    std::array<CardSlot, 33> card{};
    std::int16_t sum = 0;
};

// Seat-by-element records; element 27 holds the count.
using TrickTable = std::array<std::array<std::int16_t, 28>, 4>;

// The phase countdowns' flags and tick counters, and the elapsed-time clock.
struct Countdowns {
    bool g_bTurnCountdown = false;
    std::int32_t g_TurnTicks = 0;
    bool g_bReadyCountdown = false;
    std::int32_t g_ReadyTicks = 0;
    bool g_bDeclareCountdown = false;
    std::int16_t g_DeclareTicks = 0;
    std::int16_t g_DeclareSeconds = 0;
    // Another seat's counter-declaring turn, the own one, and burying the kitty.
    bool g_bDeclareWaitCountdown = false;
    bool g_bFanCountdown = false;
    bool g_bKittyCountdown = false;
    // The seconds shown by the running countdown, one value for all of them.
    std::int16_t g_CountSeconds = 0;
    // The time of day of the last second counted: one for the declaring, kitty and turn
    // countdowns together, one for the ready countdown.
    double LastCountTime = 0;
    float LastReadyTime = 0;
    bool g_bGameClock = false;
    std::int32_t g_ClockTicks = 0;
    double g_GameClockStart = 0;
    double g_GameSeconds = 0;
    bool operator==(const Countdowns&) const = default;
};

// What the card core calls in the subsystems above it (the frame sender, the lobby window, the
// jade panel), set when the Client is wired; unset ones do nothing.
struct Hooks {
    std::function<void(Frame&)> SendCommand;
    std::function<void()> RestoreHall;
    std::function<void()> HideJadeTask;
    // A click on the table puts the chat, quick-phrase, score and hero windows away.
    std::function<void()> PutWindowsAway;
};

struct State {
    // The four seats' hands, by relative seat (0 the own seat).
    std::array<CustomRec, 4> custom{};

    // Trump state: the trump rank and the trump suit flag (0 none yet, 9 and 10 no trump suit).
    int g_ZhuPaiMian = 0;
    int g_zhuhuase = 0;
    rules::Trump trump() const { return {g_ZhuPaiMian, g_zhuhuase}; }

    // Deal state read by the hand: the resting Top of the own cards and the deal's counters.
    std::int16_t g_CardTop = 0;
    std::int16_t g_DealCount = 0;
    bool g_bDealAbort = false;

    // Trick lead state, recorded from the frame that carries a trick's lead.
    rules::Lead lead;

    // Trick records.
    TrickTable TrickPm{};
    TrickTable TrickHs{};
    TrickTable PlayedSlot{};
    TrickTable TrickSlot0{};
    TrickTable TrickSlot1{};
    TrickTable TrickSlot2{};
    std::array<std::int16_t, 3> PlayedCards{};
    std::array<CardSlot, 26> OwnPlayed{};
    std::int16_t OwnPlayedCount = 0;
    std::array<std::int16_t, 25> PlaySlots{};

    // The own play of this turn, and the turn: the own seat's turn, play allowed, the next play
    // leads a trick.
    bool g_bPlayOK = false;
    bool g_bPlayed = false;
    bool g_bMyTurn = false;
    bool g_bMyTurnCanPlay = false;
    bool g_bCanPlay = false;
    bool g_bILead = false;

    // Deal, declaration, kitty and points state that the table reset clears or sets.
    std::int16_t g_DealLeft = 0;
    int g_BankerSeat = 0;
    int g_DeclareSeat = 0;
    int g_DeclareCards = 0;
    int g_DeclareState = 0;
    int g_JokerPairCount = 0;
    bool g_bClickJiaoZhu = false;
    bool g_bFanFlag = false;
    bool g_bDeclareClosed = false;
    bool g_bKittyView = false;
    bool g_bKittyCover = false;
    bool g_bKittyPhase = false;
    std::array<CardValue, 8> RecvDiPai{};
    bool g_bLastCards = false;
    int g_TrickTurn = 0;
    int g_PointTotal = 0;
    int g_PointCardCount = 0;
    bool g_bDeclared = false;
    std::int16_t g_DeclareCount = 0;
    std::int16_t g_KittyMode = 0;
    bool g_bKittyTaken = false;
    std::int16_t g_TrickCount = 0;

    // The deal: set by the deal command, cleared when its animation has laid the hand.
    bool g_bDealing = false;
    // The declare buttons 0..5: what a click on each declares (0 nothing, 1 one card, 2 a
    // pair), and 1 for a suit the own seat has already declared with one card.
    std::array<std::int16_t, 6> JiaoZhuState{};
    std::array<std::int16_t, 6> JiaoZhuUsed{};
    // The kitty command has run in this hand; where the kitty picture rests on the table.
    bool g_bKittyGiven = false;
    std::int16_t g_KittyLeft = 0;
    std::int16_t g_KittyTop = 0;
    // The eight buried cards, in hand order: the bury button's choice, then the server's.
    std::array<CardValue, 8> DiPai{};
    // The own seat is the banker of the current kitty: its countdown buries for the player.
    bool g_bAutoBury = false;
    // The bury button took its eight cards out of the hand and the server has not yet named
    // the buried cards: its confirmation puts them back before taking its own out.
    bool buriedOutOfHand = false;

    // The phase countdowns, which the table's step of the main timer runs.
    Countdowns countdown;

    Hooks hooks;
};

}  // namespace cards
