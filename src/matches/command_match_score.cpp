// Commands 77 and 78: the player's place and score in a running round, and at its end with
// the congratulations and the prize won. Both carry the same fields.
#include <optional>

#include "app/client.h"
#include "foundations/sysmsg.h"
#include "matches/match_commands.h"
#include "matches/match_frame.h"
#include "matches/matches.h"

namespace matches {

namespace {

struct PlaceFrame : RoundFrame {
    std::int32_t place = 0;  // 0 = no place
    std::int32_t score = 0;
};

std::optional<PlaceFrame> ReadPlace(const Frame& frame) {
    return ReadRoundFrame<PlaceFrame>(frame, [](MatchReader& r, PlaceFrame& s) {
        s.place = r.le32(24);
        s.score = r.le32(28);
    });
}

// The record of the frame's match when matches are available and the frame speaks of the
// match's current round; null otherwise.
CurMatchRec* CurrentRound(app::Client& c, const PlaceFrame& s) {
    auto& m = c.matches;
    if (!MatchesAvailable(m))
        return nullptr;
    const std::int16_t idx = FrameMatchIndex(c, s.id);
    if (idx <= 0)
        return nullptr;
    CurMatchRec& r = m.CurMatch[static_cast<std::size_t>(idx)];
    return r.StartText == TimeNumToStr(c, s.start, true) ? &r : nullptr;
}

bool IsBlank(const std::string& t) {
    return t.find_first_not_of(' ') == std::string::npos;
}

}  // namespace

void DecodeMatchScore(app::Client& c, const Frame& frame) {
    const auto s = ReadPlace(frame);
    CurMatchRec* r = s ? CurrentRound(c, *s) : nullptr;
    if (!r)
        return;
    if (s->place > 0)
        r->MyPlace = s->place;
    r->MyScore = s->score;
    c.MainForm().ListSort.Tag = std::to_string(s->id);
    ShowRankButton(c);
    ShowRankSummary(c, *r, s->score);
}

void DecodeMatchFinal(app::Client& c, const Frame& frame) {
    const auto s = ReadPlace(frame);
    CurMatchRec* r = s ? CurrentRound(c, *s) : nullptr;
    if (!r)
        return;
    auto& f = c.MainForm();
    r->MyPlace = s->place;
    r->MyScore = s->score;
    f.ListSort.Tag = std::to_string(s->id);
    ShowRankButton(c);
    c.matches.g_SortAskTick = 0;
    f.ImgRefresh.Visible = false;
    f.ImgRefresh.Enabled = false;
    ShowRankSummary(c, *r, s->score);
    const std::string prize = FindRankPrize(*r);
    if (!IsBlank(prize)) {
        foundations::ShowSysMsg(c, "恭喜您在" + r->StartText + "开始的比赛中取得第" +
                                       std::to_string(r->MyPlace) + "名!");
        foundations::ShowSysMsg(c, "获得" + prize + "!");
    }
    ui::Label& prizeLabel = f.LblInfoLMatch.load(4);
    if (std::string(prizeLabel.Caption).empty())
        prizeLabel.Caption = "无";
}

}  // namespace matches
