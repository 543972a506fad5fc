// The match clock: once a second it advances the server time, re-enables the ranking's refresh
// button, signs up for a match about to start when the server asks for that, keeps the time
// left of every shown match, turns the match button's captions and refreshes the open panel;
// every three minutes it asks the server for its time again.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/client.h"
#include "foundations/helpers.h"
#include "foundations/pictures.h"
#include "matches/clock.h"
#include "matches/matches.h"
#include "matches/text_util.h"
#include "protocol/link_queries.h"

namespace matches {

namespace {

// SecondsSinceStart returns this for a record whose start cannot be placed; every caller either
// skips such a record or treats it as ended.
constexpr std::int64_t kNoStart = INT64_MIN;

// Narrows a 64-bit second count to the 32-bit LeftSeconds field, saturating at the int32 limits
// instead of wrapping.
std::int32_t clamp32(std::int64_t v) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
}

// Rounds up to whole minutes: 61 seconds gives 2 and 60 gives 1.
std::int64_t ceilMinutes(std::int64_t seconds) {
    return (seconds + 59) / 60;
}

}  // namespace

// Gives seconds from the round's start to the server time, negative while the start lies ahead. An
// absolute start wins. Otherwise the start text's time of day is compared with the server time's:
// 10:00:00 (36000) against "09:30:00" (34200) gives 1800.
std::int64_t SecondsSinceStart(const State& m, const CurMatchRec& r) {
    if (r.StartText.empty())
        return kNoStart;
    if (r.StartSeconds != 0)
        return m.ServerTime - r.StartSeconds;
    // Only a time of day is known: both are read as times of the same day.
    const std::int64_t start = SecondsOfDayText(r.StartText);
    if (start < 0)
        return kNoStart;
    const std::int64_t day = 86400;
    // The double modulo keeps the time of day within 0..86399 even for a negative ServerTime.
    const std::int64_t now = ((m.ServerTime % day) + day) % day;
    return now - start;
}

// The clock idles until the configuration is loaded, a server time and its reply tick are known,
// the client is in a room and the main form is loaded.
bool MatchClockAtRest(app::Client& c) {
    const State& m = c.matches;
    return !m.g_bMatchConfigOK || m.ServerTime == 0 || m.g_TimeSyncTick == 0 ||
           !protocol::InRoom(c) || !c.MainForm.loaded();
}

void refreshLeftTime(app::Client& c) {
    State& m = c.matches;
    if (MatchClockAtRest(c))
        return;
    auto& f = c.MainForm();
    const std::int64_t now = c.runtime().nowMs();
    // A new sync reply moves the stepping base to the reply's tick, so the time elapsed since the
    // reply is added at once; otherwise passes under a second apart do nothing.
    if (m.g_ClockSyncSeen != m.g_TimeSyncTick) {
        // The first pass after a reply runs at once, from the reply's tick.
        m.g_ClockSyncSeen = m.g_TimeSyncTick;
        m.g_ClockStepTick = m.g_TimeSyncTick;
    } else if (now - m.g_ClockStepTick < 1000) {
        return;
    }
    // Whole seconds; the remainder stays for the next pass.
    const std::int64_t seconds = std::max<std::int64_t>(now - m.g_ClockStepTick, 0) / 1000;
    m.ServerTime += seconds;
    m.g_ClockStepTick += seconds * 1000;
    f.LblServerTime.Caption = DateTimeText(m.ServerTime);

    // 15.5 s after the ranking was asked for, the refresh button is re-enabled if the ranking
    // panel still shows it disabled. The ask tick is cleared either way, so this runs once.
    if (m.g_SortAskTick > 0 && now - m.g_SortAskTick >= 15500) {
        m.g_SortAskTick = 0;
        if (f.Pic_sortDetail.Visible && f.ImgRefresh.Visible && !f.ImgRefresh.Enabled) {
            f.ImgRefresh.Tag = "0";
            foundations::LoadGifImage(c, 735, f.ImgRefresh);
            f.ImgRefresh.Enabled = true;
        }
    }

    // Index 0 of each list is a placeholder, so records run from 1 to the count, capped at the
    // stored entries.
    const std::size_t curLast = std::min<std::size_t>(
        static_cast<std::size_t>(std::max<std::int16_t>(m.CurMatchNum, 0)), m.CurMatch.size() - 1);
    // Auto sign-up needs a positive lead time and only takes records not signed up, not started
    // and not already asked.
    if (m.g_AutoSignSeconds >= 1) {
        for (std::size_t i = 1; i <= curLast; ++i) {
            CurMatchRec& r = m.CurMatch[i];
            if (r.SignedUp != 0 || r.RoundState != 0 || r.LastUpdate != 0)
                continue;
            const std::int64_t e = SecondsSinceStart(m, r);
            if (e == kNoStart)
                continue;
            // With 60 lead seconds, a start 45 seconds away (e = -45) signs up.
            if (-e >= 1 && -e <= m.g_AutoSignSeconds) {
                SendSignUp(c, r.CId);
                // Marks the request as sent so it is not repeated; the max keeps the mark nonzero
                // at tick 0, and MakeNextRoundCurrent clears it.
                r.LastUpdate = std::max<std::int64_t>(now, 1);
            }
        }
    }

    const std::size_t shownLast = std::min<std::size_t>(
        static_cast<std::size_t>(std::max<std::int16_t>(m.CurMatchShowNum, 0)),
        m.CurMatchShow.size() - 1);
    for (std::size_t k = 1; k <= shownLast; ++k) {
        CurMatchRec& r = m.CurMatchShow[k];
        if (r.RoundDone != 0)
            continue;
        const std::int64_t e = SecondsSinceStart(m, r);
        if (e != kNoStart)
            r.LeftSeconds = clamp32(TimeLeft(e, r.Duration, r.RoundState));
    }

    if (f.ImgShowMatch.Enabled())
        turnTicker(c, now);

    refreshOpenPanel(c);

    // Asks for the server time again once the last reply is over three minutes old and no request
    // is outstanding.
    if (now - m.g_TimeSyncTick > 180000 && m.g_TimeAskTick == 0)
        SendGetServerTime(c);
}

