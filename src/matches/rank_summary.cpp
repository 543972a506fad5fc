// The ranking panel's summary lines and the prize of the player's place.
#include <string_view>
#include <vector>

#include "app/client.h"
#include "foundations/numbers.h"
#include "matches/match_commands.h"
#include "platform/gbk.h"

namespace matches {

namespace {

// The leading whole number of a text, as the program reads numbers from labels; 0 when none.
double LeadingNumber(std::string_view t) {
    return foundations::LeadingNumber(t, {.fraction = false});
}

}  // namespace

void ShowRankSummary(app::Client& c, const CurMatchRec& r, double score) {
    auto& f = c.MainForm();
    f.LblSortInfo[0].Caption =
        r.MyPlace == 0 ? std::string("无排名")
                       : std::to_string(r.MyPlace) + "/" + std::to_string(r.SignedCount);
    f.LblSortInfo[1].Caption = NumberText(score);
    f.LblSortInfo[2].Caption = r.RankRows.size() > 1 && r.MyPlace != 1
                                   ? NumberText(r.RankRows[1].score - r.MyScore)
                                   : std::string("0");
    for (int i = 0; i <= 2; ++i) f.LblSortInfo[i].Visible = true;
}

std::string FindRankPrize(const CurMatchRec& r) {
    const auto& labels = r.PrizeLines[0];
    const auto& prizes = r.PrizeLines[1];
    for (std::size_t i = 0; i < labels.size(); ++i) {
        const std::u32string label = platform::toCodePoints(labels[i]);
        if (label.size() <= 2)
            continue;
        const std::string rank = platform::fromCodePoints(label.substr(1, label.size() - 2));
        std::vector<std::string_view> parts;
        std::string_view rest = rank;
        for (std::size_t dash; (dash = rest.find('-')) != std::string_view::npos;) {
            parts.push_back(rest.substr(0, dash));
            rest.remove_prefix(dash + 1);
        }
        parts.push_back(rest);
        bool hit = false;
        if (parts.size() == 1)
            hit = LeadingNumber(parts[0]) == r.MyPlace;
        else if (parts.size() == 2)
            hit = LeadingNumber(parts[0]) <= r.MyPlace && r.MyPlace <= LeadingNumber(parts[1]);
        if (hit)
            return i < prizes.size() ? prizes[i] : std::string();
    }
    return {};
}

}  // namespace matches
