// Routines whose real work comes with the matches. Each does what its callers rely on and
// records its call for the tests.
#include "app/client.h"
#include "matches/matches.h"

namespace matches {

void MsgDecode_47(app::Client& c, const foundations::Frame&) {
    c.svc.probe.record("MsgDecode_47");
    c.MainForm().TimerKeepAlive.setEnabled(false);
}

void MatchMsgDecode(app::Client& c, const foundations::Frame&) {
    c.svc.probe.record("MatchMsgDecode");
}

void refreshLeftTime(app::Client&) {}

void HideMatchPanels(app::Client& c) {
    c.svc.probe.record("HideMatchPanels");
}

// An empty match list: every room is a normal room.
void initMatchData(app::Client& c) {
    c.svc.probe.record("initMatchData");
    c.matches.AllMatchNum = 0;
}

std::int16_t GetMatchType(app::Client&, std::int32_t) {
    return 1;
}

void ShowMainFormByMatchType(app::Client& c) {
    auto& f = c.MainForm();
    const bool match = c.matches.G_MatchType > 1;
    for (int i = 0; i < 4; ++i) {
        if (auto* l = f.lbl_score.get(i))
            l->Visible = match;
        if (auto* l = f.lbl_sort.get(i))
            l->Visible = match;
        if (auto* l = f.Cash.get(i))
            l->Visible = !match;
        if (auto* l = f.Level.get(i))
            l->Visible = !match;
    }
    if (!match) {
        f.Pic_prize.Visible = true;
        f.pic_matchinfo.Visible = false;
        f.lbl_matchtime.Caption.clear();
        f.lbl_matchtime.Visible = false;
    }
}

}  // namespace matches
