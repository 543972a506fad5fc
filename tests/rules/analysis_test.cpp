// The play analysis: suit of a list, runs of pairs (tractors) in the plain and the trump order,
// the make-up and the play type.
#include "rules/analysis.h"

#include <gtest/gtest.h>

#include "rules/rule_rows.h"

namespace {

using cardtest::hand;

struct AnalysisRow {
    const char* what;
    int rank;
    int trump;
    const char* cards;
    int longest;  // m_LDlength
    int kind;     // ChuPaiKind
    int type;     // GetChuPaiType
};

void PrintTo(const AnalysisRow& r, std::ostream* os) {
    *os << r.what;
}

class Analysis : public testing::TestWithParam<AnalysisRow> {};

TEST_P(Analysis, LongestTractorKindAndType) {
    const AnalysisRow& r = GetParam();
    rules::Trump t{r.rank, r.trump};
    auto list = hand(r.cards);
    int n = static_cast<int>(list.size());
    rules::Analysis a = newchupaidetail(t, list, n, GetSameHS(t, list, n));
    EXPECT_EQ(a.m_LDlength, r.longest);
    EXPECT_EQ(a.ChuPaiKind, r.kind);
    EXPECT_EQ(GetChuPaiType(t, n, list), r.type);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Analysis,
    testing::Values(
        // Trump spades, rank 5: the off-suit rank level is one step between the ace and the
        // trump suit's own rank cards.
        AnalysisRow{"ace pair and off-suit rank pair", 5, 8, "SA SA H5 H5", 4, 4, 4},
        AnalysisRow{"ace pair and trump-suit rank pair", 5, 8, "SA SA S5 S5", 2, 2, 3},
        AnalysisRow{"rank level, trump rank, small jokers", 5, 8, "H5 H5 S5 S5 LJ LJ", 6, 4, 4},
        AnalysisRow{"two off-suit rank pairs of one level", 5, 8, "H5 H5 D5 D5", 2, 2, 3},
        AnalysisRow{"ace, higher rank pair, lower rank pair", 5, 8, "SA SA H5 H5 D5 D5", 4, 6, 3},
        AnalysisRow{"ace to big jokers", 5, 8, "SA SA H5 H5 S5 S5 LJ LJ BJ BJ", 10, 4, 4},
        AnalysisRow{"rank pair and big jokers, no small jokers", 5, 8, "S5 S5 BJ BJ", 2, 2, 3},
        AnalysisRow{"joker pairs", 5, 8, "LJ LJ BJ BJ", 4, 4, 4},
        AnalysisRow{"trump tractor over the rank", 4, 8, "S3 S3 S5 S5", 4, 4, 4},
        AnalysisRow{"trump run and joker tractor", 7, 8, "S3 S3 S4 S4 S5 S5 LJ LJ BJ BJ", 6, 4, 3},
        AnalysisRow{"lone trump pair", 5, 8, "S9 S9", 2, 2, 2},
        AnalysisRow{"lone small joker pair", 5, 8, "LJ LJ", 0, 2, 2},
        // Plain suits.
        AnalysisRow{"plain run over the rank", 7, 8, "H6 H6 H8 H8", 4, 4, 4},
        AnalysisRow{"plain tractor over the rank 4", 4, 8, "H3 H3 H5 H5", 4, 4, 4},
        AnalysisRow{"rank ace: two tractors", 14, 8, "H3 H3 H4 H4 H6 H6 H7 H7", 4, 4, 3},
        AnalysisRow{"rank king: tractor of 6 and of 4", 13, 8, "H3 H3 H4 H4 H5 H5 H9 H9 HT HT", 6,
                    4, 3},
        AnalysisRow{"plain pair", 5, 8, "H9 H9", 0, 2, 2},
        AnalysisRow{"pair and singles", 5, 8, "HA HA H9 H7", 0, 3, 3},
        AnalysisRow{"two suits counted by face", 5, 2, "H3 H3 S4 S4", 4, 4, 4},
        // No trump suit: the only trump tractor is both joker pairs.
        AnalysisRow{"no trump suit: rank pair", 5, 0, "H5 H5", 0, 2, 2},
        AnalysisRow{"no trump suit: joker pairs", 5, 0, "LJ LJ BJ BJ", 4, 4, 4},
        AnalysisRow{"no trump suit: rank pair and small jokers", 5, 0, "S5 S5 LJ LJ", 0, 2, 3},
        AnalysisRow{"no trump suit: two rank pairs", 5, 0, "S5 S5 H5 H5", 0, 2, 3}),
    cardtest::RowName{});

struct SuitRow {
    int rank, trump;
    const char* cards;
    int suit;
};

TEST(GetSameHS, SuitOfAList) {
    const SuitRow rows[] = {
        {5, 8, "HK H9", 4},        // plain hearts
        {5, 8, "H5", 8},           // a lone rank card is a trump: the trump suit
        {5, 0, "H5", 0},           // no trump suit
        {5, 8, "LJ S3 D5", 8},     // all trumps
        {5, 8, "HK H5", 9},        // a rank card among hearts
        {5, 8, "HK LJ", 9},        // a joker among hearts
        {5, 8, "HK CK", 9},        // two suits
        {5, 0, "LJ BJ C5 S5", 0},  // trumps of a hand without a trump suit
    };
    for (const auto& r : rows) {
        rules::Trump t{r.rank, r.trump};
        auto list = hand(r.cards);
        EXPECT_EQ(GetSameHS(t, list, static_cast<int>(list.size())), r.suit) << r.cards;
    }
}

TEST(Analysis, RankCardsAreFiledBySuitWithTheTrumpSuitsAt18) {
    rules::Trump t{5, 1};  // diamonds
    auto list = hand("D5 S5 S5");
    rules::Analysis a = newchupaidetail(t, list, 3, 1);
    EXPECT_EQ(a.PaiMianDetail[18].count, 1);  // the trump suit's rank card
    EXPECT_EQ(a.PaiMianDetail[18].first, 0);
    EXPECT_EQ(a.PaiMianDetail[15].count, 2);  // spades took the diamonds' place
    EXPECT_EQ(a.PaiMianDetail[15].first, 1);
    EXPECT_EQ(a.PaiMianDetail[15].second, 2);
}

TEST(Analysis, ThreeCardsOfOneFaceAcrossSuits) {
    rules::Trump t{5, 8};
    auto list = hand("H3 C3 D3");
    rules::Analysis a = newchupaidetail(t, list, 3, 9);
    EXPECT_EQ(a.PaiMianDetail[3].count, 3);
    EXPECT_EQ(a.PaiMianDetail[3].runLength, 0);
    EXPECT_EQ(a.ChuPaiKind, 0);
}

TEST(Analysis, PairsAndTypesOfShortLists) {
    rules::Trump t{5, 8};
    EXPECT_EQ(GetChuPaiType(t, 3, hand("H3 H3 H4")), 3);
    EXPECT_EQ(GetChuPaiType(t, 2, hand("H3 H4")), 3);
    EXPECT_EQ(GetChuPaiType(t, 2, hand("LJ LJ")), 2);
    EXPECT_EQ(GetChuPaiType(t, 2, hand("LJ BJ")), 3);
    EXPECT_EQ(GetChuPaiType(t, 1, hand("BJ")), 1);
    EXPECT_TRUE(rules::IsPair(hand("H3 H3"), 2, 0));
    EXPECT_FALSE(rules::IsPair(hand("H3 H3 H3"), 3, 0));
}

}  // namespace
