// Server seconds as texts, durations in words, and the time left of a match.
#include "app/client.h"
#include "foundations/numbers.h"
#include "matches/clock.h"
#include "matches/matches.h"

namespace matches {

namespace {

using foundations::TwoDigits;

// Floor division and remainder, so moments before 1970 still fall on their day.
std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
    // Truncating division is moved down one when the signs differ and there is a remainder. For
    // example, floorDiv(-1, 86400) is -1, so rest becomes 86399 and reads 23:59:59 on the day
    // before.
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0);
}

}  // namespace

CivilTime CivilOf(std::int64_t seconds) {
    CivilTime t;
    const std::int64_t days = floorDiv(seconds, 86400);
    // Because days is floored, rest always lies in 0..86399, whatever the sign of seconds.
    const std::int64_t rest = seconds - days * 86400;
    t.hour = static_cast<int>(rest / 3600);
    t.minute = static_cast<int>(rest % 3600 / 60);
    t.second = static_cast<int>(rest % 60);
    // Days to a proleptic Gregorian date.
    const std::int64_t z = days + 719468;
    const std::int64_t era = floorDiv(z, 146097);
    // 146097 is the number of days in 400 Gregorian years. doe is the day within that era, in
    // 0..146096.
    const std::int64_t doe = z - era * 146097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    t.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    t.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // As a worked case, seconds 0 give z = 719468, era 4, doe 135080, yoe 369, doy 306 and mp 10.
    // That yields day 1 and month 1, and with the +1 for January, year 369 + 1600 + 1 = 1970.
    t.year = yoe + era * 400 + (t.month <= 2 ? 1 : 0);
    return t;
}

std::string TimeOfDayText(std::int64_t seconds) {
    const CivilTime t = CivilOf(seconds);
    return TwoDigits(t.hour) + ":" + TwoDigits(t.minute) + ":" + TwoDigits(t.second);
}

std::string DayAndTimeText(std::int64_t seconds) {
    const CivilTime t = CivilOf(seconds);
    return TwoDigits(t.month) + "-" + TwoDigits(t.day) + " " + TimeOfDayText(seconds);
}

std::string DateTimeText(std::int64_t seconds) {
    const CivilTime t = CivilOf(seconds);
    return std::to_string(t.year) + "-" + TwoDigits(t.month) + "-" + TwoDigits(t.day) + " " +
           TimeOfDayText(seconds);
}

std::string DurationText(std::int64_t seconds) {
    const std::int64_t d = seconds / 86400;
    // Whole days are split off and printed in front. For example, 3725 gives "1小时2分5秒" and 86400
    // gives "1天0秒"; a negative or zero input gives "0秒".
    const std::int64_t r = seconds % 86400;
    std::string text;
    if (r < 1) {
        text = "0秒";
    } else if (r < 3600) {
        // Under an hour, the zero parts are left out. For example, 60 gives "1分" and 59 gives
        // "59秒".
        if (r >= 60)
            text += std::to_string(r / 60) + "分";
        if (r % 60 >= 1)
            text += std::to_string(r % 60) + "秒";
    } else {
        text = std::to_string(r / 3600) + "小时";
        if (r % 3600 >= 60)
            text += std::to_string(r % 3600 / 60) + "分";
        if (r % 60 >= 1)
            text += std::to_string(r % 60) + "秒";
    }
    if (d > 0)
        text = std::to_string(d) + "天" + text;
    return text;
}

std::int64_t SecondsOfDayText(std::string_view text) {
    // The last eight characters, "hh:mm:ss".
    if (text.size() < 8)
        return -1;
    // Only the trailing "hh:mm:ss" is read, so any date before it is ignored. For example,
    // "12:30:05" gives 45005. A short text, a wrong layout or a field out of range gives -1.
    const std::string_view t = text.substr(text.size() - 8);
    auto digit = [&](std::size_t i) { return t[i] >= '0' && t[i] <= '9'; };
    if (!digit(0) || !digit(1) || t[2] != ':' || !digit(3) || !digit(4) || t[5] != ':' ||
        !digit(6) || !digit(7))
        return -1;
    const int h = (t[0] - '0') * 10 + (t[1] - '0');
    const int m = (t[3] - '0') * 10 + (t[4] - '0');
    const int s = (t[6] - '0') * 10 + (t[7] - '0');
    if (h > 23 || m > 59 || s > 59)
        return -1;
    return h * 3600 + m * 60 + s;
}

// In state 0, a non-positive e yields its magnitude and a positive e yields the fixed 3. In state
// 1, an e within [0, duration] yields what remains, for example duration 600 and e 120 give 480;
// any other e yields 3. Other states return the distance from e to the nearer edge it lies beyond,
// or what remains inside.
std::int64_t TimeLeft(std::int64_t e, std::int64_t duration, int state) {
    switch (state) {
        case 0:
            return e > 0 ? 3 : -e;
        case 1:
            return (e < 0 || e > duration) ? 3 : duration - e;
        default:
            if (e < 0)
                return -e;
            if (e > duration)
                return e - duration;
            return duration - e;
    }
}

std::string TimeNumToStr(app::Client& c, std::int64_t t, bool moment) {
    if (!moment)
        return DurationText(t);
    // In a match room, moments carry month and day because a match can span days; otherwise only
    // the time of day is shown.
    return c.matches.G_MatchType > 1 ? DayAndTimeText(t) : TimeOfDayText(t);
}

}  // namespace matches