// Takes its lines from the first signed-up running round, else the first signed-up record with a
// placeable start, else a three-line invitation. The lines rotate at most every 14.5 s. The
// invitation is only built while the stored lines are not three long, so once built it is kept.
void turnTicker(app::Client& c, std::int64_t now) {
    State& m = c.matches;
    auto& f = c.MainForm();
    const std::string title = "Ravolt" + m.g_ShownMatchName;
    std::vector<std::string> lines;
    bool keep = false;
    const std::size_t curLast = std::min<std::size_t>(
        static_cast<std::size_t>(std::max<std::int16_t>(m.CurMatchNum, 0)), m.CurMatch.size() - 1);
    const CurMatchRec* running = nullptr;
    const CurMatchRec* signedUp = nullptr;
    for (std::size_t i = 1; i <= curLast; ++i) {
        const CurMatchRec& r = m.CurMatch[i];
        // A match whose start is unknown has no time to show.
        if (r.SignedUp != 1 || SecondsSinceStart(m, r) == kNoStart)
            continue;
        if (!running && r.RoundState == 1)
            running = &r;
        if (!signedUp)
            signedUp = &r;
    }
    if (running) {
        const std::int64_t left =
            std::max<std::int64_t>(running->Duration - SecondsSinceStart(m, *running), 1);
        lines = {title, NumberText(running->MyScore) + "积分",
                 running->MyPlace != 0 ? "第" + std::to_string(running->MyPlace) + "名" : "无排名",
                 "剩" + std::to_string(ceilMinutes(left)) + "分结束", "点击查看排名"};
    } else if (signedUp) {
        // Negated and at least 1, so a round past its start but not yet marked running still shows
        // 1 minute.
        const std::int64_t until = std::max<std::int64_t>(-SecondsSinceStart(m, *signedUp), 1);
        lines = {title, std::to_string(signedUp->SignedCount) + "人已报名",
                 "剩" + std::to_string(ceilMinutes(until)) + "分开始", "点击查看详细"};
    } else if (m.MatchTipLines.size() != 3) {
        std::string prize;
        // The prize is the first cell of the second prize row of configuration record 1, cut to
        // seven code points.
        if (m.AllMatchNum >= 1 && m.AllMatch.size() > 1 && !m.AllMatch[1].PrizeLines[1].empty())
            prize = m.AllMatch[1].PrizeLines[1][0];
        lines = {
            title,
            foundations::trimBlanks(prize).empty() ? "奖励丰富" : firstCodePoints(prize, 7) + "...",
            "点击报名"};
    } else {
        keep = true;
    }
    bool changed = false;
    if (!keep) {
        if (lines.size() != m.MatchTipLines.size()) {
            f.ImgShowMatch.Tag = "0";
            changed = true;
        }
        m.MatchTipLines = std::move(lines);
    }
    if (!changed && now - m.g_MatchTipTick < 14500)
        return;
    m.g_MatchTipTick = now;
    const std::size_t count = m.MatchTipLines.size();
    if (count == 0)
        return;
    std::size_t index = static_cast<std::size_t>(leadingInt(f.ImgShowMatch.Tag, 0, INT32_MAX));
    if (index >= count)
        index = 0;
    f.ImgShowMatch.setICaption(m.MatchTipLines[index]);
    f.ImgShowMatch.Refresh();
    f.ImgShowMatch.Tag = std::to_string((index + 1) % count);
}

