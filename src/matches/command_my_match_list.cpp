// Command 74: the rounds the player is signed up for; its arrival also shows the match list.
#include <algorithm>
#include <optional>
#include <vector>

#include "app/client.h"
#include "foundations/pictures.h"
#include "matches/match_commands.h"
#include "matches/match_frame.h"
#include "matches/matches.h"

namespace matches {

namespace {

// 28 entries of 9 bytes fill the frame up to byte 268.
constexpr int kMaxEntries = 28;

// Each entry is 9 bytes: the id, the start, and a state byte of which only the value 2 counts as
// running.
struct OwnRound {
    std::int32_t id = 0;
    std::int32_t start = 0;
    bool running = false;
};

std::optional<std::vector<OwnRound>> ReadMyMatchList(const Frame& frame) {
    MatchReader r(frame);
    const int n = std::min<int>(r.byte(16), kMaxEntries);
    std::vector<OwnRound> rounds;
    for (int i = 0; i < n; ++i) {
        const std::size_t at = 17 + 9 * static_cast<std::size_t>(i);
        OwnRound e;
        e.id = r.le32(at);
        e.start = r.le32(at + 4);
        e.running = r.byte(at + 8) == 2;
        rounds.push_back(e);
    }
    if (!r.ok())
        return std::nullopt;
    return rounds;
}

}  // namespace

// An empty record takes the start, and the same start only updates the seconds; when
// LaterInDay(r.StartText, start) holds, the current start moves to the next round and the new one
// replaces it, otherwise the new start becomes the next round; in both of these cases the next
// round copies the current duration.
void PlaceOwnRound(CurMatchRec& r, const std::string& start, std::int64_t seconds) {
    if (r.StartText.empty()) {
        r.StartText = start;
        r.StartSeconds = seconds;
    } else if (r.StartText == start) {
        r.StartSeconds = seconds;
    } else if (LaterInDay(r.StartText, start)) {
        r.NextStartText = r.StartText;
        r.StartText = start;
        r.StartSeconds = seconds;
        r.NextDuration = r.Duration;
        r.NextDurationText = r.DurationText;
    } else {
        r.NextStartText = start;
        r.NextDuration = r.Duration;
        r.NextDurationText = r.DurationText;
    }
}

void DecodeMyMatchList(app::Client& c, const Frame& frame) {
    const auto rounds = ReadMyMatchList(frame);
    if (!rounds)
        return;
    auto& m = c.matches;
    if (!MatchesAvailable(m))
        return;
    if (m.Md5_Server.empty() || m.MatchFileUrl.empty()) {
        MatchSwitchOff(c);
        return;
    }
    auto& f = c.MainForm();
    // The list counts as seen even when every entry names an unknown match.
    m.g_bMyMatchListSeen = true;
    for (const OwnRound& e : *rounds) {
        const std::int16_t idx = FindCurMatchIndex(m, e.id);
        // Rounds of matches not in the table are skipped.
        if (idx <= 0)
            continue;
        CurMatchRec& r = m.CurMatch[static_cast<std::size_t>(idx)];
        r.SignedUp = 1;
        r.LastUpdate = c.runtime().nowMs();
        r.RoundState = e.running ? 1 : 0;
        PlaceOwnRound(r, TimeNumToStr(c, e.start, true), e.start);
        // A running round raises the rank button and tags the sort list only while the button's
        // face is not visible.
        if (!f.ImgShowSort.face().Visible && r.RoundState == 1) {
            RaiseRankButton(c);
            f.ListSort.Tag = std::to_string(r.CId);
        }
    }
    // While the match file is still downloading or its configuration is not ready, the records are
    // updated but nothing is shown.
    if (m.g_bMatchDownload || !m.g_bMatchConfigOK)
        return;
    splitMatchInfo(m);
    // If the list cannot be shown from index 1, matches are turned off and the list is marked not
    // ready.
    if (!InitCurMatchShow(c, 1)) {
        m.g_bMatchOn = false;
        m.g_bMatchListReady = false;
        return;
    }
    m.g_bMatchListReady = true;
    f.ImgShowMatch.setVisible(true);
    f.ImgShowMatch.setEnabled(true);
    f.ImgShowMatch.ZOrder();
    f.ImgOpenMatchBtn.Tag = "0";
    f.ImgOpenMatchBtn.Visible = true;
    f.ImgOpenMatchBtn.Enabled = true;
    f.ImgOpenMatchBtn.ZOrder(0);
    foundations::LoadResGif(c, 742, "GIF", f.ImgOpenMatchBtn);
}

}  // namespace matches
