// Command 72: the server's answer to a sign-up.
#include <optional>

#include "app/client.h"
#include "foundations/sysmsg.h"
#include "matches/match_commands.h"
#include "matches/match_frame.h"
#include "matches/matches.h"

namespace matches {

namespace {

struct SignUpFrame {
    std::int32_t id = 0;
    std::int32_t start = 0;
    bool accepted = false;
    std::int16_t signedCount = 0;  // read only when accepted
    std::int32_t prizeCount = 0;   // read only when accepted
    std::string text;
};

std::optional<SignUpFrame> ReadSignUp(const Frame& frame) {
    MatchReader r(frame);
    SignUpFrame s;
    s.id = r.le32(16);
    s.start = r.le32(20);
    s.accepted = r.byte(24) == 1;
    if (s.accepted) {
        s.signedCount = r.le16Signed(25);
        s.prizeCount = r.le32(27);
    }
    s.text = r.text(31, 255);
    if (!r.ok())
        return std::nullopt;
    return s;
}

}  // namespace

void DecodeSignUp(app::Client& c, const Frame& frame) {
    const auto s = ReadSignUp(frame);
    if (!s)
        return;
    auto& m = c.matches;
    if (!ListReady(m)) {
        MatchSwitchOff(c);
        return;
    }
    const std::int16_t idx = FindCurMatchIndex(m, s->id);
    if (idx <= 0)
        return;
    const std::string start = TimeNumToStr(c, s->start, true);
    const std::string message = "报名(" + start + ")：" + s->text;
    if (!s->accepted) {
        foundations::ShowSysMsg(c, message);
        return;
    }
    auto record = [&]() -> CurMatchRec& { return m.CurMatch[static_cast<std::size_t>(idx)]; };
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
        InitMatchPrize(m, record().CId, s->prizeCount, start);
    }
    foundations::ShowSysMsg(c, message);
}

}  // namespace matches
