// Command 79: a block of rows of a round's ranking.
#include <algorithm>
#include <optional>
#include <vector>

#include "app/client.h"
#include "matches/match_commands.h"
#include "matches/match_frame.h"
#include "matches/matches.h"

namespace matches {

namespace {

// Six rows of 36 bytes end at byte 243; a seventh would pass the end of the frame.
constexpr int kMaxRows = 6;

// The id is at byte 16 and the start at 20, with 16-bit values for the first place at 24 and the
// row count at 26; rows start at byte 28 and each has a name in bytes 0–31 and a score at 32.
struct RankingFrame {
    std::int32_t id = 0;
    std::int32_t start = 0;
    std::int32_t first = 0;  // place of the first row
    std::vector<RankRowRec> rows;
};

std::optional<RankingFrame> ReadRanking(const Frame& frame) {
    MatchReader r(frame);
    RankingFrame s;
    s.id = r.le32(16);
    s.start = r.le32(20);
    s.first = r.le16(24);
    // A row count above 6 is cut to 6, and the rows beyond it are never read.
    const int n = std::min<int>(r.le16(26), kMaxRows);
    for (int j = 0; j < n; ++j) {
        const std::size_t at = 28 + 36 * static_cast<std::size_t>(j);
        s.rows.push_back({r.text(at, at + 31), r.le32(at + 32)});
    }
    // Places count from 1: a block that starts before the leader cannot be a ranking.
    if (!r.ok() || s.first < 1)
        return std::nullopt;
    return s;
}

}  // namespace

void DecodeMatchRanking(app::Client& c, const Frame& frame) {
    const auto s = ReadRanking(frame);
    auto& m = c.matches;
    if (!s || !MatchesAvailable(m))
        return;
    const std::int16_t idx = FindCurMatchIndex(m, s->id);
    if (idx <= 0)
        return;
    CurMatchRec& r = m.CurMatch[static_cast<std::size_t>(idx)];
    // A block for any round other than the record's current start is ignored.
    if (r.StartText != TimeNumToStr(c, s->start, true))
        return;
    auto& f = c.MainForm();
    // The sort list is tagged with the match id even when the block has no rows.
    f.ListSort.Tag = std::to_string(s->id);
    if (s->rows.empty())
        return;
    // RankRows is indexed by place, with slot 0 unused: first 11 with 6 rows gives last 16 and a
    // size of 17; the resize also drops any rows past the block's last place.
    const std::size_t last = static_cast<std::size_t>(s->first) + s->rows.size() - 1;
    r.RankRows.resize(last + 1);
    const std::string& own = c.foundations.Detail[0].username;
    for (std::size_t j = 0; j < s->rows.size(); ++j) {
        const std::int32_t place = s->first + static_cast<std::int32_t>(j);
        r.RankRows[static_cast<std::size_t>(place)] = s->rows[j];
        // The player's own row sets their place and score; on a later page (first above 10) the
        // summary is redrawn at once.
        if (s->rows[j].name == own) {
            r.MyPlace = place;
            r.MyScore = s->rows[j].score;
            if (s->first > 10 && f.Pic_sortDetail.Visible)
                ShowRankSummary(c, r, r.MyScore);
        }
    }
    if (f.Pic_sortDetail.Visible) {
        // A block starting in places 1 to 10 is drawn directly, while a later block only updates
        // the page count: with 16 places, (16 + 9) / 10 = 2 pages.
        if (s->first <= 10) {
            DrawRankingRows(c, r.RankRows, 1);
        } else {
            const std::size_t pages = (r.RankRows.size() - 1 + 9) / 10;
            f.LblshowPage[1].Tag = std::to_string(pages);
            f.LblshowPage[1].Caption =
                std::string(f.LblSortInfo[0].Tag) + "/" + std::to_string(pages);
        }
        ShowRankSummary(c, r, r.MyScore);
    }
    ShowRankButton(c);
}

}  // namespace matches
