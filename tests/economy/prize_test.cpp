// The prize pool's roll, the own prize's roll, the jade reward and the ready hand-over, on the
// virtual clock.
#include "economy/box_numbers.h"
#include "stake_fixture.h"

using namespace economytest;

namespace {

// Each test gets its own client and virtual clock from the base fixture; the helpers below turn
// the prize controls into short strings so that one comparison checks every place at once.
class PrizeTest : public StakeTest {
  protected:
    // The jade task is set up before every test, so the hand-over and ready checks start with
    // nothing pending.
    PrizeTest() { economy::initJadeTask(c); }
    // The pool places' captions, "." for a hidden place.
    std::string pool() {
        // Twelve pool places, 0 to 11, read left to right; an amount of 1500 shows as
        // "........1500", eight hidden places then its four digits.
        std::string s;
        for (int i = 0; i <= 11; ++i) {
            const ui::Label& l = f().Lb_prize[i];
            s += l.Visible ? l.Caption.get() : ".";
        }
        return s;
    }
    // The pool amount as command 95's decoder hands it over.
    void poolAmount(double v) { economy::SetPrizePool(c, v); }
    // Visible own-prize places with the frame each shows, "." for a hidden one.
    std::string prize() {
        std::string s;
        // A place's frame number becomes its character as '0' plus the frame, so frame 5 reads
        // '5'; hidden places read '.'.
        for (auto& d : f().APNG_prizenum)
            s += d->surface().Visible ? static_cast<char>('0' + d->currentFrame()) : '.';
        return s;
    }
    std::string jadeDigits() {
        std::string s;
        for (auto& d : f().APNG_JadeNum)
            s += d->surface().Visible ? static_cast<char>('0' + d->currentFrame()) : '.';
        return s;
    }
    // The hand result holding the score board back.
    void handResult() {
        // Marks the hand result as holding the board back and stamps the moment on the virtual
        // clock; later waits, such as the 2000 ms before the own prize rolls, count from this
        // stamp.
        c.economy.g_bJadeTimer = true;
        c.economy.g_JadeTaskTime = c.runtime().nowMs();
    }
    // Command 95 sub-type 7 as the decoder hands it over.
    void ownPrize(double amount, const std::string& jade) {
        // The jade flag follows the jade text's value: "0" passes false and "88" passes true.
        economy::SetOwnPrize(c, amount, jade, economy::BoxValue(jade) > 0);
    }
    // Counts the queued frames whose byte 3 is 16, the ready command, whatever other frames were
    // queued with them.
    int readyFrames() {
        int n = 0;
        for (const auto& fr : queued())
            if (fr[3] == 16)
                ++n;
        return n;
    }
};

// The pool request goes out as exactly one frame, all zero except byte 3.
TEST_F(PrizeTest, PoolRequestIsAnEmptyCommand95) {
    economy::Send95(c);
    const auto sent = queued();
    ASSERT_EQ(sent.size(), 1u);
    foundations::Frame expected{};
    expected[3] = 95;
    EXPECT_EQ(sent[0], expected);
}

TEST_F(PrizeTest, FirstPoolShowsAtOnceAndAChangeRollsFromTheUnits) {
    // The first amount has seven digits, so the five leading places stay hidden and nothing rolls.
    poolAmount(1234567);
    EXPECT_EQ(pool(), ".....1234567");
    poolAmount(7654321);
    ASSERT_TRUE(c.economy.g_bPoolAni);
    ticks(50);
    EXPECT_EQ(pool(), ".....0000000") << "the first step shows 0 in every place";
    ticks(50);
    EXPECT_EQ(pool(), "..........00") << "ticks without a step blank all but the last two";
    ticks(1950);
    EXPECT_EQ(pool().substr(11), "1") << "the units settle first";
    EXPECT_EQ(c.economy.g_PoolAniState, 1);
    ticks(20000);
    EXPECT_FALSE(c.economy.g_bPoolAni);
    EXPECT_EQ(pool(), ".....7654321");
}

// An amount that differs from the pool shown starts a roll from state and digit 0; the same amount
// again ends any roll and shows at once.
TEST_F(PrizeTest, PoolAmountRollsOnlyAChangeFromAPoolShown) {
    auto& e = c.economy;
    poolAmount(1500);
    EXPECT_EQ(e.g_PrizePool, 1500);
    EXPECT_FALSE(e.g_bPoolAni);
    EXPECT_EQ(pool(), "........1500");
    // Set to non-zero so that the change below is seen to reset them.
    e.g_PoolAniState = 3;
    e.g_PoolAniDigit = 4;
    poolAmount(2000);
    EXPECT_EQ(e.g_PrizePool, 2000);
    EXPECT_TRUE(e.g_bPoolAni);
    EXPECT_EQ(e.g_PoolAniState, 0);
    EXPECT_EQ(e.g_PoolAniDigit, 0);
    EXPECT_EQ(pool(), "........1500") << "the places roll on the main timer";
    poolAmount(2000);  // the same amount: shown at once, no rolling
    EXPECT_FALSE(e.g_bPoolAni);
    EXPECT_EQ(pool(), "........2000");
}

// At 999 the prize is dropped as none and the pool stops rolling; from 1000 the amount is kept,
// the jade flag is set even with jade "0", and the pool keeps rolling.
TEST_F(PrizeTest, OwnPrizeUnderAThousandIsNoneAndStopsThePoolRolling) {
    struct Row {
        double amount;
        double prize;      // g_MyPrize after
        bool jadePrize;    // g_bJadePrize after
        bool poolRolling;  // g_bPoolAni after, rolling before
    };
    const Row rows[] = {{999, 0, false, false}, {1000, 1000, true, true}, {5000, 5000, true, true}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.amount);
        auto& e = c.economy;
        // Each row starts with the pool rolling and the jade flag clear, so the row shows only
        // what its own prize changes.
        e.g_bPoolAni = true;
        e.g_bJadePrize = false;
        ownPrize(r.amount, "0");
        EXPECT_EQ(e.g_MyPrize, r.prize);
        EXPECT_EQ(e.g_JadeAmount, "0");
        EXPECT_EQ(e.g_bJadePrize, r.jadePrize);
        EXPECT_EQ(e.g_bPoolAni, r.poolRolling);
    }
}

