// The start countdown's digits on the virtual clock, its stops, and the shuffle captions.
#include "around_fixture.h"

namespace aroundtest {
namespace {

class StartCountdown : public AroundTest {
  protected:
    // Which digit shows: 0, 1, 2 (the digits 3, 2, 1), or -1 for none.
    int digitShown() {
        // Counts visible digits among Picture_ani 0 to 2: returns the one index shown, -1 for
        // none, and 9 when two or more are visible, a value no step expects, so any overlap fails
        // the check.
        auto& f = c.MainForm();
        int shown = -1;
        for (int i = 0; i <= 2; ++i)
            if (f.Picture_ani[i].Visible)
                shown = shown == -1 ? i : 9;
        return shown;
    }
    // Frame type 13 with byte 9 equal to 2 starts the countdown; OnlyByteNineTwoStartsIt checks
    // that 0, 1, 3 and 255 at byte 9 do not.
    void countdown() { decode(MakeFrame(13, {{9, 2}})); }
};

TEST_F(StartCountdown, ThreeTwoOneOnTheClock) {
    auto& f = c.MainForm();
    countdown();
    struct Step {
        int atMs;
        int digit;
        bool running;
    };
    // Each digit holds for 1500 ms: index 0 over 0 to 1499, 1 over 1500 to 2999, 2 over 3000 to
    // 4499. At 4500 none shows and the flag and timer are off.
    const Step steps[] = {{0, 0, true},     {1'499, 0, true}, {1'500, 1, true},  {2'999, 1, true},
                          {3'000, 2, true}, {4'499, 2, true}, {4'500, -1, false}};
    int now = 0;
    for (const Step& s : steps) {
        // The clock moves by the gap from the previous step, so 1499 to 1500 is a single
        // millisecond.
        tc.rt.advance(s.atMs - now);
        now = s.atMs;
        SCOPED_TRACE(s.atMs);
        EXPECT_EQ(digitShown(), s.digit);
        EXPECT_EQ(c.table.g_bStartAni, s.running);
        EXPECT_EQ(f.Timer_ani.Enabled(), s.running);
    }
    // After the run the timer's Tag is left at "3"; a new countdown resets it to "0".
    EXPECT_EQ(f.Timer_ani.Tag, "3");
    tc.rt.advance(5'000);
    EXPECT_EQ(digitShown(), -1);
    // The next countdown starts over.
    countdown();
    EXPECT_EQ(f.Timer_ani.Tag, "0");
    EXPECT_EQ(digitShown(), 0);
}

TEST_F(StartCountdown, OnlyByteNineTwoStartsIt) {
    for (std::uint8_t b : {0, 1, 3, 255}) decode(MakeFrame(13, {{9, b}}));
    EXPECT_EQ(digitShown(), -1);
    EXPECT_FALSE(c.table.g_bStartAni);
}

TEST_F(StartCountdown, StoppedByContinueLeftAndReconnected) {
    seatFour();
    struct Row {
        const char* what;
        Frame frame;
    };
    const Row rows[] = {
        {"continue or leave (16)", MakeFrame(16, {{15, 1}})},
        {"a player left (21)", seattest::LeftFrame("ann")},
        {"reconnected (29)", MakeFrame(29, {{15, 1}})},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        countdown();
        // 1600 ms falls in the second digit's window, so each stop is tested mid-countdown.
        tc.rt.advance(1'600);
        ASSERT_EQ(digitShown(), 1);
        decode(r.frame);
        EXPECT_EQ(digitShown(), -1);
        EXPECT_FALSE(c.table.g_bStartAni);
        EXPECT_FALSE(c.MainForm().Timer_ani.Enabled());
        EXPECT_EQ(c.MainForm().Timer_ani.Tag, "0");
    }
}

TEST_F(StartCountdown, ShuffleCaptionsSixHundredThenThreeHundred) {
    auto& f = c.MainForm();
    auto& t = c.table;
    t.ShuffleText = {"正在随机换座中..", "正在随机换座中...", "正在随机换座中....",
                     "正在随机换座中....."};
    t.AnNiuState[2] = 0;
    t.g_bShuffleOffer = t.g_bShuffleAni = true;
    table::AnNiu_Click(c, 2);
    struct Step {
        int atMs;
        int caption;
    };
    // The first caption holds 600 ms and each later one 300 ms: index 1 at 600, 2 at 900, 3 at
    // 1200, then 0 again at 1500, and the cycle repeats.
    const Step steps[] = {{0, 0},   {299, 0},   {300, 0},   {599, 0},   {600, 1},   {899, 1},
                          {900, 2}, {1'200, 3}, {1'500, 0}, {1'800, 1}, {2'100, 2}, {2'400, 3}};
    int now = 0;
    for (const Step& s : steps) {
        tc.rt.advance(s.atMs - now);
        now = s.atMs;
        EXPECT_EQ(f.LblShuffle.Caption, t.ShuffleText[s.caption]) << s.atMs;
    }
    // The next seated frame stops them.
    decode(seattest::SeatFrame({.seat = 1, .account = "ann", .name = "Ann"}));
    EXPECT_FALSE(f.TimerShuffle.Enabled());
    EXPECT_FALSE(f.LblShuffle.Visible);
}

}  // namespace
}  // namespace aroundtest
