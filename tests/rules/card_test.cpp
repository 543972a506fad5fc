// Card values, picture codes and the trump test.
#include "rules/card.h"

#include <gtest/gtest.h>

#include "rules/rule_rows.h"

namespace {

using cardtest::card;

TEST(CardValue, PartsAreReadUnsigned) {
    rules::CardValue v = rules::makeCard(13, 4, 200);
    EXPECT_EQ(rules::pm(v), 13);
    EXPECT_EQ(rules::hs(v), 4);
    EXPECT_EQ(rules::serverIndex(v), 200);  // an index of 128..255 is a value, not an error
    EXPECT_TRUE(rules::sameCard(v, rules::makeCard(13, 4, 7)));
}

TEST(CardValue, PictureCodes) {
    struct Row {
        const char* card;
        int code;
    } rows[] = {{"S2", 63}, {"DA", 14}, {"H3", 35}, {"D3", 3},
                {"C2", 31}, {"LJ", 16}, {"BJ", 17}, {"SA", 62}};
    for (auto r : rows) EXPECT_EQ(rules::pictureCode(card(r.card)), r.code) << r.card;
}

TEST(CardValue, TrumpTest) {
    rules::Trump t{5, 0};
    EXPECT_TRUE(isTrump(t, card("LJ")));
    EXPECT_TRUE(isTrump(t, card("C5")));
    EXPECT_FALSE(isTrump(t, card("C6")));
    t.g_zhuhuase = 2;
    EXPECT_TRUE(isTrump(t, card("C6")));
    t.g_zhuhuase = 9;  // no trump suit: matches no card's suit
    EXPECT_FALSE(isTrump(t, card("D6")));
}

TEST(CardValue, SuitIndexOfAFlag) {
    const int rows[][2] = {{1, 0}, {2, 1}, {4, 2}, {8, 3}, {0, 0}, {9, 3}, {10, 3}, {15, 3}};
    for (auto r : rows) EXPECT_EQ(rules::suitIndex(r[0]), r[1]) << r[0];
}

}  // namespace
