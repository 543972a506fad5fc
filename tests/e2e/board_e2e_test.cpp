// Four hands at the stand-in server's table, played as a new player plays them: the pass, the
// bury as the banker and at each turn the hint and the play; the ready button is pressed once,
// after the first hand, the ready countdown gets the player ready after the others. After
// every hand the score board shows. It goes when the ready button is pressed or the table is
// clicked. The prompt to press the continue button shows from each result until the next deal,
// and only while the button shows its continue picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "foundations/pictures.h"
#include "rules/declaring.h"
#include "rules/kitty.h"
#include "server_table.h"
#include "support/waits.h"

namespace {

// The longest one hand takes, on a loaded machine.
constexpr std::int64_t kHandMs = 300'000;
constexpr int kHands = 4;

constexpr const char* kContinuePrompt = "请点击【继续】按钮继续游戏！";

class BoardEndToEnd : public ::testing::Test, protected ServerTable {
  protected:
    void SetUp() override { startTable("20261214", "1"); }
    void TearDown() override {
        if (HasFailure())
            std::printf("--- server log (end)\n%s\n", logTail().c_str());
        printServerOnFailure();
    }

    std::string logTail() const {
        const std::string all = log();
        return all.size() > 20000 ? all.substr(all.size() - 20000) : all;
    }
    int readies() const {
        const std::string l = log();
        int n = 0;
        for (auto at = l.find("table client ready\n"); at != std::string::npos;
             at = l.find("table client ready\n", at + 1))
            ++n;
        return n;
    }

    // What the player does at the table: passes, buries the last eight cards as the banker,
    // plays the hint at each turn.
    void play() {
        passAndBury();
        auto& f = c.MainForm();
        if (myTurn()) {
            f.Operation.Click(1);  // the hint
            f.Operation.Click(0);  // the play
        }
    }

    bool boardShown() { return c.Score.loaded() && c.Score().Visible; }
    bool promptShown() {
        auto& f = c.MainForm();
        for (int i = 0; i < 2; ++i)
            if (f.Sysmsg[i].ListCount() > 0 && f.Sysmsg[i].List(0) == kContinuePrompt)
                return true;
        return false;
    }
    // The picture the ready button shows is its continue picture.
    bool buttonReadsContinue() {
        return c.MainForm().AnNiu[2].pictureNumber() == std::stoi(c.foundations.ButtonPicId[6]);
    }
};

TEST_F(BoardEndToEnd, TheBoardShowsAfterEveryHandAndGoesWithTheReadyButtonOrAClick) {
    sit();
    auto& f = c.MainForm();
    // What a player sees, looked at every 20 ms: the prompt never stands beside the start
    // picture.
    int promptWithStartPicture = 0;
    int promptWhileDealt = 0;
    const auto watch = [&] {
        play();
        if (!promptShown())
            return;
        if (!buttonReadsContinue())
            ++promptWithStartPicture;
        if (c.table.g_bInHand)
            ++promptWhileDealt;
    };
    for (int hand = 1; hand <= kHands; ++hand) {
        SCOPED_TRACE(hand);
        ASSERT_FALSE(boardShown());
        ASSERT_TRUE(watchUntil(
            watch, [&] { return c.table.g_JuNum == hand; }, kHandMs))
            << "hand " << hand << " did not end";
        // The result's pauses, then the board over the table.
        ASSERT_TRUE(watchUntil(
            watch, [&] { return boardShown(); }, support::kOutcomeWaitMs))
            << "no board after hand " << hand;
        EXPECT_TRUE(promptShown());
        EXPECT_TRUE(buttonReadsContinue());
        EXPECT_EQ(c.Score().ID[0].Caption.get(), options.account);
        EXPECT_GT(c.Score().State[0].ListCount(), 0);
        if (hand == 1) {
            // The ready button hides the board; the ready command follows.
            f.AnNiu.Click(2);
            EXPECT_FALSE(boardShown());
            ASSERT_TRUE(watchUntil(
                watch, [&] { return readies() == 1; }, support::kOutcomeWaitMs));
        } else {
            // A click on the table hides it; the ready countdown gets the client ready.
            f.Pic1.MouseDown(ui::kLeftButton, 0, 10, 10);
            f.Pic1.Click();
            EXPECT_FALSE(boardShown());
        }
        // The next deal takes the prompt away.
        if (hand < kHands) {
            ASSERT_TRUE(watchUntil(
                watch, [&] { return c.table.g_bInHand; }, support::kOutcomeWaitMs));
            EXPECT_FALSE(promptShown());
        }
    }
    EXPECT_EQ(promptWithStartPicture, 0);
    EXPECT_EQ(promptWhileDealt, 0);
    EXPECT_FALSE(server.hasLine("refused:")) << server.output;
}

}  // namespace
