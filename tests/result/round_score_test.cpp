// The end of a hand on the virtual clock: what the result changes on the table, the board and
// the hero list, its two pauses, the ready countdown, and leaving or a second result during
// its waits.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/main_timer.h"
#include "economy/props.h"
#include "foundations/ini_file.h"
#include "media/sound.h"
#include "protocol/leave.h"
#include "result/result.h"
#include "result_frames.h"
#include "table/seats.h"

namespace {

using namespace resulttest;
using Lines = std::vector<std::string>;

// Fixture for the end-of-hand tests. It adds three helpers: one schedules checks at virtual times
// inside the result's waits, one filters the recorded plug-in calls, and one checks the state
// after leaving a table.
class RoundScore : public ResultTest {
  protected:
    // Runs `fn` `ms` after the result starts, inside its waits.
    void during(std::int64_t ms, std::function<void()> fn) { tc.rt.after(ms, std::move(fn)); }
    // Keeps each recorded plug-in call that starts with `call` and strips that prefix.
    // `rfind(call, 0) == 0` only matches at position 0, so it is a prefix test. For example,
    // "InitExit 0" with prefix "InitExit " yields "0".
    std::vector<std::string> recorded(const std::string& call) {
        std::vector<std::string> out;
        for (const auto& s : tc.plugInCalls())
            if (s.rfind(call, 0) == 0)
                out.push_back(s.substr(call.size()));
        return out;
    }
    table::MainForm& form() { return c.MainForm(); }
    // After leaving a table whose result was under way: only the next table's hand, won by
    // 77, is shown and saved, as hand 1.
    void expectOnlyTheNextTablesHand() {
        // The stale table's hand is not counted, so the hand counter ends at 1 rather than 2.
        EXPECT_EQ(c.table.g_JuNum, 1);
        EXPECT_EQ(c.Hero().Grade[0].items(), Lines{"77"}) << "only the next table's hand";
        EXPECT_EQ(c.Score().State[4].items(), Lines{"最终分：77金币"});
        // Reads the saved history back: the hand under section "juNum:1" holds the next table's
        // final line, and an empty "juNum:2" shows that no second hand was written.
        foundations::classIniFile ini;
        ini.INIFileName(folder.history());
        EXPECT_EQ(ini.GetIniKey("juNum:1", "count( 4 )( 0 )"), "最终分：77金币");
        EXPECT_EQ(ini.GetIniKey("juNum:2", "count( 4 )"), "");
    }
};

// The own seat wins 500 at level 3; seat 1 loses 300; seat 2 loses nothing; seat 3 is banker.
Hand aHand() {
    Hand h;
    h.kitty = EightKittyCards();
    h.recs[0] = {.seat = 4, .amount = 500, .result = 1, .level = 3};
    // Level 40 is the highest that has a caption; level 41 gets none, as the coin test checks.
    h.recs[1] = {.seat = 8, .amount = 300, .result = 0, .level = 40};
    h.recs[2] = {.seat = 1, .amount = 0, .result = 0, .level = 41};
    // Role 1 makes seat 3 the banker, and it wins 200 each time this hand is shown, which gives
    // the 600 total after three hands.
    h.recs[3] = {.seat = 2, .role = 1, .amount = 200, .result = 1, .level = 1};
    return h;
}

// show() returns only after both pauses. The virtual clock fires the scheduled checks while it
// waits: at 1499 ms the first pause is still on, and at 1501 ms the second one is.
TEST_F(RoundScore, TwoPausesThenTheKittyTheBoardAndTheCountdown) {
    auto& f = form();
    f.setWindowState(ui::WindowState::Normal);
    f.Img_fan.Visible = true;
    for (int j = 0; j < 8; ++j) f.imgDiPai[j].Visible = false;
    // The elapsed time is measured from here, so 2501 covers both pauses plus the 1 ms before the
    // board is placed.
    const std::int64_t start = tc.rt.nowMs();
    bool fanDuringFirstPause = false, kittyDuringFirstPause = true;
    bool kittyDuringSecondPause = false, fanDuringSecondPause = true;
    bool countdownDuringSecondPause = true;
    during(1499, [&] {
        fanDuringFirstPause = f.Img_fan.Visible;
        kittyDuringFirstPause = f.imgDiPai[0].Visible;
    });
    during(1501, [&] {
        kittyDuringSecondPause = f.imgDiPai[0].Visible;
        fanDuringSecondPause = f.Img_fan.Visible;
        countdownDuringSecondPause = tc.client.cards.countdown.g_bReadyCountdown;
    });
    show(aHand());
    EXPECT_TRUE(fanDuringFirstPause);
    EXPECT_FALSE(kittyDuringFirstPause);
    EXPECT_TRUE(kittyDuringSecondPause);
    EXPECT_FALSE(fanDuringSecondPause);
    EXPECT_FALSE(countdownDuringSecondPause);
    // 1500 and 1000 ms, and 1 ms before the board is placed.
    EXPECT_EQ(tc.rt.nowMs() - start, 2501);
    // Only after show() returns is the ready countdown running and the result-showing flag
    // cleared.
    EXPECT_TRUE(tc.client.cards.countdown.g_bReadyCountdown);
    EXPECT_FALSE(c.result.g_bResultShowing);
}

// Currency 1 names the unit 金币; both 2 and 0 name 金条. Coins change as: seat 0 1000+500=1500, seat
// 1 1000-300=700, seat 2 unchanged, and seat 3 100-200, floored at 0.
TEST_F(RoundScore, CoinsLevelsAndCashCaptions) {
    struct Row {
        std::uint8_t currency;
        const char* unit;
    } rows[] = {{1, "金币"}, {2, "金条"}, {0, "金条"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.unit);
        // Each row resets every seat's details, so wins, losses and coins from the previous
        // currency row do not carry over.
        for (auto& d : c.foundations.Detail) {
            d = {};
            d.coin = 1000;
        }
        c.foundations.Detail[3].coin = 100;
        // Captions are preset to "old" so that a level which names nothing can be seen to leave
        // its caption untouched.
        for (int s = 0; s < 4; ++s) form().Level[s].Caption = "old";
        Hand h = aHand();
        h.currency = row.currency;
        h.recs[3].result = 0;  // seat 3 now loses 200 of its 100 coins
        show(h);
        const auto& d = c.foundations.Detail;
        EXPECT_EQ(d[0].coin, 1500);
        EXPECT_EQ(d[1].coin, 700);
        EXPECT_EQ(d[2].coin, 1000);
        EXPECT_EQ(d[3].coin, 0) << "no coins below 0";
        EXPECT_EQ(d[0].wins, 1);
        EXPECT_EQ(d[1].losses, 1);
        EXPECT_EQ(d[2].losses, 1) << "a loss of nothing still counts";
        EXPECT_EQ(form().Cash[0].Caption.get(), std::string("1500") + row.unit);
        EXPECT_EQ(form().Cash[3].Caption.get(), std::string("0") + row.unit);
        EXPECT_EQ(form().Level[0].Caption.get(), "第三级");
        EXPECT_EQ(form().Level[1].Caption.get(), "第四十级");
        EXPECT_EQ(form().Level[2].Caption.get(), "old") << "level 41 names nothing";
        EXPECT_EQ(form().Level[3].Caption.get(), "第一级");
    }
}

// Result 2 leaves coins, wins and losses alone, yet the hero list and the running total still
// count it as a loss of 300.
TEST_F(RoundScore, AResultOfTwoChangesNoCoinsOrCounts) {
    Hand h = aHand();
    h.recs[1].result = 2;
    show(h);
    EXPECT_EQ(c.foundations.Detail[1].coin, 1000);
    EXPECT_EQ(c.foundations.Detail[1].wins + c.foundations.Detail[1].losses, 0);
    EXPECT_EQ(c.Hero().Grade[1].items(), Lines{"-300"});
    EXPECT_EQ(c.result.g_TotalScore[1], -300);
}

// Totals over three hands: seat 0 gets 500-500+500=500, seat 1 gets -300+300-300=-300, and the
// banker seat 3 gets 200×3=600. The hand numbers are right-aligned to twelve characters.
TEST_F(RoundScore, HeroEntriesRunningTotalsAndHandNumbers) {
    show(aHand());
    Hand second = aHand();
    second.recs[0].result = 0;  // the own seat loses 500 this time
    second.recs[1].result = 1;
    show(second);
    show(aHand());
    auto& hero = c.Hero();
    EXPECT_EQ(hero.Num.items(), (Lines{"           1", "           2", "           3"}));
    EXPECT_EQ(hero.Grade[0].items(), (Lines{"500", "-500", "500"}));
    EXPECT_EQ(hero.Grade[1].items(), (Lines{"-300", "300", "-300"}));
    EXPECT_EQ(hero.Grade[2].items(), (Lines{"0", "0", "0"}));
    EXPECT_EQ(hero.sunScore[0].Caption.get(), "500");
    EXPECT_EQ(hero.sunScore[1].Caption.get(), "-300");
    EXPECT_EQ(hero.sunScore[2].Caption.get(), "0");
    EXPECT_EQ(hero.sunScore[3].Caption.get(), "600");
    EXPECT_EQ(c.table.g_JuNum, 3);
}

// Each seat's sheet gets text and exactly one final line. Seats 1 and 3 (the banker's side) get
// colour 255, the others 0.
TEST_F(RoundScore, TheBoardHoldsTheSheetsWithTheBankersSideInRed) {
    show(aHand());
    auto& board = c.Score();
    for (int s = 0; s < 4; ++s) {
        SCOPED_TRACE(s);
        EXPECT_FALSE(board.State[s].items().empty());
        EXPECT_EQ(board.State[4 + s].ListCount(), 1);
        // Seat 3 is the banker, seat 1 its partner.
        const ui::Color side = s % 2 == 1 ? 255u : 0u;
        EXPECT_EQ(board.ID[s].ForeColor.get(), side);
        EXPECT_EQ(board.State[4 + s].ForeColor.get(), side);
    }
    EXPECT_EQ(board.State[3].ForeColor.get(), 255u) << "the banker's sheet is rebuilt red";
    EXPECT_EQ(board.State[0].ForeColor.get(), 0u);
    EXPECT_EQ(board.State[4].List(0), "最终分：500金币");
    // Names and avatars as the players sat down.
    EXPECT_EQ(board.ID[2].Caption.get(), "Ben");
    // Ben sits at seat 2 with picture number "5" (seat+3), so the board shows AvatarPicId[5].
    EXPECT_EQ(board.Tou[2].pictureNumber(), std::stoi(c.foundations.AvatarPicId[5]));
    EXPECT_FALSE(board.Visible) << "the prize check shows it later";
}

// The numbers "20", "-1", "x" and "" leave the earlier picture in place but still refresh the
// name; "19" is taken as an index into AvatarPicId.
TEST_F(RoundScore, AnAvatarNumberOutsideTheTwentyLeavesTheBoardsPicture) {
    auto& board = c.Score();
    const int before = board.Tou[1].pictureNumber();
    const char* numbers[] = {"20", "-1", "x", ""};
    for (const char* number : numbers) {
        SCOPED_TRACE(number);
        c.table.RoundSeat[1].pic = number;
        show(aHand());
        EXPECT_EQ(board.Tou[1].pictureNumber(), before);
        EXPECT_EQ(board.ID[1].Caption.get(), "Ann");
    }
    c.table.RoundSeat[1].pic = "19";
    show(aHand());
    EXPECT_EQ(board.Tou[1].pictureNumber(), std::stoi(c.foundations.AvatarPicId[19]));
}

// The board is centred over Pic1, offset by the form's position (100, 50). The prize check starts
// its timer at the moment the result ends.
TEST_F(RoundScore, TheBoardIsPlacedOverTheTableAndShownByThePrizeCheck) {
    auto& f = form();
    f.setWindowState(ui::WindowState::Normal);
    f.Move(100, 50, 1024, 768);
    show(aHand());
    auto& board = c.Score();
    EXPECT_TRUE(c.economy.g_bJadeTimer);
    EXPECT_EQ(c.economy.g_JadeTaskTime, tc.rt.nowMs());
    EXPECT_DOUBLE_EQ(board.Left, 100 + f.Pic1.Left + (f.Pic1.Width - board.Width) / 2);
    EXPECT_DOUBLE_EQ(board.Top, 50 + f.Pic1.Top + (f.Pic1.Height - board.Height) / 2);
    startPump();
    // Forty pump ticks fall short of the 2000 ms that the message names, and two more reach it;
    // the timer is stopped once the board shows.
    ticks(40);
    EXPECT_FALSE(board.Visible) << "not before 2000 ms";
    ticks(2);
    EXPECT_TRUE(board.Visible);
    EXPECT_FALSE(c.economy.g_bJadeTimer);
}

// Minimised, the sheets are still refreshed but the board is neither placed nor shown. Under the
// boss key nothing on the board is refreshed. Neither case adds the 1 ms placing pause, so the
// elapsed time is 2500.
TEST_F(RoundScore, NoBoardWhenMinimisedOrUnderTheBossKey) {
    struct Row {
        const char* name;
        bool minimised, boss;
        bool refreshed;
    } rows[] = {{"minimised", true, false, true}, {"boss key", false, true, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        form().setWindowState(row.minimised ? ui::WindowState::Minimized : ui::WindowState::Normal);
        c.table.g_bBossKey = row.boss;
        // Cleared for each row, so the check below proves that no prize timer was started.
        c.economy.g_bJadeTimer = false;
        auto& board = c.Score();
        board.ID[2].Caption = "old";
        // Moving the board to (7, 7) marks its position, so any placing would show as a changed
        // Left.
        board.Move(7, 7);
        const std::int64_t start = tc.rt.nowMs();
        show(aHand());
        EXPECT_EQ(tc.rt.nowMs() - start, 2500) << "no placing pause";
        EXPECT_FALSE(c.economy.g_bJadeTimer);
        EXPECT_EQ(board.Left, 7);
        EXPECT_FALSE(board.Visible);
        EXPECT_EQ(board.ID[2].Caption.get(), row.refreshed ? "Ben" : "old");
    }
}

// The countdown runs 15 s normally and 1 s under the boss key; for a spectator it does not run. In
// every row the two system messages are written, the ready and playing flags and ready-button
// state are cleared, and the history is saved.
TEST_F(RoundScore, TheReadyCountdown) {
    struct Row {
        const char* name;
        bool boss, spectator;
        bool runs;
        std::int16_t seconds;
    } rows[] = {{"normal", false, false, true, 15},
                {"boss key", true, false, true, 1},
                {"spectator", false, true, false, 0}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto& f = form();
        f.Number.Visible = f.Time_Img.Visible = false;
        // Resetting the countdown to its defaults keeps one row's seconds from leaking into the
        // next.
        tc.client.cards.countdown = {};
        c.table.g_bBossKey = row.boss;
        c.table.g_bSpectator = row.spectator;
        c.table.g_bReady = c.table.g_bPlaying = true;
        c.table.AnNiuState[2] = 1;
        show(aHand());
        EXPECT_EQ(tc.client.cards.countdown.g_bReadyCountdown, row.runs);
        EXPECT_EQ(tc.client.cards.countdown.g_CountSeconds, row.seconds);
        EXPECT_EQ(f.Number.Visible.get(), row.runs);
        EXPECT_EQ(f.Time_Img.Visible.get(), row.runs);
        if (row.runs) {
            EXPECT_EQ(f.Number.Caption.get(), std::to_string(row.seconds));
            EXPECT_EQ(f.Number.ForeColor.get(), 65280u);
        }
        EXPECT_EQ(f.Sysmsg[0].items(), Lines{"请点击【继续】按钮继续游戏！"});
        EXPECT_EQ(f.Sysmsg[1].items(), Lines{"游戏将在15秒内开始"});
        EXPECT_FALSE(c.table.g_bReady);
        EXPECT_FALSE(c.table.g_bPlaying);
        EXPECT_EQ(c.table.AnNiuState[2], 0);
        EXPECT_TRUE(std::filesystem::exists(folder.history())) << "the hand is saved";
    }
}

// The played slot holding 3 hides cardImage1[3], while cardImage2[3] stays visible and slot 27
// keeps its value. The eight kitty codes come from KittyPictureCode, e.g. (14, 2) gives 30 and (2,
// 8) gives 63. The cards overlap by three quarters of a width, starting at 402.
TEST_F(RoundScore, TheKittyFaceUpAndThePlayedCardsGone) {
    auto& f = form();
    c.cards.PlayedSlot[1][0] = 3;
    c.cards.PlayedSlot[1][1] = 40;  // no such image: skipped
    c.cards.PlayedSlot[1][27] = 2;
    f.cardImage1[3].Visible = true;
    f.cardImage2[3].Visible = true;
    // Placed by the designed width, before the pictures come.
    const double width = f.imgDiPai[0].Width;
    show(aHand());
    EXPECT_FALSE(f.cardImage1[3].Visible);
    EXPECT_TRUE(f.cardImage2[3].Visible);
    EXPECT_EQ(c.cards.PlayedSlot[1][27], 2) << "left as it was";
    const int codes[] = {14, 30, 46, 62, 16, 17, 3, 63};
    for (int j = 0; j < 8; ++j) {
        SCOPED_TRACE(j);
        EXPECT_EQ(f.imgDiPai[j].pictureNumber(), codes[j]);
        EXPECT_TRUE(f.imgDiPai[j].Visible);
        EXPECT_EQ(f.imgDiPai[j].Top, 310);
        EXPECT_DOUBLE_EQ(f.imgDiPai[j].Left, 402 + j * 0.25 * width);
    }
}

// The count byte defaults to the number of cards, so five cards leave places 5 through 7 hidden
// even though they were visible before.
TEST_F(RoundScore, AShortKittyHidesThePlacesBeyondIt) {
    auto& f = form();
    for (int j = 0; j < 8; ++j) f.imgDiPai[j].Visible = true;
    Hand h = aHand();
    h.kitty.resize(5);
    show(h);
    for (int j = 0; j < 8; ++j) EXPECT_EQ(f.imgDiPai[j].Visible.get(), j < 5) << j;
}

// A win loads sys121 and a loss loads sys150, the last one loaded becomes the current sound file,
// and each plays once at volume 0.
TEST_F(RoundScore, TheResultSoundFollowsTheOwnSeat) {
    media::InitDirectSound(c);
    show(aHand());
    Hand lost = aHand();
    lost.recs[0].result = 0;
    show(lost);
    const std::vector<std::string> sounds = tc.audio.loaded(0);
    ASSERT_EQ(sounds.size(), 2u);
    EXPECT_TRUE(sounds[0].ends_with("/common/pk/sys121.wav")) << sounds[0];
    EXPECT_TRUE(sounds[1].ends_with("/common/pk/sys150.wav")) << sounds[1];
    EXPECT_EQ(c.media.g_SoundFile, sounds[1]);
    EXPECT_EQ(tc.audio.argumentsOf("playWav", 0), (std::vector<std::string>{"once", "once"}));
    EXPECT_EQ(tc.audio.volumes(0), (std::vector<int>{0, 0})) << "full volume";
}

// A result zeroes the deal count, sets the not-yet-level flag, takes the level state and the base
// coins from the frame, hides the kitty-view button and the jade-task panel, and sets the prop
// result state to 2.
TEST_F(RoundScore, StateTheResultSets) {
    c.cards.g_DealCount = 25;
    c.table.g_bNotYetLevel = false;
    form().imgKanDiPai.Visible = form().imgKanDiPai.Enabled = true;
    form().Pic_Jadetask.Visible = true;
    Hand h = aHand();
    h.levelState = 2;
    h.base = 5000;
    show(h);
    EXPECT_EQ(c.cards.g_DealCount, 0);
    EXPECT_TRUE(c.table.g_bNotYetLevel);
    EXPECT_EQ(c.table.g_LevelState, 2);
    EXPECT_EQ(c.result.g_HandBaseCoins, 5000u);
    EXPECT_FALSE(form().imgKanDiPai.Visible);
    EXPECT_FALSE(form().imgKanDiPai.Enabled);
    EXPECT_EQ(c.economy.g_PropResultState, 2);
    EXPECT_FALSE(form().Pic_Jadetask.Visible) << "the jade-task panel hidden";
}

TEST_F(RoundScore, ThePlugInsScoreDataIsUsedUp) {
    auto& e = c.economy;
    e.PropScoreText[1] = "Bonus00000255";
    e.PropChipScore[1] = 20;
    e.PropChipScore[2] = 30;  // no text: stays
    e.PropScoreInfo[0][0] = "x";
    show(aHand());
    EXPECT_TRUE(e.PropScoreText[1].empty());
    EXPECT_EQ(e.PropChipScore[1], 0);
    EXPECT_EQ(e.PropChipScore[2], 30);
    EXPECT_TRUE(e.PropScoreInfo[0][0].empty());
    EXPECT_EQ(c.Score().State[1].List(5), "Bonus");
}

// Called directly rather than through MsgDecode: with a leave pending, the plug-in's InitExit is
// called once with argument 0, and the prop result state stays at 1.
TEST_F(RoundScore, APendingLeaveShutsThePlugInDown) {
    tc.loadPlugIn();
    c.economy.g_bPropExitPending = true;
    c.economy.g_PropResultState = 1;
    result::ShowRoundScore(c, ReadResult(aHand()));
    EXPECT_EQ(recorded("InitExit "), std::vector<std::string>{"0"});
    EXPECT_EQ(c.economy.g_PropResultState, 1);
}

// Leaving at 100 ms falls in the first pause and at 1600 ms in the second. Either way nothing
// after the leave happens: no history, no countdown, no sound. The showing flag, preset to true,
// is cleared so queued frames can go on.
TEST_F(RoundScore, LeavingDuringTheWaitsStopsTheRest) {
    media::InitDirectSound(c);
    for (std::int64_t at : {100, 1600}) {
        SCOPED_TRACE(at);
        tc.client.cards.countdown = {};
        c.result.g_bResultShowing = true;
        during(at, [&] { protocol::ResetOnLeave(c); });
        show(aHand());
        EXPECT_FALSE(std::filesystem::exists(folder.history())) << "no history after leaving";
        EXPECT_FALSE(tc.client.cards.countdown.g_bReadyCountdown);
        EXPECT_FALSE(c.result.g_bResultShowing) << "frames waiting behind the result go on";
        EXPECT_TRUE(tc.audio.loaded(0).empty()) << "no result sound";
        EXPECT_FALSE(c.result.roundScoreRunning);
        EXPECT_EQ(c.economy.g_PropResultState, 2);
    }
}

// The nested call returns at 100 ms without running; its hand is queued and runs its own 2501 ms
// after the first, so both hands reach the hero list and the board ends on the second.
TEST_F(RoundScore, AResultDuringTheWaitsIsShownAfterTheFirst) {
    form().setWindowState(ui::WindowState::Normal);
    Hand second = aHand();
    second.recs[0].amount = 77;
    std::int64_t nestedReturnedAt = -1;
    during(100, [&] {
        result::ShowRoundScore(c, ReadResult(second));
        nestedReturnedAt = tc.rt.nowMs();
    });
    const std::int64_t start = tc.rt.nowMs();
    show(aHand());
    EXPECT_EQ(nestedReturnedAt, start + 100) << "the second waits, it does not run inside";
    EXPECT_EQ(tc.rt.nowMs() - start, 2 * 2501);
    EXPECT_EQ(c.table.g_JuNum, 2);
    EXPECT_EQ(c.Hero().Grade[0].items(), (Lines{"500", "77"}));
    EXPECT_EQ(c.Score().State[4].items(), Lines{"最终分：77金币"}) << "the board shows the second";
    EXPECT_FALSE(c.result.roundScoreRunning);
}

// The stale result is queued at 50 ms, and the leave at 100 ms drops both it and the running
// result. At 200 ms the client is seated again, and the next table's result queued then is the
// only one shown and saved.
TEST_F(RoundScore, AResultOfTheTableLeftIsDroppedAndOneOfTheNextTableShown) {
    Hand stale = aHand();
    stale.recs[0].amount = 11;
    Hand next = aHand();
    next.recs[0].amount = 77;
    during(50, [&] { result::ShowRoundScore(c, ReadResult(stale)); });
    during(100, [&] { protocol::ResetOnLeave(c); });
    during(200, [&] {
        // Setting the own seat flag back to 4 is what seats the client again for the next result.
        c.cards.custom[0].seat = 4;  // seated again at the next table
        result::ShowRoundScore(c, ReadResult(next));
    });
    show(aHand());
    expectOnlyTheNextTablesHand();
    EXPECT_FALSE(c.result.roundScoreRunning);
    EXPECT_TRUE(c.result.waitingResults.empty());
}

// A result held for the props plug-in is of the table it came at: leaving drops it, whether
// the plug-in's settlement had come or not, and the next table's plug-in answering shows
// nothing of it. The next table's own result is then its hand 1.
TEST_F(RoundScore, AResultHeldForThePlugInGoesWithTheTableLeft) {
    // With the player in a room, InitProp must leave the plug-in active and ready; otherwise the
    // result would not be held for it.
    auto sitDown = [&] {
        c.cards.custom[0].seat = 4;
        p.link.g_bInRoom = true;
        economy::InitProp(c);
        ASSERT_EQ(c.economy.g_PropState, 1);
        ASSERT_TRUE(c.economy.g_bPropReady);
    };
    // Each tick enables TimerBong and runs its handler once, as the main timer would.
    auto tick = [&] {
        form().TimerBong.setEnabled(true);
        app::TimerBong_Timer(c);
    };
    tc.plugins.present = true;
    tc.plugins.plugin->chests = false;
    // The plug-in reports its score as ready, so a held result would go on at the next tick if
    // anything still waited for it.
    tc.plugins.plugin->scoreReady = 1;
    for (const bool settled : {true, false}) {
        SCOPED_TRACE(settled ? "settled" : "not settled");
        sitDown();
        Hand stale = aHand();
        stale.recs[0].amount = 11;
        show(stale);
        if (settled)
            protocol::MsgDecode(c, linktest::MakeFrame(46));
        ASSERT_TRUE(c.result.g_bResultPending);
        ASSERT_EQ(c.result.g_bSettleWait, settled);
        ASSERT_EQ(c.table.g_JuNum, 0);

        protocol::ResetOnLeave(c);
        EXPECT_FALSE(c.result.g_bResultPending);
        EXPECT_FALSE(c.result.g_bSettleWait);

        sitDown();
        tc.plugInCalls().clear();
        // After the leave, three ticks ask the plug-in for nothing, and no hand of the left table
        // is counted, listed or saved.
        for (int i = 0; i < 3; ++i) tick();
        EXPECT_TRUE(recorded("GetScoreInfo").empty()) << "nothing waits for its answer";
        EXPECT_EQ(c.table.g_JuNum, 0);
        EXPECT_EQ(c.Hero().Num.ListCount(), 0);
        EXPECT_EQ(c.Hero().Grade[0].ListCount(), 0);
        EXPECT_EQ(c.Score().State[4].ListCount(), 0);
        EXPECT_FALSE(std::filesystem::exists(folder.history())) << "no hand saved";

        Hand next = aHand();
        next.recs[0].amount = 77;
        show(next);
        if (settled)
            protocol::MsgDecode(c, linktest::MakeFrame(46));
        tick();
        expectOnlyTheNextTablesHand();
        protocol::ResetOnLeave(c);
    }
}

// Bytes 8 to 159 are overwritten except each record's seat byte at 36+30r+27. The `i < 36` test
// covers the header, and the modulo test skips the seat bytes, so every record still lands on a
// seat.
TEST_F(RoundScore, MalformedFramesNeverEndTheProgram) {
    Frame f = ResultFrame(aHand());
    // Every byte of the counts and the records 0xFF, but the four seats still named.
    for (std::size_t i = 8; i < 160; ++i)
        if (i < 36 || (i - 36) % 30 != 27)
            f[i] = 0xFF;
    // A wealth odds text that does not read as a number gives the multiplier line "×0" instead of
    // failing.
    c.table.g_WealthOdds = "abc";
    c.table.g_WealthRate = 5;
    c.economy.PropScoreText[0] = "|x|";
    const std::optional<result::HandResult> hand = result::ReadHandResult(f);
    ASSERT_TRUE(hand.has_value());
    EXPECT_NO_THROW(result::ShowRoundScore(c, *hand));
    EXPECT_EQ(c.table.g_JuNum, 1);
    // The second record names seat flag 8, relative seat 1 from the own flag 4.
    const Lines& sheet = c.Score().State[1].items();
    EXPECT_NE(std::find(sheet.begin(), sheet.end(), "财富加倍 ×0"), sheet.end());
    for (int j = 0; j < 8; ++j) EXPECT_FALSE(form().imgDiPai[j].Visible) << j;
}

// Records are placed by the log2 of their seat flags, whatever seats they name: the result is
// shown, and the hand ends as any other (turn clock stopped, ready countdown started, the
// ready button usable again).
TEST_F(RoundScore, RecordsThatDoNotNameTheFourSeatsOnceEachAreShownWhereTheirFlagsPoint) {
    // Relative seat = log2(flag) − log2(own flag 4) mod 4, with flag 0 counted as 1 and flag 3 as
    // 2. For example, 16 gives 4−2=2 and 1 gives 0−2≡2, matching the sheets column.
    struct Row {
        const char* name;
        std::array<std::uint8_t, 4> seats;
        // Relative seat of each record (own seat flag 4).
        std::array<int, 4> sheets;
    } rows[] = {{"a seat twice", {4, 8, 4, 2}, {0, 1, 0, 3}},
                {"no seat", {4, 8, 0, 2}, {0, 1, 2, 3}},
                {"two seats in one flag", {4, 8, 3, 2}, {0, 1, 3, 3}},
                {"a flag above the four", {4, 16, 1, 2}, {0, 2, 2, 3}}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Hand h = aHand();
        for (std::size_t r = 0; r < 4; ++r) {
            h.recs[r].seat = row.seats[r];
            h.recs[r].tablePoints = static_cast<std::uint8_t>(10 + r);
            h.recs[r].role = 0;  // no sheet is rebuilt
        }
        ASSERT_TRUE(result::ReadHandResult(ResultFrame(h)).has_value());
        c.table.g_bInHand = true;
        c.table.AnNiuState[2] = 1;
        tc.client.cards.countdown.g_bTurnCountdown = true;
        tc.client.cards.countdown.g_bReadyCountdown = false;
        const int hands = c.table.g_JuNum;
        show(h);
        EXPECT_FALSE(c.table.g_bInHand);
        EXPECT_FALSE(tc.client.cards.countdown.g_bTurnCountdown);
        EXPECT_TRUE(tc.client.cards.countdown.g_bReadyCountdown);
        EXPECT_EQ(c.table.AnNiuState[2], 0) << "the ready button answers again";
        EXPECT_FALSE(c.result.g_bResultShowing);
        EXPECT_EQ(c.table.g_JuNum, hands + 1);
        const auto& board = c.Score();
        std::array<int, 4> records{};
        // Counts how many records land on each relative seat; that is the number of final lines
        // the seat should get.
        for (int s : row.sheets) ++records[static_cast<std::size_t>(s)];
        for (int s = 0; s < 4; ++s) {
            SCOPED_TRACE(s);
            const Lines& sheet = board.State[s].items();
            // Each record the seat got wrote its points and its final line there.
            for (std::size_t r = 0; r < 4; ++r) {
                const std::string points = "面 上 分：" + std::to_string(10 + r);
                const bool here = row.sheets[r] == s;
                EXPECT_EQ(std::count(sheet.begin(), sheet.end(), points), here ? 1 : 0) << r;
            }
            EXPECT_EQ(board.State[4 + s].ListCount(), records[static_cast<std::size_t>(s)]);
        }
    }
}

// A held result keeps its records as they came, a seat named twice among them.
TEST_F(RoundScore, AHeldResultKeepsRecordsThatNameOneSeatTwice) {
    // Prop state 1 makes the result wait for the plug-in. The held copy keeps both records naming
    // flag 4, and the hand still ends.
    c.economy.g_PropState = 1;
    Hand h = aHand();
    h.recs[2].seat = 4;
    show(h);
    EXPECT_TRUE(c.result.g_bResultPending);
    EXPECT_EQ(c.result.ResultMsg.records[0].seatFlag, 4);
    EXPECT_EQ(c.result.ResultMsg.records[2].seatFlag, 4);
    EXPECT_FALSE(c.table.g_bInHand);
}

// The smallest positive rate wins; zeros and negatives are skipped, and with no positive rate the
// answer is 0.
TEST(GetMinWealthRate, SmallestPositiveMultiplier) {
    struct Row {
        std::array<std::int32_t, 4> rates;
        std::int32_t least;
    } rows[] = {{{0, 5, 3, 0}, 3}, {{2, 5, 3, 4}, 2}, {{0, 0, 0, 0}, 0}, {{-1, -5, 0, 0}, 0}};
    for (const Row& row : rows) {
        TestClient tc;
        tc.client.table.WealthRate = row.rates;
        EXPECT_EQ(table::GetMinWealthRate(tc.client), row.least);
    }
}

}  // namespace
