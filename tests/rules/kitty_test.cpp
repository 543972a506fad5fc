// The kitty's rules: the points of buried cards, the bury frame, and the cards the countdown
// buries.
#include "rules/kitty.h"

#include <gtest/gtest.h>

#include "rules/rule_rows.h"

namespace {

using cardtest::hand;

// As these rows show, fives score 5, tens and kings 10 each, and other cards nothing: D5 C5 CT HK
// gives 5+5+10+10 = 30, and an empty list scores 0.
TEST(Kitty, PointsOfBuriedCards) {
    struct Row {
        const char* cards;
        int points;
    } rows[] = {{"D5 C5 CT HK S3 S4 H6 BJ", 30},
                {"S3 S4 H6 BJ LJ DA DQ DJ", 0},
                {"S5 H5 C5 D5 ST HT CT DT", 60},
                {"SK HK CK DK SK HK CK DK", 80},
                {"", 0}};
    for (auto r : rows) EXPECT_EQ(rules::kittyPoints(hand(r.cards)), r.points) << r.cards;
}

// Seat 4 goes to bytes 3 and 6 and the points, 30, to byte 12. The eight server indexes, 120 to
// 127 from hand's first index, go to bytes 16 to 23, and every other byte stays 0.
TEST(Kitty, TheBuryFrameCarriesTheSeatThePointsAndTheIndexes) {
    const auto buried = hand("D5 C5 CT HK S3 S4 H6 BJ", 120);
    const rules::Frame f = rules::buryFrame(4, buried);
    rules::Frame expected{};
    expected[3] = 4;
    expected[6] = 4;
    expected[12] = 30;
    for (int k = 0; k < 8; ++k) expected[16 + k] = static_cast<std::uint8_t>(120 + k);
    EXPECT_EQ(f, expected);
}

TEST(Kitty, OnlyEightCardsAreBuried) {
    for (int n : {0, 7, 9, 33}) EXPECT_FALSE(rules::canBury(n)) << n;
    EXPECT_TRUE(rules::canBury(8));
}

// The first slot is held minus 8, floored at 0: 33 gives 25, while 5 or 0 give 0.
TEST(Kitty, TheCountdownBuriesTheLastEightOfTheHandItHolds) {
    struct Row {
        int held, first;
    } rows[] = {{33, 25}, {30, 22}, {8, 0}, {5, 0}, {0, 0}};
    for (auto r : rows) EXPECT_EQ(rules::firstAutoBuriedSlot(r.held), r.first) << r.held;
}

}  // namespace
