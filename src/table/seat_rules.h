// Pure rules of the seats: which seat a flag names, the avatar of a figure code, the colour of
// a name, the ready mark's coin tier, the voice sets, and the texts the seats show.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "foundations/numbers.h"
#include "ui/control.h"

namespace table {

// A seat flag: exactly one of 1, 2, 4 and 8.
bool IsSeatFlag(std::uint8_t flag);

// The avatar index 0..19 of a figure code: "m" or "w" and the number 1..10. A number outside
// 1..10, or a code of another shape, gives 0; a leading "w" then adds 10.
int AvatarIndex(std::string_view figure);
// The ready mark's tier for a coin count: 0 below 20000, 1 below 60000, else 2.
int CoinTier(double coin);
// The name's colour for a VIP level 0..6; none for any other level (the colour stays).
std::optional<ui::Color> VipNameColor(int vip);
// The seat-name line: "[" tag "] " name.
std::string SeatNameLine(const std::string& nameTag, const std::string& username);

// Gives a voice set to a player: the drawn slot 0..3 when free, else the lowest free one (the
// drawn one when none is free); marks it taken and returns it.
int TakeVoiceSlot(std::array<bool, 4>& taken, int drawn);
// The voice text of a slot: "10", "20", "30" or "40".
std::string VoiceText(int slot);

// A count of coins as text: at most 15 significant digits, no grouping.
using foundations::AmountText;
// The time of day as hour:minute:second, each without leading zeros ("9:5:7").
std::string ClockText(double secondsSinceMidnight);
// The departure line of a player.
std::string DepartureText(const std::string& username, double secondsSinceMidnight);

// The seconds of the ready countdown a player's departure restarts: 10 or 15, 1 under the boss
// key.
std::int16_t ReadyCountdownSeconds(bool tenSeconds, bool bossKey);
// The own notice when the own seat is short of coins; `mask` holds the seats told to change
// rooms.
const char* ShortOfCoinsNotice(std::uint8_t mask, std::uint8_t ownFlag);
// The line for a player short of coins.
std::string ShortOfCoinsLine(const std::string& username);

inline constexpr const char* kStartSoonText = "游戏将在15秒内开始";
inline constexpr const char* kSpectatingEndsText = "有用户退出，旁观结束！";
inline constexpr const char* kChangeRoomText = "您的金币不够，请更换房间或充值后继续游戏！";
inline constexpr const char* kTakeAllowanceText = "您的金币不够，请领取低保或充值后继续游戏！";

}  // namespace table
