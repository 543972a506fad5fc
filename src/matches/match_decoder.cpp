// The match command decoder: the table from command number to branch, and the steps the
// branches share on the match buttons and panels.
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "app/client.h"
#include "matches/match_commands.h"
#include "matches/matches.h"
#include "matches/text_util.h"

namespace matches {

namespace {

// One row of the decoder table: a command number and the branch that reads its frame.
struct Branch {
    std::uint8_t command;
    void (*decode)(app::Client&, const Frame&);
};

// Numbers without a row (76, 84, 96..99) have no effect; 94 goes to the economy directly.
constexpr std::array<Branch, 21> kBranches{{
    {72, DecodeSignUp},       {73, DecodeCancelSignUp}, {74, DecodeMyMatchList},
    {75, DecodeMatchState},   {77, DecodeMatchScore},   {78, DecodeMatchFinal},
    {79, DecodeMatchRanking}, {80, DecodeMatchConfig},  {81, DecodeTimeSync},
    {82, DecodeMatchList},    {83, DecodeNextRound},    {85, DecodeMyItemList},
    {86, DecodeItemChanged},  {87, DecodeMatchCount},   {88, DecodeMatchRefresh},
    {89, DecodeChampion},     {90, DecodeMatchParam},   {91, DecodeOwnCoins},
    {92, DecodeSeatCoins},    {93, DecodeMarquee},      {95, DecodePrizeInfo},
}};

// The first entry of the shown list with the detail's title and start text whose round is
// not a finished one; 0 when none.
std::int16_t FindShownEntry(const State& m, const std::string& name, const std::string& start) {
    // Stops at the end of the stored entries even when the count is larger, and skips entries
    // whose configuration index does not fit.
    for (std::int16_t j = 1; j <= m.CurMatchShowNum; ++j) {
        if (static_cast<std::size_t>(j) >= m.CurMatchShow.size())
            break;
        const CurMatchRec& e = m.CurMatchShow[static_cast<std::size_t>(j)];
        if (e.ConfigIndex < 0 || e.ConfigIndex > m.AllMatchNum ||
            static_cast<std::size_t>(e.ConfigIndex) >= m.AllMatch.size())
            continue;
        const std::string title = "Ravolt" + m.AllMatch[static_cast<std::size_t>(e.ConfigIndex)].na;
        if (title == name && e.StartText == start && e.RoundDone == 0)
            return j;
    }
    return 0;
}

// Callers pass an index returned by FindShownEntry, so it lies within the list.
std::int32_t ShownId(const State& m, std::int16_t j) {
    return m.CurMatchShow[static_cast<std::size_t>(j)].CId;
}

}  // namespace

// The command number sits at byte 3 of the frame. The table is searched in order, and a number
// without a row is dropped without effect.
void MatchMsgDecode(app::Client& c, const foundations::Frame& frame) {
    const std::uint8_t command = frame[3];
    for (const Branch& b : kBranches) {
        if (b.command == command) {
            b.decode(c, frame);
            return;
        }
    }
}

// Without a ready check the index is looked up directly; a failed check switches matches off and
// the frame finds nothing.
std::int16_t FrameMatchIndex(app::Client& c, std::int32_t id, bool (*ready)(const State&)) {
    auto& m = c.matches;
    if (ready && !ready(m)) {
        MatchSwitchOff(c);
        return 0;
    }
    return FindCurMatchIndex(m, id);
}

// Clears the next-round fields and resets the sign-up, state and LastUpdate marks to 0, which
// makes the record eligible for the clock's auto sign-up again.
void MakeNextRoundCurrent(State& m, CurMatchRec& r, std::int64_t seconds) {
    r.StartText = r.NextStartText;
    r.StartSeconds = seconds;
    r.Duration = r.NextDuration;
    r.DurationText = r.NextDurationText;
    r.NextStartText.clear();
    r.NextDuration = 0;
    r.NextDurationText.clear();
    r.RoundState = 0;
    r.SignedUp = 0;
    r.LastUpdate = 0;
    InitMatchPrize(m, r.CId, 0, std::string());
}

void HideMatchButtons(app::Client& c) {
    auto& f = c.MainForm();
    f.ImgShowMatch.setVisible(false);
    f.ImgShowSort.setVisible(false);
    f.ImgShowMatch.setEnabled(false);
    f.ImgShowSort.setEnabled(false);
    f.ImgOpenMatchBtn.Visible = false;
    f.ImgOpenMatchBtn.Enabled = false;
}

void MatchSwitchOff(app::Client& c) {
    auto& m = c.matches;
    m.g_bMatchOn = false;
    m.g_bMatchListReady = false;
    m.g_bMatchDownload = false;
    HideMatchButtons(c);
}

void RaiseRankButton(app::Client& c) {
    auto& f = c.MainForm();
    f.ImgShowSort.setVisible(true);
    f.ImgShowSort.setEnabled(true);
    f.ImgShowSort.ZOrder();
}

// Checks the button's face, so an already shown button is not brought to the front again.
void ShowRankButton(app::Client& c) {
    if (!c.MainForm().ImgShowSort.face().Visible)
        RaiseRankButton(c);
}

std::int16_t TagNumber(const std::string& tag) {
    return static_cast<std::int16_t>(leadingInt(tag, INT16_MIN, INT16_MAX));
}

bool MatchPanelOpen(app::Client& c) {
    return c.MainForm().Pic_matchDetail.Visible && c.matches.CurMatchShowNum > 0;
}

// Both paths call ShowMatchDetail only for the same match id; a detail showing another match is
// left as it is.
void RefreshShownDetail(app::Client& c, std::int32_t id, bool rebuild) {
    auto& f = c.MainForm();
    auto& m = c.matches;
    if (!MatchPanelOpen(c))
        return;
    if (!rebuild) {
        const std::string name = f.LblShowName.Caption;
        if (name.empty())
            return;
        const std::int16_t j = FindShownEntry(m, name, f.LblShowInfo[0].Caption);
        if (j > 0 && ShownId(m, j) == id)
            ShowMatchDetail(c, j);
        return;
    }
    // The title and start are read before the redraw because the list reset clears those captions.
    const std::string name = f.LblShowName.Caption;
    const std::string start = f.LblShowInfo[0].Caption;
    InitCurMatchShow(c, TagNumber(f.Pic_matchDetail.Tag));
    // The first row's index on the redrawn page, shown when the detail's match is no longer
    // listed.
    const std::int16_t first = TagNumber(f.LblMathStart[0].Tag);
    if (TagNumber(f.LblShowName.Tag) > 0 && !name.empty() && !start.empty()) {
        const std::int16_t j = FindShownEntry(m, name, start);
        if (j > 0) {
            if (ShownId(m, j) == id)
                ShowMatchDetail(c, j);
            return;
        }
    }
    ShowMatchDetail(c, first);
}

}  // namespace matches
