// The table's layout for the room type: a normal room shows the seats' coins and levels and the
// stake bar; a match room the seats' scores and places and the match bar.
#include "app/client.h"
#include "matches/matches.h"

namespace matches {

void ShowMainFormByMatchType(app::Client& c) {
    auto& f = c.MainForm();
    const bool match = c.matches.G_MatchType > 1;
    f.Pic_prize.Visible = !match;
    f.pic_matchinfo.Visible = match;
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
        f.lbl_matchtime.Caption.clear();
        f.lbl_matchtime.Visible = false;
    }
}

}  // namespace matches
