// Command 75: a round of a match started, ended or was dropped.
#include <optional>

#include "app/client.h"
#include "foundations/pictures.h"
#include "foundations/sysmsg.h"
#include "matches/match_commands.h"
#include "matches/match_frame.h"
#include "matches/matches.h"

namespace matches {

namespace {

// The state byte is at 24 and the message text starts at 25; states 1, 2 and 3 each have a
// handler, and any other value is only recorded.
struct MatchStateFrame : RoundFrame {
    std::uint8_t state = 0;
    std::string text;
};

std::optional<MatchStateFrame> ReadMatchState(const Frame& frame) {
    return ReadRoundFrame<MatchStateFrame>(frame, [](MatchReader& r, MatchStateFrame& s) {
        s.state = r.byte(24);
        s.text = r.text(25, 255);
    });
}

// The start is announced and the champion and last-start data cleared; if the player is not signed
// up, the record also loses this round and nothing on screen changes.
void RoundStarted(app::Client& c, CurMatchRec& r, const MatchStateFrame& s,
                  const std::string& start) {
    auto& f = c.MainForm();
    foundations::ShowSysMsg(c, start + "比赛开始了！");
    r.RoundDone = 0;
    r.ChampionPrize.clear();
    r.ChampionName.clear();
    r.LastStartText.clear();
    if (r.SignedUp == 0) {
        // The player is not in this round.
        r.StartText.clear();
        r.StartSeconds = 0;
        r.LastUpdate = 0;
        c.matches.getCmd75_3 = 0;
        return;
    }
    // For a signed-up player the round is marked running, the last ended round is forgotten, and
    // the rankings are reset to a single empty slot 0, since RankRows is indexed by place.
    r.RoundState = 1;
    RaiseRankButton(c);
    r.EndedStartText.clear();
    r.EndedPrizeLines = EmptyPrizeTable();
    f.ListSort.Tag = std::to_string(s.id);
    r.RankRows.assign(1, RankRowRec{});
    // An open ranking panel is cleared and hidden, with the refresh animation shown and its ask
    // tick reset to 0.
    if (f.Pic_sortDetail.Visible) {
        f.ImgRefresh.Tag = "0";
        foundations::LoadResGif(c, 735, "GIF", f.ImgRefresh);
        f.ImgRefresh.Visible = true;
        f.ImgRefresh.Enabled = true;
        c.matches.g_SortAskTick = 0;
        f.Pic_sortDetail.Cls();
        f.LblSortTime.Caption = r.StartText;
        f.LblSortTime.Visible = true;
        f.LblSortTime.ZOrder(0);
        f.Pic_sortDetail.Visible = false;
    }
}

void RoundOver(app::Client& c, std::int16_t idx, std::uint8_t state) {
    auto& f = c.MainForm();
    auto& m = c.matches;
    auto record = [&]() -> CurMatchRec& { return m.CurMatch[static_cast<std::size_t>(idx)]; };
    record().SignedUp = 0;
    record().RoundState = 0;
    m.g_SortAskTick = 0;
    f.ImgRefresh.Visible = false;
    f.ImgRefresh.Enabled = false;
    record().RoundDone = 0;
    // State 2 keeps the round's start, count and prizes as the ended round before clearing them;
    // state 3 drops the count and the ranking and hides the ranking controls.
    if (state == 2) {
        CurMatchRec& r = record();
        foundations::ShowSysMsg(c, r.StartText + "比赛结束了！");
        RaiseRankButton(c);
        f.ListSort.Tag = std::to_string(r.CId);
        if (!r.StartText.empty()) {
            r.EndedStartText = r.StartText;
            r.EndedCount = r.SignedCount;
            r.SignedCount = 0;
            r.StartText.clear();
            r.StartSeconds = 0;
            r.EndedPrizeLines = r.PrizeLines;
        }
    } else {
        CurMatchRec& r = record();
        r.SignedCount = 0;
        f.ImgShowSort.setVisible(false);
        f.ImgShowSort.setEnabled(false);
        if (f.Pic_sortDetail.Visible)
            f.Pic_sortDetail.Visible = false;
        r.EndedStartText.clear();
        r.RankRows.assign(1, RankRowRec{});
    }
    // In both cases, a known next round is then made current with 0 seconds.
    if (!record().NextStartText.empty()) {
        // The next round becomes the current one; only its text is known.
        MakeNextRoundCurrent(m, record(), 0);
    }
    if (f.Pic_sortDetail.Visible && f.LblSortInfo[3].Visible)
        f.LblSortInfo[3].Visible = false;
}

}  // namespace

void DecodeMatchState(app::Client& c, const Frame& frame) {
    const auto s = ReadMatchState(frame);
    if (!s)
        return;
    auto& m = c.matches;
    if (!MatchesAvailable(m))
        return;
    const std::int16_t idx = FindCurMatchIndex(m, s->id);
    const std::string start = TimeNumToStr(c, s->start, true);
    // The state applies only when the frame's start is the record's current round; otherwise the
    // message still shows and the detail is still refreshed.
    if (idx > 0 && m.CurMatch[static_cast<std::size_t>(idx)].StartText == start) {
        CurMatchRec& r = m.CurMatch[static_cast<std::size_t>(idx)];
        r.RoundState = s->state;
        // DecodeNextRound reads this value: after state 1, it leaves the running round current.
        m.getCmd75_3 = s->state;
        if (s->state == 1)
            RoundStarted(c, r, *s, start);
        else if (s->state == 2 || s->state == 3)
            RoundOver(c, idx, s->state);
    }
    foundations::ShowSysMsg(c, s->text);
    splitMatchInfo(m);
    RefreshShownDetail(c, s->id, true);
}

}  // namespace matches
