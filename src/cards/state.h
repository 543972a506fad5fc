// The cards subsystem's own globals, held by the Client.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace cards {

struct CardSlot {
    std::int32_t value = 0;
    int ind = -1;  // index of the card's image control, -1 when none
};

// One seat's record; index = relative seat, 0 the own seat.
struct CustomRec {
    std::string name;
    std::uint8_t seat = 0;  // one-bit seat flag, 0 until seated
    int rowLeft = 0;        // where the seat's played cards are laid out, table pixels
    int rowTop = 0;
    std::array<CardSlot, 33> card{};
    int sum = 0;  // cards held
};

using SeatSlots = std::array<std::array<int, 28>, 4>;  // (relative seat, slot); slot 27 the count

struct State {
    std::array<CustomRec, 4> custom;

    // Deal geometry, set by the table reset.
    int g_CardTop = 0;
    int g_DealLeft = 0;
    int g_DealCount = 0;
    bool g_bDealAbort = false;

    // Trump and declaration.
    int g_ZhuPaiMian = 0;
    int g_zhuhuase = 0;
    int g_BankerSeat = 0;
    int g_DeclareSeat = 0;
    int g_DeclareCards = 0;
    int g_DeclareState = 0;
    int g_JokerPairCount = 0;
    bool g_bClickJiaoZhu = false;
    bool g_bFanFlag = false;
    bool g_bDeclareClosed = false;

    // Kitty.
    bool g_bKittyView = false;
    bool g_bKittyCover = false;
    bool g_bKittyPhase = false;
    std::array<std::int32_t, 8> RecvDiPai{};

    // Play and trick.
    bool g_bPlayOK = false;
    bool g_bLastCards = false;
    int g_TrickTurn = 0;
    int g_PointTotal = 0;
    int g_PointCardCount = 0;
    SeatSlots TrickPm{};
    SeatSlots TrickHs{};
    SeatSlots TrickSlot0{};
    SeatSlots TrickSlot1{};
    SeatSlots TrickSlot2{};
    SeatSlots PlayedSlot{};
    std::array<int, 4> PlayedCards{};  // 1..3 used
};

}  // namespace cards
