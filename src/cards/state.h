// The cards subsystem's own globals, held by the Client: the four hands, the trump state, the
// trick lead state and records, the shared play analysis and the own play in flight.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "foundations/frame.h"

namespace cards {

// A card value: byte 0 the suit flag (0 for jokers), byte 1 the face, byte 3 the server's
// index of the physical card. Held unsigned, so an index of 128..255 is a value like any other.
using CardValue = std::uint32_t;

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

// One record of the per-face analysis table.
struct FaceDetail {
    std::int16_t count = 0;
    std::int16_t first = 0;   // position of the first card filed here
    std::int16_t second = 0;  // position of the second card filed here
    std::int16_t runLength = 0;
    std::int16_t reserved = 0;
};

// Seat-by-element records; element 27 holds the count.
using TrickTable = std::array<std::array<std::int16_t, 28>, 4>;

// What the card core hands to its neighbours (the frame sender, sound, the lobby window, the
// jade panel, burying). Each is plugged in by the subsystem that owns it; unset ones do nothing.
struct Neighbours {
    std::function<void(Frame&)> SendCommand;
    std::function<void(const std::string& file, int loop)> PlayWav;
    std::function<void(int volume)> SetWavVolume;
    std::function<void()> RestoreHall;
    std::function<void()> HideJadeTask;
    std::function<void()> ImageGaiPai_Click;
};

struct State {
    // The four seats' hands, by relative seat (0 the own seat).
    std::array<CustomRec, 4> custom{};

    // Trump state: the trump rank and the trump suit flag (0 none yet, 9 and 10 no trump suit).
    int g_ZhuPaiMian = 0;
    int g_zhuhuase = 0;

    // Deal state read by the hand: the resting Top of the own cards and the deal's counters.
    std::int16_t g_CardTop = 0;
    std::int16_t g_DealCount = 0;
    bool g_bDealAbort = false;

    // Trick lead state, recorded from the frame that carries a trick's lead.
    int formerNum = 0;
    int formerType = 0;
    int formerHS = 0;
    bool formerZhu = false;
    int formerKind = 0;
    // Make-up of a thrown lead, for the hint.
    int LeadSingles = 0;
    int LeadTractors = 0;
    std::array<int, 13> LeadTractorLen{};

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

    // Results of the last play analysis, indexed by effective face 2..20 (0 and 1 unused).
    std::array<FaceDetail, 21> PaiMianDetail{};
    int m_LDlength = 0;
    int ChuPaiKind = 0;
    bool ZhuFlag = false;

    // The own play of this turn.
    bool g_bPlayOK = false;
    bool g_bPlayed = false;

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

    Neighbours neighbours;
};

}  // namespace cards
