// The end of a whole hand against the stand-in server's script, with the client as banker and
// the catchers winning: the client passes, buries, throws and fails, and plays its hint at every
// other turn; after the result the score board shows the four sheets, the ready countdown runs,
// and the next deal comes after the client's ready. Set RAVOLT_SCREENSHOT_DIR to keep the board,
// the hero list and the table as pictures.
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <set>
#include <string>

#include "deck.h"
#include "host/qt_app.h"
#include "host/renderer.h"
#include "rules/declaring.h"
#include "rules/kitty.h"
#include "support/waits.h"
#include "table_fixtures.h"

namespace {

class ResultEndToEnd : public BankerHand {
  protected:
    bool anyRaised() {
        for (int i = 0; i < held(); ++i)
            if (raised(i))
                return true;
        return false;
    }

    // Plays the hand as the script expects, up to its result.
    bool playToTheResult() {
        bool thrown = false;
        return watchUntil(
            [&] {
                passAndBury();
                auto& f = form();
                if (!myTurn())
                    return;
                if (!thrown) {
                    // The first lead: a throw of three clubs that fails.
                    raiseTheThrow();
                    thrown = true;
                } else if (!anyRaised()) {
                    f.Operation.Click(1);  // the hint, once: a second press offers another
                }
                f.Operation.Click(0);  // the play
            },
            [&] { return server.hasLine("sent client=1 cmd=9 "); }, kHandMs);
    }
};

TEST_F(ResultEndToEnd, TheBoardShowsFourSheetsThenTheReadyCountdownAndTheNextDeal) {
    sit();
    auto& f = c.MainForm();
    auto& board = c.Score();
    const bool over = playToTheResult();
    ASSERT_TRUE(over) << server.output;

    // The result's pauses, then the board over the table, shown by the prize check about two
    // seconds later. Meanwhile the ready countdown runs from 15.
    std::set<std::string> seconds;
    const auto watchCountdown = [&] {
        if (f.Number.Visible && f.Time_Img.Visible)
            seconds.insert(f.Number.Caption.get());
    };
    ASSERT_TRUE(watchUntil(
        watchCountdown, [&] { return board.Visible.get(); }, support::kOutcomeWaitMs))
        << server.output;
    EXPECT_DOUBLE_EQ(board.Left, f.Left + f.Pic1.Left + (f.Pic1.Width - board.Width) / 2);
    EXPECT_DOUBLE_EQ(board.Top, f.Top + f.Pic1.Top + (f.Pic1.Height - board.Height) / 2);
    for (int s = 0; s < 4; ++s) {
        SCOPED_TRACE(s);
        EXPECT_GE(board.State[s].ListCount(), 22) << "a sheet from its header to its total";
        EXPECT_EQ(board.State[s].List(0).rfind("   初始：", 0), 0u);
        ASSERT_EQ(board.State[4 + s].ListCount(), 1);
        EXPECT_EQ(board.State[4 + s].List(0).rfind("最终分：", 0), 0u);
        EXPECT_EQ(board.ID[s].Caption.get(), c.table.RoundSeat[static_cast<std::size_t>(s)].name);
        // The banker (the client) and its partner across in red.
        EXPECT_EQ(board.ID[s].ForeColor.get(), s % 2 == 0 ? 255u : 0u);
    }
    EXPECT_EQ(board.ID[0].Caption.get(), options.account);
    // The banker's sheet rebuilt red with its failed throw; the catchers win and the player on
    // the right banks next; the losers' sound.
    const auto& sheet = board.State[0].items();
    EXPECT_EQ(board.State[0].ForeColor.get(), 255u);
    EXPECT_NE(std::find(sheet.begin(), sheet.end(), "本局庄家"), sheet.end());
    EXPECT_NE(std::find(sheet.begin(), sheet.end(), "甩牌失败：1次"), sheet.end());
    const auto& right = board.State[3].items();
    EXPECT_NE(std::find(right.begin(), right.end(), "下局庄家"), right.end());
    EXPECT_EQ(board.State[5].List(0).find('-'), std::string::npos) << board.State[5].List(0);
    EXPECT_NE(board.State[4].List(0).find("- "), std::string::npos) << board.State[4].List(0);
    EXPECT_TRUE(c.media.g_SoundFile.ends_with("sys150.wav")) << c.media.g_SoundFile;
    auto& hero = c.Hero();
    EXPECT_EQ(hero.Num.items(), std::vector<std::string>{"           1"});
    for (int s = 0; s < 4; ++s) EXPECT_EQ(hero.Grade[s].ListCount(), 1) << s;
    for (int j = 0; j < 8; ++j) EXPECT_TRUE(f.imgDiPai[j].Visible) << "the kitty face up " << j;

    // The ready countdown shows where the clock last stood.
    EXPECT_TRUE(f.Number.Visible && f.Time_Img.Visible);
    hosttest::app();
    host::Renderer renderer(c.desktop);
    const QImage shot = renderer.grab(board);
    ASSERT_FALSE(shot.isNull());
    EXPECT_EQ(shot.width(), static_cast<int>(board.Width));
    saveShot(shot, "result-board");
    saveShot(renderer.grab(f), "result-table");
    saveShot(renderer.grab(hero), "result-hero-list");

    // The countdown runs out and gets the client ready; the next deal follows.
    ASSERT_TRUE(watchUntil(
        watchCountdown, [&] { return server.hasLine("client ready"); }, support::kOutcomeWaitMs))
        << server.output;
    // From 15, one second at a time: the label reads 14 after the first.
    EXPECT_TRUE(seconds.count("14") && seconds.count("5") && seconds.count("1"))
        << ::testing::PrintToString(seconds);
    EXPECT_FALSE(seconds.count("16") || seconds.count("20"));
    ASSERT_TRUE(waitFor([&] { return server.hasLine("script done") && c.cards.g_DealCount > 0; },
                        support::kOutcomeWaitMs))
        << server.output;
    const auto ready = server.output.find("client ready");
    const auto deal = server.output.find("key=20250613");
    ASSERT_NE(deal, std::string::npos) << server.output;
    EXPECT_LT(ready, deal) << "the deal came after the ready";
    EXPECT_TRUE(server.hasLine(kBankerHandExpected)) << server.output;
    EXPECT_FALSE(server.hasLine("timed out")) << server.output;
}

}  // namespace
