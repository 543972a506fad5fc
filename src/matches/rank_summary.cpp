// The ranking panel's summary lines and the prize of the player's place.
#include "app/client.h"
#include "matches/match_commands.h"
#include "matches/prizes.h"

namespace matches {

// Label 0 shows place over sign-up count, for example place 3 with 20 signed up gives "3/20";
// MyPlace 0 stands for no place.
void ShowRankSummary(app::Client& c, const CurMatchRec& r, double score) {
    auto& f = c.MainForm();
    f.LblSortInfo[0].Caption =
        r.MyPlace == 0 ? std::string("无排名")
                       : std::to_string(r.MyPlace) + "/" + std::to_string(r.SignedCount);
    f.LblSortInfo[1].Caption = NumberText(score);
    // RankRows[1] is place 1 because element 0 is unused, so this is the leader's score minus the
    // player's. It shows "0" when the player leads or the ranking has only element 0.
    f.LblSortInfo[2].Caption = r.RankRows.size() > 1 && r.MyPlace != 1
                                   ? NumberText(r.RankRows[1].score - r.MyScore)
                                   : std::string("0");
    for (int i = 0; i <= 2; ++i) f.LblSortInfo[i].Visible = true;
}

std::string FindRankPrize(const CurMatchRec& r) {
    const auto& labels = r.PrizeLines[0];
    const auto& prizes = r.PrizeLines[1];
    // The first column whose place text covers MyPlace decides the result. The prize comes from
    // the same column of row 1, or is empty when row 1 is shorter or no column matches.
    for (std::size_t i = 0; i < labels.size(); ++i) {
        if (PlaceTextCovers(labels[i], r.MyPlace))
            return i < prizes.size() ? prizes[i] : std::string();
    }
    return {};
}

}  // namespace matches
