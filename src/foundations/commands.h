// Command numbers: byte 3 of a frame (bytes 2..3 hold the number big-endian; byte 2 is 0).
#pragma once

#include <cstdint>

namespace foundations::cmd {

// Every number here fits in byte 3, so FrameBuilder::command writes 0 to byte 2 and
// FrameReader::command matches byte 3 alone.
inline constexpr std::uint8_t Deal = 1;
inline constexpr std::uint8_t TakeKitty = 3;
inline constexpr std::uint8_t BuryKitty = 4;
inline constexpr std::uint8_t TrickPlay = 6;
inline constexpr std::uint8_t PlayCards = 7;
inline constexpr std::uint8_t HandResult = 9;
inline constexpr std::uint8_t DeclareTrump = 10;
inline constexpr std::uint8_t StartCountdown = 13;
inline constexpr std::uint8_t ContinueOrLeave = 16;
// Login (18) and Reconnect (28) are the frames whose bytes 16..259 DumpFrame masks.
inline constexpr std::uint8_t Login = 18;
inline constexpr std::uint8_t ChatMsg = 19;
inline constexpr std::uint8_t SitDown = 20;
inline constexpr std::uint8_t PlayerLeft = 21;
inline constexpr std::uint8_t KickOut = 22;
inline constexpr std::uint8_t PlayerReady = 23;
inline constexpr std::uint8_t KeepAlive = 24;
inline constexpr std::uint8_t Reconnect = 28;
inline constexpr std::uint8_t ReconnectAck = 29;
inline constexpr std::uint8_t PropNotice = 44;
inline constexpr std::uint8_t PropAction = 45;
inline constexpr std::uint8_t PropSettle = 46;
inline constexpr std::uint8_t MatchTable = 47;

// The match, item, coin and prize commands.
inline constexpr std::uint8_t SignUp = 72;
inline constexpr std::uint8_t CancelSignUp = 73;
inline constexpr std::uint8_t MyMatchList = 74;
inline constexpr std::uint8_t MatchState = 75;
inline constexpr std::uint8_t MatchScore = 77;
inline constexpr std::uint8_t MatchFinal = 78;
inline constexpr std::uint8_t MatchRanking = 79;
inline constexpr std::uint8_t MatchConfig = 80;
inline constexpr std::uint8_t TimeSync = 81;
inline constexpr std::uint8_t MatchList = 82;
inline constexpr std::uint8_t NextRound = 83;
inline constexpr std::uint8_t MyItemList = 85;
inline constexpr std::uint8_t ItemChanged = 86;
inline constexpr std::uint8_t MatchCount = 87;
inline constexpr std::uint8_t MatchRefresh = 88;
inline constexpr std::uint8_t Champion = 89;
inline constexpr std::uint8_t MatchParam = 90;
inline constexpr std::uint8_t OwnCoins = 91;
inline constexpr std::uint8_t SeatCoins = 92;
// StakeOrder and Marquee share 93, so a switch over received numbers can hold only one of them as
// a case label.
inline constexpr std::uint8_t StakeOrder = 93;  // sent; received, the same number is Marquee
inline constexpr std::uint8_t Marquee = 93;
// PrizeList is the request Send94 builds, with its starting Id in bytes 16..19.
inline constexpr std::uint8_t PrizeList = 94;
inline constexpr std::uint8_t PrizeInfo = 95;
// The range the match decoder takes.
inline constexpr std::uint8_t FirstMatchCommand = 72;
// The range 72..99 spans 28 numbers; 76, 84 and 96..99 fall inside it but have no name in this
// list.
inline constexpr std::uint8_t LastMatchCommand = 99;

}  // namespace foundations::cmd
