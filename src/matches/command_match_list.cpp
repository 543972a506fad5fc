// Command 82: the whole list of current matches, which replaces the table.
#include <algorithm>
#include <optional>
#include <vector>

#include "app/client.h"
#include "matches/match_commands.h"
#include "matches/match_frame.h"
#include "matches/matches.h"

namespace matches {

namespace {

// 18 entries of 14 bytes fill the frame up to byte 268.
constexpr int kMaxEntries = 18;

// Each entry is 14 bytes: the id at offset 0, the start at 4, the duration at 8 and a signed
// 16-bit player count at 12.
struct ListedMatch {
    std::int32_t id = 0;
    std::int32_t start = -1;  // -1: no start time
    std::int32_t duration = 0;
    std::int16_t playerCount = 0;
};

struct MatchListFrame {
    bool empty = true;  // the count byte was 0
    std::vector<ListedMatch> matches;
};

std::optional<MatchListFrame> ReadMatchList(const Frame& frame) {
    MatchReader r(frame);
    MatchListFrame s;
    // The count byte can claim more entries than fit, so only the first 18 are read, while `empty`
    // still follows the count byte itself.
    const int n = r.byte(16);
    s.empty = n == 0;
    for (int i = 0; i < std::min(n, kMaxEntries); ++i) {
        const std::size_t at = 17 + 14 * static_cast<std::size_t>(i);
        ListedMatch e;
        e.id = r.le32(at);
        e.start = r.startOrNone(at + 4);
        e.duration = r.le32(at + 8);
        e.playerCount = r.le16Signed(at + 12);
        s.matches.push_back(e);
    }
    // One failed read anywhere, checked once after all the entries, drops the whole list.
    if (!r.ok())
        return std::nullopt;
    return s;
}

}  // namespace

void DecodeMatchList(app::Client& c, const Frame& frame) {
    const auto s = ReadMatchList(frame);
    if (!s)
        return;
    auto& m = c.matches;
    // With no server checksum or file URL, an empty list, or matches unavailable, the match
    // feature is switched off and the old table is kept.
    if (m.Md5_Server.empty() || m.MatchFileUrl.empty() || s->empty || !MatchesAvailable(m)) {
        MatchSwitchOff(c);
        return;
    }
    const auto n = static_cast<std::int16_t>(s->matches.size());
    // Slot 0 stays default because records are indexed from 1: with 3 matches the table has 4
    // elements, and entry i goes to slot i + 1.
    std::vector<CurMatchRec> table(static_cast<std::size_t>(n) + 1);
    for (std::size_t i = 0; i < s->matches.size(); ++i) {
        const ListedMatch& e = s->matches[i];
        CurMatchRec& r = table[i + 1];
        r.CId = e.id;
        // A start of -1 leaves the start text empty and the start seconds at 0.
        r.StartText = e.start >= 0 ? TimeNumToStr(c, e.start, true) : std::string();
        r.StartSeconds = e.start >= 0 ? e.start : 0;
        r.Duration = e.duration;
        r.DurationText = TimeNumToStr(c, e.duration, false);
        r.PlayerCount = e.playerCount;
        r.PrizeLines = EmptyPrizeTable();
        r.EndedPrizeLines = EmptyPrizeTable();
    }
    // The table is replaced whole, so every sign-up, ranking and prize held by the earlier records
    // is lost.
    m.CurMatch = std::move(table);
    m.CurMatchNum = n;
}

}  // namespace matches