TEST_F(PrizeTest, PoolShowsAtMostTheRightmostTwelveDigits) {
    // Fourteen digits: the leading "12" is dropped and the last twelve show.
    poolAmount(12345678901234.0);
    EXPECT_EQ(pool(), "345678901234");
    // Back to 0, so the next amount shows at once instead of rolling from the pool shown.
    c.economy.g_PrizePool = 0;
    poolAmount(1e20);
    EXPECT_EQ(pool(), "000000000000") << "never an exponent";
}

// Timeline from the result: the roll starts at 2050 ms, hides the six leading places by 2150 ms,
// settles on 54321 by 5450 ms with the board still held, and by 10550 ms hides the places, shows
// the board and clears both jade flags.
TEST_F(PrizeTest, OwnPrizeRollsOnItsPlacesAndHandsOverToTheScoreBoard) {
    handResult();
    ownPrize(54321, "0");
    EXPECT_TRUE(c.economy.g_bJadePrize);
    ticks(2050);  // more than 2000 ms after the result: the roll starts
    EXPECT_TRUE(c.economy.g_bMyPrizeAni);
    ticks(100);
    EXPECT_EQ(prize().substr(0, 6), "......");
    EXPECT_EQ(c.economy.g_MyPrizeAniState, 1);
    ticks(3300);
    EXPECT_EQ(prize(), "......54321");
    EXPECT_FALSE(c.Score().Visible);
    ticks(5100);
    EXPECT_EQ(prize(), "...........");
    EXPECT_TRUE(c.Score().Visible);
    EXPECT_FALSE(c.economy.g_bJadeTimer);
    EXPECT_FALSE(c.economy.g_bJadePrize);
}

// With no prize stored, a refresh ends the roll and hides all eleven places.
TEST_F(PrizeTest, RefreshMyPrizeWithoutAPrizeStops) {
    c.economy.g_bMyPrizeAni = true;
    economy::RefreshMyPrize(c);
    EXPECT_FALSE(c.economy.g_bMyPrizeAni);
    EXPECT_EQ(prize(), "...........");
}

// Digit places sit at fixed offsets from the banner's left: up to three digits are 20 apart around
// 190, five digits are 16 apart from 140; a non-digit such as 'x' shows frame 0.
TEST_F(PrizeTest, JadeDigitsSitOnTheBanner) {
    struct Row {
        std::string jade;
        std::vector<double> offsets;
        std::string shown;
    };
    const Row rows[] = {
        {"7", {190}, "7"},
        {"25", {180, 200}, "25"},
        {"1x3", {170, 190, 210}, "103"},
        {"12345", {140, 156, 172, 188, 204}, "12345"},
        {"42", {180, 200}, "42"},
    };
    // The "42" row after the five-digit one checks that the digit controls shrink back to two.
    for (const Row& r : rows) {
        c.economy.g_JadeAmount = r.jade;
        economy::ShowJadePrize(c);
        const auto& banner = f().APNG_JadeKuang->surface();
        ASSERT_EQ(f().APNG_JadeNum.size(), r.offsets.size()) << r.jade;
        for (std::size_t i = 0; i < r.offsets.size(); ++i)
            EXPECT_DOUBLE_EQ(f().APNG_JadeNum[i]->surface().Left, banner.Left + r.offsets[i])
                << r.jade << " digit " << i;
        EXPECT_EQ(jadeDigits(), r.shown);
        EXPECT_TRUE(c.economy.g_bJadeAni);
        EXPECT_TRUE(f().APNG_Jadefinish->surface().Visible);
    }
}

// The press alone sends ready at exactly 2000 ms, not a tick earlier.
TEST_F(PrizeTest, ReadySentTwoSecondsAfterThePressWhenNothingWaits) {
    economy::ShowJadeNum(c);
    ticks(1950);
    EXPECT_EQ(readyFrames(), 0);
    ticks(50);
    EXPECT_EQ(readyFrames(), 1);
}

