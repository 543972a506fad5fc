// Command 73: a sign-up withdrawn (or not).
#include <optional>

#include "app/client.h"
#include "foundations/sysmsg.h"
#include "matches/match_commands.h"
#include "matches/match_frame.h"
#include "matches/matches.h"

namespace matches {

namespace {

struct CancelSignUpFrame {
    std::int32_t id = 0;
    bool withdrawn = false;
    std::string text;
};

// Reads the match id at offset 16, the withdrawn flag at 24 (only the byte 1 counts as withdrawn)
// and the message from 25 to 255; a read outside the frame gives nothing.
std::optional<CancelSignUpFrame> ReadCancelSignUp(const Frame& frame) {
    MatchReader r(frame);
    CancelSignUpFrame s;
    s.id = r.le32(16);
    s.withdrawn = r.byte(24) == 1;
    s.text = r.text(25, 255);
    if (!r.ok())
        return std::nullopt;
    return s;
}

}  // namespace

void DecodeCancelSignUp(app::Client& c, const Frame& frame) {
    const auto s = ReadCancelSignUp(frame);
    // A frame that failed to read, or whose id FrameMatchIndex does not resolve to an index above
    // 0, is dropped with its message. Otherwise the message shows whether or not the withdrawal
    // went through.
    const std::int16_t idx = s ? FrameMatchIndex(c, s->id, ListReady) : 0;
    if (idx <= 0)
        return;
    if (s->withdrawn) {
        auto& m = c.matches;
        CurMatchRec& r = m.CurMatch[static_cast<std::size_t>(idx)];
        r.SignedUp = 0;
        r.LastUpdate = c.runtime().nowMs();
        splitMatchInfo(m);
        RefreshShownDetail(c, s->id, false);
    }
    foundations::ShowSysMsg(c, s->text);
}

}  // namespace matches
