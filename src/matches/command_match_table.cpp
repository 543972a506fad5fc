// Command 47: the match table's seats. The server seats the players of a match table and the
// client forgets the seats it knew.
#include <array>
#include <optional>

#include "app/client.h"
#include "foundations/frame.h"
#include "matches/matches.h"

namespace matches {

namespace {

constexpr std::size_t kFirstRecord = 28;
constexpr std::size_t kRecordSize = 28;

struct MatchTableFrame {
    std::uint32_t count = 0;
    std::array<MatchSeatRec, 4> seats{};
};

// The frame's seats; nullopt when the count is beyond the four seats, a record would run past
// the frame, or a score or place is negative.
std::optional<MatchTableFrame> read(const foundations::Frame& frame) {
    foundations::FrameReader r(frame);
    MatchTableFrame out;
    out.count = r.le32(24);
    if (out.count > out.seats.size())
        return std::nullopt;
    for (std::size_t k = 0; k < out.count; ++k) {
        const std::size_t at = kFirstRecord + kRecordSize * k;
        if (at + kRecordSize > foundations::kFrameSize)
            return std::nullopt;
        MatchSeatRec& s = out.seats[k];
        s.username = r.text(at, 16);
        const std::uint32_t score = r.le32(at + 20);
        const std::uint32_t sort = r.le32(at + 24);
        if (score > INT32_MAX || sort > INT32_MAX)
            return std::nullopt;
        s.match_score = static_cast<std::int32_t>(score);
        s.match_sort = static_cast<std::int32_t>(sort);
    }
    if (!r.ok())
        return std::nullopt;
    return out;
}

}  // namespace

const MatchSeatRec* MatchSeatOf(const app::Client& c, const std::string& account) {
    const MatchSeatRec* found = nullptr;
    for (const auto& seat : c.matches.MatchSeat)
        if (seat.username == account)
            found = &seat;
    return found;
}

void MsgDecode_47(app::Client& c, const foundations::Frame& frame) {
    const std::optional<MatchTableFrame> f = read(frame);
    if (!f)
        return;
    c.MainForm().TimerKeepAlive.setEnabled(false);
    for (std::size_t k = 0; k < f->count; ++k) c.matches.MatchSeat[k] = f->seats[k];
    c.table.g_SeatInfoCount = 0;
    if (c.matches.hooks.ClearSeatFlags)
        c.matches.hooks.ClearSeatFlags(c);
}

}  // namespace matches
