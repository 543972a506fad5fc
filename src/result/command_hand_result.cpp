// Command 9 received: the hand is over.
#include "app/client.h"
#include "economy/props.h"
#include "economy/stakes.h"
#include "protocol/table_controls.h"
#include "result/result.h"

namespace result {

namespace {

// The eight lists of the score board emptied and the board hidden.
void clearScoreBoard(app::Client& c) {
    auto& board = c.Score();
    board.State.forEach([](int, ui::ListBox& list) { list.Clear(); });
    if (board.Visible)
        board.Hide();
}

}  // namespace

void DecodeHandResult(app::Client& c, const foundations::Frame& message) {
    auto& cd = c.protocol.countdown;
    State& r = c.result;
    protocol::HideTurnClock(c);
    cd.g_bTurnCountdown = false;
    cd.g_TurnTicks = 0;
    c.table.g_bInHand = false;
    if (!r.g_bResultShowing) {
        // Keep back the first plug-in frame of each held kind until the next deal.
        auto& held = c.protocol.held;
        held = {};
        held.g_bHold1 = held.g_bHold2 = true;
        r.g_bResultShowing = true;
    }
    clearScoreBoard(c);
    if (c.economy.g_PropState > 0) {
        c.economy.g_PropResultState = 1;
        r.g_bResultPending = true;
        economy::ErasePropScores(c);
        economy::InitShowEnd(c);
        r.ResultMsg = message;
    } else {
        ShowRoundScore(c, message);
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