// One hand-over case: what is pending at the press and when the ready frame should leave.
struct HandOver {
    const char* name;
    bool reward, prize, board;
    int sentAfterMs;
};

// Each thing pending adds 2000 ms: nothing gives 2000, a held board 4000, and a reward with an own
// prize and a board 6000.
TEST_F(PrizeTest, ReadyHandOverSequence) {
    const HandOver rows[] = {
        {"nothing pending", false, false, false, 2000},
        {"score board held back", false, false, true, 4000},
        {"reward, own prize and score board", true, true, true, 6000},
    };
    for (const HandOver& r : rows) {
        SCOPED_TRACE(r.name);
        economy::initJadeTask(c);
        economy::InitChipUI(c);
        c.Score().Hide();
        // Throws away frames queued by the resets, so only frames from this row are counted.
        queued();
        if (r.board)
            handResult();
        if (r.reward || r.prize)
            ownPrize(r.prize ? 12000 : 0, r.reward ? "88" : "0");
        economy::ShowJadeNum(c);
        if (r.reward) {
            EXPECT_EQ(jadeDigits(), "88") << "the press freezes the reward's digits";
        }
        int sentAt = -1;
        // Steps of 50 ms up to 8000, stopping at the first tick that queued a ready frame, so
        // sentAt is that tick's time.
        for (int t = 50; t <= 8000 && sentAt < 0; t += 50) {
            ticks(50);
            if (readyFrames() > 0)
                sentAt = t;
            if (r.prize && t == 2000) {
                EXPECT_EQ(prize(), "......12000") << "the own prize's final digits";
            }
            // The board must already show 2000 ms before the ready frame leaves.
            if (r.board && t == r.sentAfterMs - 2000) {
                EXPECT_TRUE(c.Score().Visible) << "the score board before the ready";
            }
        }
        EXPECT_EQ(sentAt, r.sentAfterMs);
        EXPECT_FALSE(c.economy.g_bJadeReady);
    }
}

// Checks the ready frame's command byte and the bytes at 6, 14 and 15 after the 2000 ms wait.
TEST_F(PrizeTest, ReadyFrameCarriesTheOwnSeat) {
    economy::ShowJadeNum(c);
    ticks(2000);
    const auto sent = queued();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0][3], 16);
    EXPECT_EQ(sent[0][6], 4);
    EXPECT_EQ(sent[0][14], 0);
    EXPECT_EQ(sent[0][15], 1);
}

// A second press 1000 ms into the first one's wait queues no second frame, even 5000 ms later.
TEST_F(PrizeTest, ADoublePressSendsOneFrame) {
    economy::ShowJadeNum(c);
    ticks(1000);
    economy::ShowJadeNum(c);
    ticks(5000);
    EXPECT_EQ(readyFrames(), 1);
}

// The panels laid out afresh (at start-up and on leaving the table) keep a ready press that is
// still waiting: its one ready command goes out when its wait is over.
TEST_F(PrizeTest, APendingReadyOutlivesTheLayoutOfThePanels) {
    // The panels and the jade task are reset mid-wait, 1000 ms after the press; the ready flag
    // survives, and one frame follows once the remaining wait has passed.
    economy::ShowJadeNum(c);
    ticks(1000);
    economy::InitChipUI(c);
    economy::initJadeTask(c);
    EXPECT_TRUE(c.economy.g_bJadeReady);
    ticks(4000);
    EXPECT_EQ(readyFrames(), 1);
    EXPECT_FALSE(c.economy.g_bJadeReady);
}

// The press is armed even when the jade text is longer than the digit controls that were made for
// it.
TEST_F(PrizeTest, ReadyIsArmedWhateverTheJadeTextsLength) {
    c.economy.g_JadeAmount = "12";
    economy::ShowJadePrize(c);
    c.economy.g_JadeAmount = "123456";  // a later text, longer than the digits loaded
    economy::ShowJadeNum(c);
    EXPECT_TRUE(c.economy.g_bJadeReady);
}

// Boundary: the own prize starts only when more than 2000 ms have passed since the result, so at
// 2000 it waits and at 2050 it rolls.
TEST_F(PrizeTest, NoRewardOwnPrizeStartsMoreThanTwoSecondsAfterTheResult) {
    handResult();
    ownPrize(5000, "0");
    ticks(2000);
    EXPECT_FALSE(c.economy.g_bMyPrizeAni) << "exactly 2000 ms waits";
    ticks(50);
    EXPECT_TRUE(c.economy.g_bMyPrizeAni);
}

// The same boundary holds for the board when no prize is pending.
TEST_F(PrizeTest, WithoutAnyPrizeTheBoardShowsAfterTwoSeconds) {
    handResult();
    ticks(2000);
    EXPECT_FALSE(c.Score().Visible);
    ticks(50);
    EXPECT_TRUE(c.Score().Visible);
}

}  // namespace
