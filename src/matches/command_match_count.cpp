// Command 87: how many players signed up for a round, and the player count its prizes use.
#include <optional>

#include "app/client.h"
#include "matches/match_commands.h"
#include "matches/match_frame.h"
#include "matches/matches.h"

namespace matches {

namespace {

// The round header is followed by a signed 16-bit signed-up count at byte 24 and a 32-bit player
// count at byte 26.
struct MatchCountFrame : RoundFrame {
    std::int16_t signedCount = 0;
    std::int32_t playerCount = 0;
};

std::optional<MatchCountFrame> ReadMatchCount(const Frame& frame) {
    return ReadRoundFrame<MatchCountFrame>(frame, [](MatchReader& r, MatchCountFrame& s) {
        s.signedCount = r.le16Signed(24);
        s.playerCount = r.le32(26);
    });
}

}  // namespace

void DecodeMatchCount(app::Client& c, const Frame& frame) {
    const auto s = ReadMatchCount(frame);
    // A frame that fails to read, or that names no known match (an index of 0 or below), changes
    // nothing, because CurMatch is indexed from 1.
    const std::int16_t idx = s ? FrameMatchIndex(c, s->id) : 0;
    if (idx <= 0)
        return;
    auto& m = c.matches;
    const std::string start = TimeNumToStr(c, s->start, true);
    CurMatchRec& r = m.CurMatch[static_cast<std::size_t>(idx)];
    // The count and prizes change only when the frame's start is the record's current round; for
    // any other start, the count is stored as the next round's count and the prizes stay as they
    // are.
    if (r.StartText == start) {
        r.SignedCount = s->signedCount;
        InitMatchPrize(m, r.CId, s->playerCount, start);
    } else {
        r.NextSignedCount = s->signedCount;
    }
    splitMatchInfo(m);
    if (!MatchPanelOpen(c))
        return;
    auto& f = c.MainForm();
    // The shown match detail is reopened only if the first start label's tag holds an index above
    // 0.
    const std::int16_t k = TagNumber(f.LblMathStart[0].Tag);
    InitCurMatchShow(c, TagNumber(f.Pic_matchDetail.Tag));
    if (k > 0)
        ShowMatchDetail(c, k);
}

}  // namespace matches
