// Command 9 received: the hand is over.
#include <algorithm>

#include "app/client.h"
#include "cards/countdowns.h"
#include "economy/props.h"
#include "economy/stakes.h"
#include "protocol/link_updates.h"
#include "result/hand_result.h"
#include "result/result.h"

namespace result {

namespace {

constexpr std::size_t kRecords = 36;
constexpr std::size_t kRecordSize = 30;

// Eight bytes, least significant first, as a floating-point amount.
double amountAt(foundations::FrameReader& in, std::size_t at) {
    double v = 0;
    for (std::size_t k = 8; k-- > 0;) v = v * 256 + in.byte(at + k);
    return v;
}

}  // namespace

std::optional<HandResult> ReadHandResult(const foundations::Frame& frame) {
    foundations::FrameReader in(frame);
    HandResult r;
    r.baseCoins = in.be32(8);
    r.mode = in.byte(13);
    r.levelState = in.byte(14);
    r.currency = in.byte(15);
    r.kittyCount = std::min<std::uint8_t>(in.byte(16), kKittyCards);
    for (std::size_t j = 0; j < r.kittyCount; ++j) {
        r.kittyFace[j] = in.byte(20 + 2 * j);
        r.kittySuit[j] = in.byte(21 + 2 * j);
    }
    for (std::size_t i = 0; i < r.records.size(); ++i) {
        const std::size_t at = kRecords + kRecordSize * i;
        HandRecord& rec = r.records[i];
        rec.tablePoints = in.byte(at);
        rec.kittyPoints = in.byte(at + 1);
        rec.kittyMultiplier = in.byte(at + 2);
        rec.totalPoints = in.be16(at + 3);
        rec.role = in.byte(at + 6);
        rec.failedThrows = in.byte(at + 7);
        rec.amount = amountAt(in, at + 8);
        rec.result = in.byte(at + 16);
        rec.level = in.byte(at + 17);
        rec.second = amountAt(in, at + 18);
        rec.seatFlag = in.byte(at + 27);
    }
    r.coinCap = in.byte(157);
    // Only a frame too short for its fields is unreadable. The seat flags are taken as they
    // come: each record's seat is the log2 of its flag taken modulo 4, so every record lands
    // on one of the four sheets, and two records naming one seat both write to it.
    if (!in.ok())
        return std::nullopt;
    return r;
}

void ClearScoreBoard(app::Client& c) {
    auto& board = c.Score();
    board.State.forEach([](int, ui::ListBox& list) { list.Clear(); });
    if (board.Visible)
        board.Hide();
}

void DecodeHandResult(app::Client& c, const foundations::Frame& message) {
    const std::optional<HandResult> hand = ReadHandResult(message);
    if (!hand)
        return;
    State& r = c.result;
    cards::HideTurnClock(c);
    cards::StopTurnCountdown(c);
    c.table.g_bInHand = false;
    if (!r.g_bResultShowing) {
        // Keep back the first plug-in frame of each held kind until the next deal.
        protocol::HoldPluginFrames(c);
        r.g_bResultShowing = true;
    }
    // While an earlier result is still on its way, its board stays: this one empties the
    // board when its own turn comes.
    if (!r.roundScoreRunning)
        ClearScoreBoard(c);
    if (economy::PropsLoaded(c)) {
        c.economy.g_PropResultState = 1;
        r.g_bResultPending = true;
        economy::ErasePropScores(c);
        economy::InitShowEnd(c);
        r.ResultMsg = *hand;
    } else {
        ShowRoundScore(c, *hand);
    }
    auto& e = c.economy;
    if (e.g_bSmokeOrder) {
        economy::Send93(c, 2, 3, e.g_buy_smoke_num);
        e.g_bSmokeOrder = false;
        e.g_buy_smoke_num = 0;
    }
    c.table.g_SeatedCount = 0;
}

}  // namespace result
