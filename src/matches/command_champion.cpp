// Command 89: the winner and prize of a finished round, in the system messages and on the
// scrolling line.
#include <optional>

#include "app/client.h"
#include "foundations/sysmsg.h"
#include "matches/match_commands.h"
#include "matches/match_frame.h"
#include "matches/matches.h"

namespace matches {

namespace {

struct ChampionFrame : RoundFrame {
    std::string name;
    std::string prize;
};

// The round fields come from ReadRoundFrame; the winner's name sits at 24..55 and the prize at
// 56..255.
std::optional<ChampionFrame> ReadChampion(const Frame& frame) {
    return ReadRoundFrame<ChampionFrame>(frame, [](MatchReader& r, ChampionFrame& s) {
        s.name = r.text(24, 55);
        s.prize = r.text(56, 255);
    });
}

}  // namespace

void DecodeChampion(app::Client& c, const Frame& frame) {
    const auto s = ReadChampion(frame);
    const std::int16_t k = s ? FrameMatchIndex(c, s->id) : 0;
    if (k <= 0)
        return;
    auto& m = c.matches;
    CurMatchRec& r = m.CurMatch[static_cast<std::size_t>(k)];
    // The round's start as text, which the system messages, the scrolling line and the comparison
    // below all use.
    r.LastStartText = TimeNumToStr(c, s->start, true);
    r.ChampionName = s->name;
    r.ChampionPrize = s->prize;
    r.RoundDone = -1;
    foundations::ShowSysMsg(c, "冠军(" + r.LastStartText + ")：" + r.ChampionName);
    foundations::ShowSysMsg(c, "冠军奖励：" + r.ChampionPrize);
    foundations::ShowSysMsg(c, "下一场比赛开始接受报名!");
    auto& f = c.MainForm();
    f.moveWord1.Add(r.LastStartText + "的比赛已经结束，玩家" + r.ChampionName +
                    "夺得了冠军，获得了" + r.ChampionPrize + "奖励！");
    // The scrolling line also invites sign-ups only when the recorded ended start equals this
    // round's start and a start text is set.
    if (r.EndedStartText == r.LastStartText && !r.StartText.empty())
        f.moveWord1.Add(r.StartText + "的比赛开始接受报名，请大家点击左上按钮参与报名！");
    splitMatchInfo(m);
    // The detail panel is rebuilt only while it is open, from the tags that the detail picture and
    // the first start label hold.
    if (MatchPanelOpen(c)) {
        InitCurMatchShow(c, TagNumber(f.Pic_matchDetail.Tag));
        ShowMatchDetail(c, TagNumber(f.LblMathStart[0].Tag));
    }
}

}  // namespace matches
