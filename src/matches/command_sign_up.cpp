// Command 72: the server's answer to a sign-up.
#include <optional>

#include "app/client.h"
#include "foundations/sysmsg.h"
#include "matches/match_commands.h"
#include "matches/match_frame.h"
#include "matches/matches.h"

namespace matches {

namespace {

// The answer counts as accepted only when byte 24 is 1; the count is at 25, the prize count at 27,
// and the text starts at 31.
struct SignUpFrame : RoundFrame {
    bool accepted = false;
    std::int16_t signedCount = 0;  // read only when accepted
    std::int32_t prizeCount = 0;   // read only when accepted
    std::string text;
};

std::optional<SignUpFrame> ReadSignUp(const Frame& frame) {
    return ReadRoundFrame<SignUpFrame>(frame, [](MatchReader& r, SignUpFrame& s) {
        s.accepted = r.byte(24) == 1;
        if (s.accepted) {
            s.signedCount = r.le16Signed(25);
            s.prizeCount = r.le32(27);
        }
        s.text = r.text(31, 255);
    });
}

}  // namespace

void DecodeSignUp(app::Client& c, const Frame& frame) {
    const auto s = ReadSignUp(frame);
    // Here the match lookup uses ListReady as its availability check, and an unreadable frame or
    // unknown match gives 0.
    const std::int16_t idx = s ? FrameMatchIndex(c, s->id, ListReady) : 0;
    if (idx <= 0)
        return;
    auto& m = c.matches;
    const std::string start = TimeNumToStr(c, s->start, true);
    const std::string message = "报名(" + start + ")：" + s->text;
    // A refusal only shows the server's text together with the start.
    if (!s->accepted) {
        foundations::ShowSysMsg(c, message);
        return;
    }
    auto record = [&]() -> CurMatchRec& { return m.CurMatch[static_cast<std::size_t>(idx)]; };
    // An answer for the current round updates the count, the sign-up and the prizes, then
    // refreshes the shown detail.
    if (record().StartText == start) {
        record().SignedCount = s->signedCount;
        record().SignedUp = 1;
        record().LastUpdate = c.runtime().nowMs();
        InitMatchPrize(m, record().CId, s->prizeCount, start);
        splitMatchInfo(m);
        RefreshShownDetail(c, s->id, false);
    } else if (start == record().NextStartText ||
               (!record().StartText.empty() && LaterInDay(start, record().StartText))) {
        // The answer is for a later round: the record moves on to it.
        record().StartText = start;
        record().StartSeconds = s->start;
        record().SignedUp = 1;
        record().SignedCount = s->signedCount;
        record().RoundState = 0;
        record().LastUpdate = c.runtime().nowMs();
        // Unlike the current-round case, this path does not split the match info again or refresh
        // the detail.
        InitMatchPrize(m, record().CId, s->prizeCount, start);
    }
    // An accepted answer for neither the current nor a later round changes no record, but the
    // message still shows.
    foundations::ShowSysMsg(c, message);
}

}  // namespace matches
