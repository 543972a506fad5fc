// Treasure chests and prop use with the in-process plug-in: the deferred hand result and the
// settlement, the chest countdown on the virtual clock, the choice, the flights, the counted-up
// amounts and the final lines.
#include <algorithm>

#include "props_fixture.h"
#include "result/result.h"

namespace propstest {
namespace {

using Calls = std::vector<std::string>;

// Fixture whose constructor loads the plug-in, so each test starts with the props state already
// checked and the double's call record empty.
class Chests : public PropsTest {
  protected:
    Chests() { load(); }
    // A hand result waits for the plug-in's settlement (command 46).
    void settle() {
        // The pending flag is set before the frame is decoded so that the settlement finds a
        // result waiting; byte 3 of the frame carries the command number.
        c.result.g_bResultPending = true;
        foundations::Frame settlement{};
        settlement[3] = 46;
        economy::DecodePropSettle(c, settlement);
    }
    std::string caption() { return f().LbProp.Caption; }
};

// The first ShowDeferredResult, with scoreReady 0, keeps the result pending and shows nothing. The
// second, with scoreReady 1, clears both flags, lays out five chests and starts the countdown at
// 5, all without calling ShowRoundScore.
TEST_F(Chests, TheHandResultWaitsForTheSettlementThenTheChestsShow) {
    settle();
    EXPECT_TRUE(c.result.g_bSettleWait);
    EXPECT_EQ(plug().calls, Calls{"Rec_MSG 46"});
    plug().scoreReady = 0;
    plug().scores.info[0] = {"Ann", ""};
    plug().scores.chips[0] = 500;
    result::ShowDeferredResult(c);
    EXPECT_TRUE(c.result.g_bResultPending);
    EXPECT_TRUE(visibleIcons().empty());
    plug().scoreReady = 1;
    c.economy.g_bPropClicked = true;
    result::ShowDeferredResult(c);
    EXPECT_FALSE(c.result.g_bResultPending);
    EXPECT_FALSE(c.economy.g_bPropClicked);
    EXPECT_EQ(visibleIcons(), (std::vector<int>{0, 1, 2, 3, 4}));
    for (int i = 0; i < 5; ++i) {
        const ui::Image& icon = f().ImgProp[i];
        EXPECT_TRUE(icon.Enabled) << i;
        // The chests sit 100 apart from 200, so chest 3 has its left edge at 500.
        EXPECT_DOUBLE_EQ(icon.Left, 200 + 100 * i);
        EXPECT_DOUBLE_EQ(icon.Top, 300);
        EXPECT_DOUBLE_EQ(icon.Width, 60);
        EXPECT_DOUBLE_EQ(icon.Height, 50);
    }
    EXPECT_EQ(caption(), "请选择一个宝箱打开\r\n5");
    // The label is centred on x 512: a width of 252 puts its left edge at 386.
    EXPECT_DOUBLE_EQ(f().LbProp.Left, 512 - 252 / 2.0);
    EXPECT_DOUBLE_EQ(f().LbProp.Top, 200);
    EXPECT_EQ(f().LbProp.ForeColor.get(), ui::rgb(255, 0, 0));
    EXPECT_TRUE(c.economy.g_bBaoCountdown);
    EXPECT_TRUE(hookCalls().empty());
}

// In each row, either no seat takes part or one props table is spoiled. Every row must show the
// held result at once (state 2) and call InitShowNext false instead of showing any chests.
TEST_F(Chests, NobodyTakingPartOrUnusableTablesShowTheResultAtOnce) {
    struct Row {
        const char* name;
        void (*spoil)(economy::PropsState&);
        bool takesPart;
    };
    const Row rows[] = {
        {"nobody", [](economy::PropsState&) {}, false},
        {"fourteen icons", [](economy::PropsState& p) { p.BaoIconPos.pop_back(); }, true},
        {"no effect length", [](economy::PropsState& p) { p.BaoTiming[1] = 0; }, true},
        {"no interval", [](economy::PropsState& p) { p.BaoTiming[0] = 0; }, true},
        {"three seats", [](economy::PropsState& p) { p.BaoSeatPos.pop_back(); }, true},
        {"one centre value", [](economy::PropsState& p) { p.BaoCentre = {5}; }, true},
        {"negative size", [](economy::PropsState& p) { p.BaoChestSize[0] = -1; }, true},
    };
    for (const Row& row : rows) {
        hookCalls().clear();
        plug().calls.clear();
        // The props are restored at the end of the loop so that one row's spoiled table does not
        // carry into the next row.
        economy::PropsState kept = props();
        row.spoil(props());
        // Clearing every seat leaves only the seat set in this row taking part; the "nobody" row
        // sets no seat.
        c.economy.PropScoreInfo = {};
        if (row.takesPart)
            seat(0, "Ann", 500);
        economy::PlayBaoXiang(c);
        EXPECT_EQ(hookCalls(), Calls{"ShowRoundScore 9 state 2"}) << row.name;
        EXPECT_EQ(plug().calls, Calls{"InitShowNext false"}) << row.name;
        EXPECT_TRUE(visibleIcons().empty()) << row.name;
        EXPECT_FALSE(c.economy.g_bBaoCountdown) << row.name;
        props() = kept;
    }
}

TEST_F(Chests, ThePlayerWhoNeverClicksGetsARandomChestAtZero) {
    seat(0, "Ann", 500);
    economy::PlayBaoXiang(c);
    std::vector<std::string> captions;
    // 4 x 0.65 = 2.6, which rounds to chest 3 under the rule tested below.
    tc.random.scripted = {0.65};  // chest 3
    // Twenty ticks make one second. The caption changes only on the 20th tick, so four seconds
    // take it from 5 down to 1.
    for (int second = 0; second < 4; ++second) {
        countdownTicks(19);
        EXPECT_TRUE(c.economy.g_bBaoCountdown);
        countdownTicks(1);
        captions.push_back(caption());
    }
    EXPECT_EQ(captions, (Calls{"请选择一个宝箱打开\r\n4", "请选择一个宝箱打开\r\n3",
                               "请选择一个宝箱打开\r\n2", "请选择一个宝箱打开\r\n1"}));
    // The last second: the chest opens on the tick that shows 0.
    countdownTicks(19);
    EXPECT_TRUE(c.economy.g_bBaoCountdown);
    EXPECT_TRUE(callsOf({"ShowGif"}).empty());
    // The 100th tick, the one that would show 0, opens the random chest with ShowGif instead of
    // writing a caption.
    countdownTicks(1);
    EXPECT_FALSE(c.economy.g_bBaoCountdown);
    EXPECT_EQ(props().BaoChosen[0], 3);
    EXPECT_EQ(callsOf({"ShowGif"}), Calls{"ShowGif 1 true"});
}

TEST_F(Chests, AClickedChestFliesToTheCentreAndTheCountdownStopsWithoutANewCaption) {
    seat(0, "Ann", 500);
    economy::PlayBaoXiang(c);
    countdownTicks(20);
    ASSERT_EQ(caption(), "请选择一个宝箱打开\r\n4");
    // A second click arrives while the chest flies.
    app::Client* cp = &c;
    int secondClicks = 0;
    // The posted task runs while the chest flies: secondClicks is 1 once Click returns. That click
    // changes neither BaoChosen nor the number of ShowGif calls.
    tc.rt.post([cp, &secondClicks] {
        ++secondClicks;
        cp->MainForm().ImgProp[1].Click();
    });
    f().ImgProp[3].Click();
    EXPECT_EQ(secondClicks, 1);
    EXPECT_EQ(props().BaoChosen[0], 3);
    EXPECT_EQ(callsOf({"ShowGif"}), Calls{"ShowGif 1 true"});
    EXPECT_TRUE(visibleIcons().empty());
    // The chest's top-left lies where its centre is the table's centre.
    EXPECT_DOUBLE_EQ(f().ImgProp[3].Left, 512 - 30);
    EXPECT_DOUBLE_EQ(f().ImgProp[3].Top, 340 - 25);
    EXPECT_FALSE(f().ImgProp[3].Enabled);
    EXPECT_TRUE(props().g_bPropEffectOn);
    // During the flight the effect is driven by TimerProp at 100 ms.
    EXPECT_TRUE(f().TimerProp.Enabled());
    EXPECT_EQ(f().TimerProp.Interval(), 100);
    // The caption is kept to show that ending the countdown after a click writes no new text.
    const std::string before = caption();
    // The click counts at the next whole second.
    countdownTicks(19);
    EXPECT_TRUE(c.economy.g_bBaoCountdown);
    countdownTicks(1);
    EXPECT_FALSE(c.economy.g_bBaoCountdown);
    EXPECT_EQ(caption(), before);
}

// Seat 0 takes no part, so its BaoChosen entry is -1. The other seats' chests are drawn at once,
// one group of five per taking-part seat in seat order. Ben, in group 0, gets 4 x 0.1 = 0.4,
// rounded to 0. Dan, in group 1, gets 5 + round(3.6) = 9.
TEST_F(Chests, OtherSeatsChestsShowDisabledAndOpenWithTwoSecondsLeft) {
    seat(1, "Ben", 0, "x");
    seat(3, "Dan", 300);
    tc.random.scripted = {0.1, 0.9};  // chest 0 of group 0, chest 4 of group 1
    economy::PlayBaoXiang(c);
    EXPECT_EQ(visibleIcons(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    f().ImgProp.forEach([](int i, ui::Image& icon) { EXPECT_FALSE(icon.Enabled) << i; });
    EXPECT_EQ(props().BaoChosen, (std::array<std::int16_t, 4>{-1, 0, -1, 9}));
    EXPECT_EQ(caption(), "请等待其他玩家打开宝箱\r\n5");
    // The waiting prompt is 308 wide, centred on 512.
    EXPECT_DOUBLE_EQ(f().LbProp.Left, 512 - 308 / 2.0);
    // The first prompt stays for the whole first second.
    countdownTicks(19);
    EXPECT_EQ(caption(), "请等待其他玩家打开宝箱\r\n5");
    countdownTicks(1);
    EXPECT_EQ(caption(), "请等待玩家打开宝箱\r\n4");
    countdownTicks(20);
    EXPECT_EQ(caption(), "请等待玩家打开宝箱\r\n3");
    EXPECT_TRUE(c.economy.g_bBaoCountdown);
    // The 60th tick, at which the count would reach 2, ends the countdown. Every chest then flies
    // to the centre, so icons 0 and 9 share a left edge of 482.
    countdownTicks(20);
    EXPECT_FALSE(c.economy.g_bBaoCountdown);
    EXPECT_TRUE(visibleIcons().empty());
    EXPECT_DOUBLE_EQ(f().ImgProp[0].Left, 512 - 30);
    EXPECT_DOUBLE_EQ(f().ImgProp[9].Left, 512 - 30);
    EXPECT_TRUE(props().g_bPropEffectOn);
}

TEST_F(Chests, TheRandomChestsOfTheOtherSeatsFollowTheRoundingRule) {
    // Four times the fraction to the nearest whole number, halves to the even one.
    struct Row {
        double fraction;
        std::int16_t chest;
    };
    // Ties show the even rule: 0.125 gives 0.5, rounded to 0; 0.375 gives 1.5, rounded to 2; 0.625
    // gives 2.5, rounded to 2; 0.875 gives 3.5, rounded to 4.
    const Row rows[] = {{0, 0},      {0.125, 0}, {0.1251, 1}, {0.25, 1},   {0.3749, 1},
                        {0.375, 2},  {0.5, 2},   {0.625, 2},  {0.6251, 3}, {0.75, 3},
                        {0.8749, 3}, {0.875, 4}, {0.9999, 4}};
    seat(1, "Ben", 100);
    seat(2, "Cai", 100);
    seat(3, "Dan", 100);
    for (const Row& row : rows) {
        // Each of the three seats draws one fraction. Groups 0, 1 and 2 give chests r, 5 + r and
        // 10 + r, and seat 0, never seated, stays -1.
        tc.random.scripted = {row.fraction, row.fraction, row.fraction};
        economy::PlayBaoXiang(c);
        const std::int16_t r = row.chest;
        EXPECT_EQ(props().BaoChosen,
                  (std::array<std::int16_t, 4>{-1, r, static_cast<std::int16_t>(5 + r),
                                               static_cast<std::int16_t>(10 + r)}))
            << row.fraction;
    }
}

TEST_F(Chests, TheResultLabelIsSizedByItsLines) {
    struct Row {
        const char* name;
        double coins1, coins2;
        const char* lines1;
        const char* lines2;
        double height;
    };
    // In the second row Cy's zero coins leave only one amount and no extra lines.
    const Row rows[] = {
        {"two amounts and three parts", 500, 20, "a|b", "c", 210},
        {"one amount", 500, 0, "", "", 50},
    };
    for (const Row& row : rows) {
        c.economy.PropScoreInfo = {};
        c.economy.PropChipScore = {};
        seat(0, "Ann", row.coins1, row.lines1);
        seat(2, "Cy", row.coins2, row.lines2);
        props().g_PropEffectLimit = 10;
        economy::ShowPropResult(c, -1);
        EXPECT_DOUBLE_EQ(f().LbProp.Height, row.height) << row.name;
        // The name width 3 ("Ann") and the amount width 3 ("500"): (6 + 4) x 14.
        EXPECT_DOUBLE_EQ(f().LbProp.Width, 140) << row.name;
        EXPECT_DOUBLE_EQ(f().LbProp.Left, 512 - 70) << row.name;
        EXPECT_EQ(f().LbProp.ForeColor.get(), ui::rgb(255, 255, 0)) << row.name;
    }
}

// The amounts count up every 100 ms tick at 50 per tick, showing 50 x (tick - 1): 0 on tick 1 and
// 400 on tick 9. Ben's negative amount shows 0 while the count runs. After the 10th tick and the
// prize's 1000 ms flight, the final lines appear: each '|' part of Ann's lines gets its own line,
// and the held result is shown.
TEST_F(Chests, TheAmountsCountUpTickByTickAndTheEndShowsTheResult) {
    seat(0, "Ann", 500, "开出宝箱|好运");
    seat(1, "Ben", -20);
    economy::PlayBaoXiang(c);
    f().ImgProp[2].Click();
    std::vector<std::string> captions;
    for (int tick = 1; tick <= 9; ++tick) {
        tc.rt.advance(100);
        captions.push_back(caption());
    }
    EXPECT_EQ(captions.front(), "Ann  0金币\r\nBen  0金币");
    EXPECT_EQ(captions[1], "Ann 50金币\r\nBen  0金币");
    EXPECT_EQ(captions.back(), "Ann400金币\r\nBen  0金币");
    EXPECT_TRUE(hookCalls().empty());
    tc.rt.advance(100);
    tc.rt.advance(1000);  // the prize's flight
    EXPECT_EQ(caption(), "Ann500金币\r\n开出宝箱\r\n好运\r\nBen-20金币");
    EXPECT_EQ(hookCalls(), Calls{"ShowRoundScore 9 state 2"});
    EXPECT_EQ(callsOf({"ShowGif", "InitShowNext"}),
              (Calls{"ShowGif 1 true", "ShowGif 1 false", "InitShowNext false"}));
    // The prize sits at the own seat.
    const ui::Image& prize = f().ImgProp[2];
    EXPECT_TRUE(prize.Visible);
    EXPECT_DOUBLE_EQ(prize.Left, 490);
    EXPECT_DOUBLE_EQ(prize.Top, 520);
    EXPECT_DOUBLE_EQ(prize.Width, 40);
    EXPECT_FALSE(f().TimerProp.Enabled());
    // The chat history gets four lines: Ann's amount, her two parts and Ben's amount. Sysmsg joins
    // the same lines with spaces.
    auto& history = c.Talk().Text1;
    EXPECT_EQ(history.List(history.ListCount() - 4), "Ann500金币");
    EXPECT_EQ(history.List(history.ListCount() - 1), "Ben-20金币");
    EXPECT_EQ(f().Sysmsg[0].List(0), "Ann500金币 开出宝箱 好运 Ben-20金币");
}

// ExitProp runs during the click's flight. It turns the effect and the timer off and leaves
// ImgProp with one image. Even 5 s later the held result is not shown.
TEST_F(Chests, ShuttingThePlugInDownDuringAFlightEndsTheChests) {
    seat(0, "Ann", 500);
    economy::PlayBaoXiang(c);
    app::Client* cp = &c;
    tc.rt.post([cp] { economy::ExitProp(*cp, 0); });
    f().ImgProp[4].Click();
    EXPECT_FALSE(props().g_bPropEffectOn);
    EXPECT_FALSE(f().TimerProp.Enabled());
    EXPECT_EQ(f().ImgProp.count(), 1);
    tc.rt.advance(5000);
    EXPECT_TRUE(hookCalls().empty());
}

// In state 1 a click on a visible icon removes the icons without opening a chest.
TEST_F(Chests, AClickOutsideTheChestsRemovesTheIcons) {
    c.economy.g_PropState = 1;
    f().ImgProp[0].Visible = true;
    f().ImgProp[0].Click();
    EXPECT_EQ(f().ImgProp.count(), 1);
    EXPECT_FALSE(f().ImgProp[0].Visible);
    EXPECT_TRUE(callsOf({"ShowGif"}).empty());
}

// The reset hides and disables every chest and the label, calls InitShowNext true and zeroes seat
// 0's chips.
TEST_F(Chests, ResetPropShowClearsTheTableForTheNextHand) {
    seat(0, "Ann", 500);
    economy::PlayBaoXiang(c);
    economy::ResetPropShow(c);
    EXPECT_TRUE(visibleIcons().empty());
    f().ImgProp.forEach([](int i, ui::Image& icon) { EXPECT_FALSE(icon.Enabled) << i; });
    EXPECT_FALSE(f().LbProp.Visible);
    EXPECT_EQ(plug().calls, Calls{"InitShowNext true"});
    EXPECT_EQ(c.economy.PropChipScore[0], 0);
}

}  // namespace
}  // namespace propstest
