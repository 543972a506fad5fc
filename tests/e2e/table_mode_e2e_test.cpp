// A whole hand at the stand-in server's table mode, played by a player who clicks: the pass,
// the eight cards to bury when the client is the banker, and at each turn the hint and the
// play button. The table judges the tricks; no frame of the client is refused and no turn is
// left to run out. Set RAVOLT_SCREENSHOT_DIR to keep pictures of the hand in progress and of
// the table after the result (with the score board when it shows).
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "cards/input.h"
#include "host/qt_app.h"
#include "host/renderer.h"
#include "rules/declaring.h"
#include "rules/kitty.h"
#include "support/waits.h"
#include "table_fixtures.h"

namespace {

// The tricks played when the hand in progress is pictured.
constexpr int kTricksPictured = 6;

class TableModeEndToEnd : public ::testing::Test, protected ServerTable {
  protected:
    void SetUp() override { startTable("424242", "8"); }
    void TearDown() override { printServerOnFailure(); }

    void save(const QImage& shot, const std::string& name) {
        ASSERT_FALSE(shot.isNull()) << name;
        saveShot(shot, name);
    }
};

TEST_F(TableModeEndToEnd, AWholeHandPlayedByClicks) {
    sit();
    hosttest::app();
    host::Renderer renderer(c.desktop);
    int passes = 0, buries = 0, plays = 0;
    bool pictured = false;
    const bool over = watchUntil(
        [&] {
            auto& f = form();
            passes += passIfAsked();
            // As the banker: the last eight cards of the hand go into the kitty.
            buries += buryIfAsked();
            if (!pictured && c.cards.g_TrickCount == 3 && myTurn()) {
                const std::string l = log();
                int won = 0;
                for (auto at = l.find(" won by "); at != std::string::npos;
                     at = l.find(" won by ", at + 1))
                    ++won;
                if (won >= kTricksPictured) {
                    f.Operation.Click(1);  // the hint, raised, before the shot
                    save(renderer.grab(f), "table-mode-hand-in-progress");
                    pictured = true;
                }
            }
            if (!myTurn())
                return;
            f.Operation.Click(1);  // the hint
            f.Operation.Click(0);  // the play
            ++plays;
        },
        [&] { return server.hasLine("hand 1: banker "); }, kHandMs);
    ASSERT_TRUE(over) << server.output;
    EXPECT_TRUE(pictured);
    EXPECT_GE(plays, 12);
    EXPECT_FALSE(server.hasLine("refused:")) << server.output;
    EXPECT_EQ(log().find("ran out"), std::string::npos) << "a turn was left to run out";
    std::printf("passes %d, buries %d, plays %d\n", passes, buries, plays);

    // The result reaches the client: its ready countdown runs.
    ASSERT_TRUE(
        waitFor([&] { return c.cards.countdown.g_bReadyCountdown; }, support::kOutcomeWaitMs));
    // The score board, when the result shows one, comes a little later.
    waitFor([&] { return c.Score.loaded() && c.Score().Visible; }, 4'000);
    save(renderer.grab(form()), "table-mode-result-table");
    if (c.Score.loaded() && c.Score().Visible)
        save(renderer.grab(c.Score()), "table-mode-result-board");

    // Left alone, the client gets ready and the next hand is dealt.
    EXPECT_TRUE(waitFor([&] { return log().find("table hand 2 seed=") != std::string::npos; },
                        support::kOutcomeWaitMs));
}

}  // namespace
