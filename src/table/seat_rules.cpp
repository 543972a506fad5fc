/*
 * Implements the seat rules as plain functions. Flags, figure codes, coin counts, VIP levels,
 * voice slots and clock seconds go in; indexes, colours and texts come out. Only TakeVoiceSlot
 * changes its argument, marking the slot it returns in `taken`.
 */
#include "table/seat_rules.h"

#include <cmath>

#include "foundations/helpers.h"
#include "platform/gbk.h"

namespace table {

bool IsSeatFlag(std::uint8_t flag) {
    return flag == 1 || flag == 2 || flag == 4 || flag == 8;
}

int AvatarIndex(std::string_view figure) {
    // The code is counted in code points, so a multibyte first character still counts as one.
    // Examples: "m3" gives 2; "w10" gives 9 + 10 = 19; "w12" gives 11, which is out of range and
    // becomes 0, then 10.
    const std::u32string code = platform::toCodePoints(figure);
    auto digit = [](char32_t ch) { return ch >= U'0' && ch <= U'9' ? int(ch - U'0') : -1; };
    int n = -1;
    if (code.size() == 2 && digit(code[1]) >= 0)
        n = digit(code[1]) - 1;
    else if (code.size() == 3 && digit(code[1]) >= 0 && digit(code[2]) >= 0)
        n = digit(code[1]) * 10 + digit(code[2]) - 1;
    if (n < 0 || n >= 10)
        n = 0;
    if (!code.empty() && code[0] == U'w')
        n += 10;
    return n;
}

int CoinTier(double coin) {
    if (coin < 20000)
        return 0;
    return coin < 60000 ? 1 : 2;
}

std::optional<ui::Color> VipNameColor(int vip) {
    static const ui::Color colours[7] = {
        ui::rgb(128, 255, 255), ui::rgb(112, 245, 137), ui::rgb(2, 101, 237), ui::rgb(255, 255, 0),
        ui::rgb(235, 36, 36),   ui::rgb(181, 46, 238),  ui::rgb(255, 132, 0)};
    if (vip < 0 || vip > 6)
        return std::nullopt;
    return colours[vip];
}

std::string SeatNameLine(const std::string& nameTag, const std::string& username) {
    return "[" + nameTag + "] " + username;
}

int TakeVoiceSlot(std::array<bool, 4>& taken, int drawn) {
    int slot = drawn;
    // `drawn` indexes the array without a check, so it must be 0..3. Example: taken {true, false,
    // true, false} with drawn 2 gives slot 1.
    if (taken[static_cast<std::size_t>(slot)]) {
        for (int k = 0; k < 4; ++k) {
            if (!taken[static_cast<std::size_t>(k)]) {
                slot = k;
                break;
            }
        }
    }
    taken[static_cast<std::size_t>(slot)] = true;
    return slot;
}

std::string VoiceText(int slot) {
    return std::to_string((slot + 1) * 10);
}

std::string ClockText(double secondsSinceMidnight) {
    // 34507.8 floors to 34507 and gives "9:35:7". Negative input wraps around the day, so -1 gives
    // "23:59:59".
    long s = static_cast<long>(std::floor(secondsSinceMidnight)) % 86400;
    if (s < 0)
        s += 86400;
    return std::to_string(s / 3600) + ":" + std::to_string(s / 60 % 60) + ":" +
           std::to_string(s % 60);
}

std::string DepartureText(const std::string& username, double secondsSinceMidnight) {
    return username + "退出了游戏 " + ClockText(secondsSinceMidnight);
}

std::int16_t ReadyCountdownSeconds(bool tenSeconds, bool bossKey) {
    if (bossKey)
        return 1;
    return tenSeconds ? 10 : 15;
}

const char* ShortOfCoinsNotice(std::uint8_t mask, std::uint8_t ownFlag) {
    // Any overlap between the own flag and the mask selects the change-room notice.
    return (mask & ownFlag) != 0 ? kChangeRoomText : kTakeAllowanceText;
}

std::string ShortOfCoinsLine(const std::string& username) {
    return "玩家" + username + "金币不够，退出游戏！";
}

}  // namespace table
