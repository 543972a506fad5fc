// The match clock's arithmetic: server seconds as dates and times of day, durations in words,
// and the time left of a match.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "app/client_fwd.h"
#include "matches/state.h"

namespace matches {

// A moment of the server's clock, seconds since 1970-01-01 00:00 (no time zone applied).
struct CivilTime {
    std::int64_t year = 1970;
    int month = 1, day = 1, hour = 0, minute = 0, second = 0;
};
CivilTime CivilOf(std::int64_t seconds);
// "hh:mm:ss", "MM-DD hh:mm:ss" and "yyyy-mm-dd HH:mm:ss".
std::string TimeOfDayText(std::int64_t seconds);
std::string DayAndTimeText(std::int64_t seconds);
std::string DateTimeText(std::int64_t seconds);
// A duration in words: "1天2小时3分4秒"; zero and negative durations give "0秒".
std::string DurationText(std::int64_t seconds);
// The time of day a "hh:mm:ss" text (or one ending in it) names, in seconds; -1 when it names
// none.
std::int64_t SecondsOfDayText(std::string_view text);
// The seconds left that the match list shows, from the seconds since the start `e` (negative
// before it), the duration and the round state.
std::int64_t TimeLeft(std::int64_t e, std::int64_t duration, int state);
// The seconds of the server's clock since a match's start (negative before it): from the
// absolute start when a frame gave it, else from the start text as a time of the same day;
// INT64_MIN when the start is not known.
std::int64_t SecondsSinceStart(const State& m, const CurMatchRec& r);

// The clock's steps: the match button's rotating captions, and the open panel's times.
void turnTicker(app::Client& c, std::int64_t now);
void refreshOpenPanel(app::Client& c);

}  // namespace matches