// While the ranking panel is open, only its time-left line is refreshed. Otherwise the visible
// match page and the open detail are updated.
void refreshOpenPanel(app::Client& c) {
    State& m = c.matches;
    auto& f = c.MainForm();
    if (f.Pic_sortDetail.Visible) {
        const std::int16_t i =
            FindCurMatchIndex(m, static_cast<std::int32_t>(leadingInt(f.ListSort.Tag.get())));
        if (i == 0)
            return;
        CurMatchRec& r = m.CurMatch[static_cast<std::size_t>(i)];
        auto& line = f.LblSortInfo[3];
        if (r.StartText.empty() && !r.EndedStartText.empty() && r.RoundDone != 0) {
            line.Caption.clear();
            line.Visible = false;
            return;
        }
        const std::int64_t e = SecondsSinceStart(m, r);
        // Only a running round with a placeable start changes the line; other states leave it as
        // it was.
        if (e == kNoStart || r.RoundState != 1)
            return;
        if (e < 0 || e > r.Duration) {
            line.Caption.clear();
            line.Visible = false;
            return;
        }
        const std::int64_t left = std::max<std::int64_t>(r.Duration - e, 1);
        r.LeftSeconds = clamp32(left);
        line.Caption = "还有" + DurationText(left);
        line.Visible = true;
        return;
    }
    if (!f.Pic_matchDetail.Visible)
        return;
    const std::int64_t page = leadingInt(f.Pic_matchDetail.Tag.get());
    if (page < 1)
        return;
    // Five rows a page: page 2 covers shown entries 6 to 10.
    const std::int64_t first = (page - 1) * 5 + 1;
    if (first > m.CurMatchShowNum)
        return;
    for (int r = 0; r <= 4; ++r) {
        const std::int64_t k = first + r;
        if (k > m.CurMatchShowNum || static_cast<std::size_t>(k) >= m.CurMatchShow.size())
            break;
        CurMatchRec& e = m.CurMatchShow[static_cast<std::size_t>(k)];
        auto& left = f.LblMathLeft[r];
        auto& num = f.LblMathNum[r];
        const std::int64_t since = SecondsSinceStart(m, e);
        // A hidden row, an unplaceable start or a finished round shows the ended caption. It is
        // written only when it differs, so the count line is cleared once, not on every pass.
        if (!f.ImgMatch[r].Visible || since == kNoStart || e.RoundDone != 0) {
            if (left.Caption.get() != "已结束") {
                left.Caption = "已结束";
                num.Caption.clear();
            }
            continue;
        }
        const std::int64_t t = TimeLeft(since, e.Duration, e.RoundState);
        e.LeftSeconds = clamp32(t);
        const std::string words = DurationText(t);
        switch (e.RoundState) {
            case 1:
                left.Caption = "距离结束时间：" + words;
                num.Caption = std::to_string(e.SignedCount) + "人已报名";
                break;
            case 0:
                left.Caption = "距离开赛时间：" + words;
                num.Caption = std::to_string(e.SignedCount) + "人已报名";
                break;
            case 2:
                left.Caption = "距离开赛时间：" + words;
                num.Caption.clear();
                break;
            default:
                left.Caption.clear();
                num.Caption.clear();
        }
        const bool known = e.ConfigIndex >= 1 && e.ConfigIndex <= m.AllMatchNum &&
                           static_cast<std::size_t>(e.ConfigIndex) < m.AllMatch.size();
        // The detail pane's time line follows this row only when the pane shows the same title and
        // start text and the round is running.
        if (known && e.RoundState == 1 &&
            f.LblShowName.Caption.get() ==
                "Ravolt" + m.AllMatch[static_cast<std::size_t>(e.ConfigIndex)].na &&
            f.LblShowInfo[0].Caption.get() == e.StartText) {
            auto& line = f.LblShowLeftTime;
            line.Visible = true;
            if (line.Font.Size != 18) {
                line.Font.Size = 18;
                line.ForeColor = ui::rgb(255, 255, 255);
            }
            line.Caption = "剩余时间：" + words;
        }
    }
}

}  // namespace matches
