// The table's judging, case by case: the parts of a play, trick winners across trumps, jokers
// and the trump rank of the trump suit and of the other suits, pairs and tractors against
// throws, failed throws and the part they must play, a hand's score and the levels it is worth.
#include <gtest/gtest.h>

#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "deck.h"
#include "judge.h"

namespace {

using peer::CardValue;

// Parses space-separated card words into values, so "H5 H5 HA" gives three cards and empty text
// gives none. A word that cardFromText rejects fails the test and names that word, but a 0 card is
// still pushed, so the case runs on with one card of value 0 in its place.
std::vector<CardValue> cards(const std::string& text) {
    std::vector<CardValue> out;
    std::istringstream in(text);
    std::string word;
    while (in >> word) {
        CardValue c = 0;
        EXPECT_TRUE(peer::cardFromText(word, c)) << word;
        out.push_back(c);
    }
    return out;
}

// "S" "H" "C" "D" a trump suit, "-" none.
int suitOf(char s) {
    // Any letter other than the four suits, including "-", falls to 0, which the cases use to mean
    // a hand with no trump suit.
    switch (s) {
        case 'S':
            return peer::kSpades;
        case 'H':
            return peer::kHearts;
        case 'C':
            return peer::kClubs;
        case 'D':
            return peer::kDiamonds;
        default:
            return 0;
    }
}

// Puts the rank first and the suit second, so trumpOf(10, 'H') is a trump rank of 10 with hearts
// as the trump suit.
rules::Trump trumpOf(int rank, char suit) {
    return {rank, suitOf(suit)};
}

// The parts as "pairs:cards" in the order found, e.g. "2:H5,H5,H6,H6 0:HA".
std::string partsText(const std::vector<peer::Component>& parts) {
    // Puts a space only between parts, never at the start, so a play that components rejects comes
    // out as "" and can be matched as an empty string.
    std::string out;
    for (const auto& p : parts) {
        if (!out.empty())
            out += ' ';
        out += std::to_string(p.pairs) + ":" + peer::cardsText(p.cards);
    }
    return out;
}

// ---------------------------------------------------------------------------------------------

struct PartsCase {
    // The trump rank and suit letter as trumpOf takes them, the play as card words for cards(),
    // and the expected grouping in partsText's form.
    int rank;
    char suit;
    const char* play;
    const char* parts;
};

// Lets gtest show a failing case by its play rather than as raw struct bytes.
void PrintTo(const PartsCase& c, std::ostream* os) {
    *os << c.play;
}

class Parts : public ::testing::TestWithParam<PartsCase> {};

TEST_P(Parts, AsTheClientGroupsThem) {
    const PartsCase& c = GetParam();
    // Checks both the grouping and the order of the parts, since partsText keeps the order
    // components returns.
    EXPECT_EQ(partsText(peer::components(trumpOf(c.rank, c.suit), cards(c.play))), c.parts);
}

// In "2:H5,H5,H6,H6 0:HA" the count before the colon is the number of pairs, so a two-pair tractor
// shows 2 and a single shows 0. In "H3 H5 H5 HK HK" the two pairs are not consecutive, so they
// stay as two 1-pair parts and do not form a tractor.
INSTANTIATE_TEST_SUITE_P(
    Judge, Parts,
    ::testing::Values(PartsCase{2, 'S', "HA", "0:HA"}, PartsCase{2, 'S', "H9 H9", "1:H9,H9"},
                      PartsCase{2, 'S', "H5 H5 H6 H6 HA", "2:H5,H5,H6,H6 0:HA"},
                      PartsCase{2, 'S', "H3 H5 H5 HK HK", "0:H3 1:H5,H5 1:HK,HK"},
                      // The trump rank is no part of its suit: around a rank of 7, sixes and eights
                      // are consecutive.
                      PartsCase{7, 'S', "H6 H6 H8 H8", "2:H6,H6,H8,H8"},
                      // Among the trumps the trump suit's ace, the other suits' rank and the trump
                      // suit's rank follow each other.
                      PartsCase{2, 'S', "SA SA H2 H2 S2 S2", "3:SA,SA,H2,H2,S2,S2"},
                      PartsCase{2, 'S', "S2 S2 LJ LJ BJ BJ", "3:S2,S2,LJ,LJ,BJ,BJ"},
                      // Without a trump suit only the two joker pairs make a trump tractor.
                      PartsCase{2, '-', "H2 H2 LJ LJ", "1:H2,H2 1:LJ,LJ"},
                      PartsCase{2, '-', "LJ LJ BJ BJ", "2:LJ,LJ,BJ,BJ"},
                      // Cards of two classes are no play of one class.
                      PartsCase{2, 'S', "H9 C9", ""}));

// ---------------------------------------------------------------------------------------------

struct WinnerCase {
    // Becomes the test's name through the generator at the end of the instantiation, so each name
    // must be unique and may hold only letters, digits and underscores.
    const char* name;
    int rank;
    char suit;
    // The plays in order, the lead first: "seat:cards | seat:cards ...".
    const char* plays;
    // A seat number from the plays (1, 2, 4 or 8), not an index into them.
    int winner;
};

// Splits on '|' and then at each part's first colon. stoi skips the space before the seat, and
// cards() ignores spaces around the card words. Every part needs a colon and a number before it.
std::vector<peer::PlayOnTable> playsOf(const std::string& text) {
    std::vector<peer::PlayOnTable> out;
    std::istringstream in(text);
    std::string part;
    while (std::getline(in, part, '|')) {
        const auto colon = part.find(':');
        peer::PlayOnTable p;
        p.seat = std::stoi(part.substr(0, colon));
        p.cards = cards(part.substr(colon + 1));
        out.push_back(p);
    }
    return out;
}

void PrintTo(const WinnerCase& c, std::ostream* os) {
    *os << c.plays;
}

class TrickWinners : public ::testing::TestWithParam<WinnerCase> {};

TEST_P(TrickWinners, AreJudged) {
    const WinnerCase& c = GetParam();
    // trickWinner takes the plays in table order, so the first one is the lead that the others
    // follow.
    EXPECT_EQ(peer::trickWinner(trumpOf(c.rank, c.suit), playsOf(c.plays)), c.winner);
}

// Take "ATrumpBeatsTheSuit": seat 1 leads HA, and with spades as trump seat 8's S3 beats it and
// seat 8 wins. In "APairIsNotBeatenBySingles", seat 8's HA HK fail to make a pair, so seat 1's H9
// pair keeps the trick. Where equal cards meet, as in "EqualJokersTheFirstWins", the earlier
// player keeps the trick.
INSTANTIATE_TEST_SUITE_P(
    Judge, TrickWinners,
    ::testing::Values(
        WinnerCase{"HigherOfTheSuit", 2, 'S', "1:H9 | 8:HK | 4:H3 | 2:HA", 2},
        WinnerCase{"OtherSuitsDoNotWin", 2, 'S', "1:H9 | 8:CA | 4:DA | 2:H3", 1},
        WinnerCase{"ATrumpBeatsTheSuit", 2, 'S', "1:HA | 8:S3 | 4:HK | 2:H5", 8},
        WinnerCase{"AHigherTrumpBeatsATrump", 2, 'S', "1:HA | 8:S3 | 4:S4 | 2:H5", 4},
        WinnerCase{"OffSuitRankBeatsTheTrumpAce", 2, 'S', "1:SA | 8:H2 | 4:S3 | 2:SK", 8},
        WinnerCase{"OffSuitRanksAreEqualTheFirstWins", 2, 'S', "1:H2 | 8:C2 | 4:D2 | 2:S3", 1},
        WinnerCase{"TrumpSuitRankBeatsOffSuitRank", 2, 'S', "1:H2 | 8:S2 | 4:C2 | 2:SA", 8},
        WinnerCase{"JokersOverTheRank", 2, 'S', "1:S2 | 8:LJ | 4:BJ | 2:S3", 4},
        WinnerCase{"EqualJokersTheFirstWins", 2, 'S', "1:S5 | 8:BJ | 4:BJ | 2:LJ", 8},
        WinnerCase{"RankOfTheTrumpSuitIsATrumpOnAPlainLead", 10, 'H', "1:SA | 8:H10 | 4:SK | 2:S3",
                   8},
        WinnerCase{"RankOfAnotherSuitIsATrumpToo", 10, 'H', "1:SA | 8:H9 | 4:C10 | 2:S3", 4},
        WinnerCase{"NoTrumpSuitTheRankIsATrump", 2, '-', "1:SA | 8:H2 | 4:SK | 2:S3", 8},
        WinnerCase{"NoTrumpSuitOtherSuitsAreDiscards", 2, '-', "1:SA | 8:HA | 4:SK | 2:CA", 1},
        WinnerCase{"NoTrumpSuitRanksAreEqual", 2, '-', "1:C2 | 8:H2 | 4:D2 | 2:S3", 1},
        WinnerCase{"AHigherPairWins", 2, 'S', "1:H9 H9 | 8:HJ HJ | 4:H3 H3 | 2:HA HK", 8},
        WinnerCase{"APairIsNotBeatenBySingles", 2, 'S', "1:H9 H9 | 8:HA HK | 4:H3 H4 | 2:HQ HJ", 1},
        WinnerCase{"ATrumpPairBeatsAPair", 2, 'S', "1:H9 H9 | 8:S3 S3 | 4:HA HA | 2:S4 S5", 8},
        WinnerCase{"TwoTrumpSinglesDoNotBeatAPair", 2, 'S', "1:H9 H9 | 8:S3 S4 | 4:H3 H4 | 2:BJ LJ",
                   1},
        WinnerCase{"AMixedFollowNeverWins", 2, 'S', "1:H9 H9 | 8:SA HA | 4:H3 H4 | 2:D3 D4", 1},
        WinnerCase{"AHigherTractorWins", 2, 'S',
                   "1:H5 H5 H6 H6 | 8:H8 H8 H9 H9 | 4:HK HK HA HA | 2:H3 H4 H7 H10", 4},
        WinnerCase{"TwoPairsAreNoTractor", 2, 'S',
                   "1:H5 H5 H6 H6 | 8:HA HA HJ HJ | 4:H3 H4 H7 H8 | 2:D3 D4 D5 D6", 1},
        WinnerCase{"ATractorAcrossTheRank", 7, 'S',
                   "1:H3 H3 H4 H4 | 8:H6 H6 H8 H8 | 4:H9 H10 HJ HQ | 2:D3 D4 D5 D6", 8},
        WinnerCase{"ATrumpTractorThroughTheRank", 2, 'S',
                   "1:S5 S5 S6 S6 | 8:SA SA H2 H2 | 4:S3 S3 S4 S4 | 2:S8 S9 S10 SJ", 8},
        WinnerCase{"ATrumpTractorBeatsAPlainTractor", 2, 'S',
                   "1:HK HK HA HA | 8:S3 S3 S4 S4 | 4:H3 H3 H4 H4 | 2:S5 S5 S7 S7", 8},
        WinnerCase{"TrumpsOnAThrowOfSinglesTheHighestWins", 2, 'S',
                   "1:HA HK | 8:S3 S4 | 4:S9 S5 | 2:H3 H4", 4},
        WinnerCase{"TrumpsWithoutTheThrowsPairDoNotWin", 2, 'S',
                   "1:HA HA HK | 8:S3 S4 S5 | 4:H9 H8 H7 | 2:C3 C4 C5", 1},
        WinnerCase{"TrumpsWithTheThrowsPairWin", 2, 'S',
                   "1:HA HA HK | 8:S3 S4 S5 | 4:S3 S3 S4 | 2:H9 H8 H7", 4},
        WinnerCase{"TheThrowsPairDecidesBetweenTrumps", 2, 'S',
                   "1:HA HA HK | 8:S6 S6 BJ | 4:S9 S9 S3 | 2:H9 H8 H7", 4},
        WinnerCase{"TrumpsWithoutTheThrowsTractorDoNotWin", 2, 'S',
                   "1:HQ HQ HK HK HA | 8:S3 S3 S5 S5 S9 | 4:H3 H4 H5 H6 H7 | 2:C3 C4 C5 C6 C7", 1},
        WinnerCase{"TrumpsWithTheThrowsTractorWin", 2, 'S',
                   "1:HQ HQ HK HK HA | 8:S3 S3 S4 S4 S9 | 4:H3 H4 H5 H6 H7 | 2:C3 C4 C5 C6 C7", 8}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------

struct ThrowCase {
    // The name of the test, as in WinnerCase.
    const char* name;
    int rank;
    char suit;
    // The thrown cards are also seat 1's whole hand, so they are the only cards that seat holds
    // here.
    const char* thrown;  // by seat 1
    // The other seats' cards: seat 2, seat 4, seat 8.
    const char* hand2;
    const char* hand4;
    const char* hand8;
    // Whether another hand beats some part of the throw.
    bool fails;
    // The cards seat 1 must play instead, in cardsText's comma form, or "" when the throw stands.
    const char* forced;
    // The seat recorded as beating the throw, or 0 when nobody does.
    int beatenBy;
};

void PrintTo(const ThrowCase& c, std::ostream* os) {
    *os << c.thrown;
}

class FailedThrows : public ::testing::TestWithParam<ThrowCase> {};

TEST_P(FailedThrows, AreJudgedAgainstTheOtherHands) {
    const ThrowCase& c = GetParam();
    // The hands are indexed 0 to 3 for seats 1, 2, 4 and 8, in that order.
    std::array<std::vector<CardValue>, 4> hands;
    hands[0] = cards(c.thrown);
    hands[1] = cards(c.hand2);
    hands[2] = cards(c.hand4);
    hands[3] = cards(c.hand8);
    // The last argument is the throwing seat, so judgeThrow can tell which of the four hands is
    // the thrower's own.
    const peer::ThrowJudgement j =
        peer::judgeThrow(trumpOf(c.rank, c.suit), cards(c.thrown), hands, 1);
    EXPECT_EQ(j.fails, c.fails);
    EXPECT_EQ(peer::cardsText(j.forced), c.forced);
    EXPECT_EQ(j.beatenBy, c.beatenBy);
}

// Take "AHigherSingleBeatsTheSmaller": seat 4's HK cannot beat HA but beats HQ, so HQ is forced
// and beatenBy is 4. In "TheSmallestBeatenPartIsForced", HJ HJ beats the H9 pair and H5 beats H3,
// and the smaller part H3 is forced with seat 2 recorded. Trumps and equal cards, by contrast,
// leave a throw standing.
INSTANTIATE_TEST_SUITE_P(
    Judge, FailedThrows,
    ::testing::Values(
        ThrowCase{"TopSinglesStand", 2, 'S', "HA HK", "HQ H3", "H5", "H9", false, "", 0},
        ThrowCase{"AHigherSingleBeatsTheSmaller", 2, 'S', "HA HQ", "H3", "HK", "H9", true, "HQ", 4},
        ThrowCase{"TrumpsDoNotBeatAThrow", 2, 'S', "HA HQ", "S3 BJ", "S2 LJ", "H3", false, "", 0},
        ThrowCase{"AnEqualCardDoesNotBeat", 2, 'S', "HA HA HQ", "HQ", "HJ H3", "H9", false, "", 0},
        ThrowCase{"AHigherPairBeatsThePair", 2, 'S', "H9 H9 HA", "HJ HJ", "H3", "HQ", true, "H9,H9",
                  2},
        ThrowCase{"SinglesDoNotBeatAPair", 2, 'S', "H9 H9 HA", "HJ HQ", "HK", "H10", false, "", 0},
        ThrowCase{"TheSmallestBeatenPartIsForced", 2, 'S', "H9 H9 H3", "HJ HJ", "H5", "", true,
                  "H3", 2},
        ThrowCase{"TheWeakerOfTwoBeatenSingles", 2, 'S', "HQ H4 H9", "HK", "H5", "H10", true, "H4",
                  2},
        ThrowCase{"AHigherTractorBeatsTheTractor", 2, 'S', "H5 H5 H6 H6 HA", "H3", "H8 H8 H9 H9",
                  "HK", true, "H5,H5,H6,H6", 4},
        ThrowCase{"PairsDoNotBeatATractor", 2, 'S', "H5 H5 H6 H6 HA", "H8 H8 HJ HJ", "HA", "H3",
                  false, "", 0},
        ThrowCase{"ALongerTractorBeatsAShorterOne", 2, 'S', "H5 H5 H6 H6 HA", "",
                  "H8 H8 H9 H9 H10 H10", "", true, "H5,H5,H6,H6", 4},
        ThrowCase{"TheRankCardsAreNotOfTheirSuit", 10, 'S', "HA HJ", "H10 H10", "HQ", "", true,
                  "HJ", 4},
        ThrowCase{"ATrumpThrowBeatenByTheTrumpRank", 2, 'S', "BJ SA", "S2", "H3", "C4", true, "SA",
                  2},
        ThrowCase{"ATrumpThrowStandsOverTheOffSuitRank", 2, 'S', "BJ H2", "C2 SA", "H3", "D2",
                  false, "", 0}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------

struct ScoreCase {
    // The points won on the table, the kitty's points and the kitty multiplier. The expected total
    // is table plus kitty times multiplier, so 70 + 30 × 8 gives 310, and a multiplier of 0 drops
    // the kitty.
    int table, kitty, multiplier;
    int total;
    bool bankersWin;
    int levels;
};

void PrintTo(const ScoreCase& c, std::ostream* os) {
    *os << c.table << "+" << c.kitty << "x" << c.multiplier;
}

class HandScores : public ::testing::TestWithParam<ScoreCase> {};

TEST_P(HandScores, GiveTheLevels) {
    const ScoreCase& c = GetParam();
    // The result carries the total, which side won, and the levels that side gains.
    const peer::HandScore s = peer::scoreHand(c.table, c.kitty, c.multiplier);
    EXPECT_EQ(s.total, c.total);
    EXPECT_EQ(s.bankersWin, c.bankersWin);
    EXPECT_EQ(s.levels, c.levels);
}

// The cases put the line at 80. Below it the bankers win 3 levels at 0, 2 from 5 to 35 and 1 from
// 40 to 75. From 80 the other side wins 0 levels up to 115, then one more for each further 40, so
// 120 gives 1, 160 gives 2, and 310 gives 5 because (310 − 80) / 40 rounds down to 5.
INSTANTIATE_TEST_SUITE_P(
    Judge, HandScores,
    ::testing::Values(ScoreCase{0, 0, 0, 0, true, 3},     //
                      ScoreCase{0, 25, 0, 0, true, 3},    // kept kitty
                      ScoreCase{5, 0, 0, 5, true, 2},     //
                      ScoreCase{35, 0, 0, 35, true, 2},   //
                      ScoreCase{40, 0, 0, 40, true, 1},   //
                      ScoreCase{75, 0, 0, 75, true, 1},   //
                      ScoreCase{80, 0, 0, 80, false, 0},  //
                      ScoreCase{115, 0, 0, 115, false, 0}, ScoreCase{120, 0, 0, 120, false, 1},
                      ScoreCase{155, 0, 0, 155, false, 1}, ScoreCase{160, 0, 0, 160, false, 2},
                      ScoreCase{200, 0, 0, 200, false, 3},
                      ScoreCase{60, 10, 2, 80, false, 0},  // doubled
                      ScoreCase{40, 10, 4, 80, false, 0},  // a pair led
                      ScoreCase{70, 30, 8, 310, false, 5}, ScoreCase{70, 20, 0, 70, true, 1}));

// The last trick's lead as card words, and the multiplier expected from it.
struct MultiplierCase {
    const char* lead;
    int multiplier;
};

void PrintTo(const MultiplierCase& c, std::ostream* os) {
    *os << c.lead;
}

class KittyMultipliers : public ::testing::TestWithParam<MultiplierCase> {};

// The kitty counts twice the cards of the last trick's lead's largest part.
TEST_P(KittyMultipliers, FollowTheLastLead) {
    const MultiplierCase& c = GetParam();
    // Keeps the card count of the lead's largest part, so a throw counts by its biggest piece: "H9
    // H9 HA" has a pair and a single, so largest is 2.
    int largest = 0;
    for (const auto& p : peer::components(trumpOf(2, 'S'), cards(c.lead)))
        largest = std::max(largest, p.size());
    // Per the cases the multiplier is twice that count: 1 → 2, 2 → 4, 4 → 8, 6 → 12.
    EXPECT_EQ(peer::kittyMultiplier(largest), c.multiplier);
}

INSTANTIATE_TEST_SUITE_P(Judge, KittyMultipliers,
                         ::testing::Values(MultiplierCase{"HA", 2}, MultiplierCase{"H9 H9", 4},
                                           MultiplierCase{"H5 H5 H6 H6", 8},
                                           MultiplierCase{"H5 H5 H6 H6 H7 H7", 12},
                                           MultiplierCase{"HA HK", 2},
                                           MultiplierCase{"H9 H9 HA", 4}));

// The banker's seat, whether the bankers won, and the seat expected to hold the bank next hand.
struct BankerCase {
    int banker;
    bool bankersWin;
    int next;
};

void PrintTo(const BankerCase& c, std::ostream* os) {
    *os << c.banker << (c.bankersWin ? " keeps" : " loses");
}

class NextBankers : public ::testing::TestWithParam<BankerCase> {};

TEST_P(NextBankers, KeepOrPassTheBank) {
    const BankerCase& c = GetParam();
    // A win keeps the same seat. A loss moves the bank one step round 1 → 8 → 4 → 2 → 1.
    EXPECT_EQ(peer::nextBanker(c.banker, c.bankersWin), c.next);
}

INSTANTIATE_TEST_SUITE_P(Judge, NextBankers,
                         ::testing::Values(BankerCase{1, true, 1}, BankerCase{4, true, 4},
                                           BankerCase{1, false, 8}, BankerCase{8, false, 4},
                                           BankerCase{4, false, 2}, BankerCase{2, false, 1}));

// Both sides' levels before, the side that rises and by how much, the levels after, and whether
// the game is won.
struct LevelCase {
    int side0, side1;
    int side;
    int by;
    int after0, after1;
    bool gameWon;
};

void PrintTo(const LevelCase& c, std::ostream* os) {
    *os << c.side0 << "," << c.side1 << " side " << c.side << " +" << c.by;
}

class LevelChanges : public ::testing::TestWithParam<LevelCase> {};

TEST_P(LevelChanges, UpToTheAceAndAgain) {
    const LevelCase& c = GetParam();
    // Only the levels' side array is set here, so raiseLevel is driven just by the two starting
    // levels.
    peer::Levels l;
    l.side = {c.side0, c.side1};
    // raiseLevel changes l in place and reports whether the game was won, so both the return value
    // and l are checked.
    EXPECT_EQ(peer::raiseLevel(l, c.side, c.by), c.gameWon);
    EXPECT_EQ(l.side[0], c.after0);
    EXPECT_EQ(l.side[1], c.after1);
}

// A rise of 0 leaves the levels as they were, and reaching 14 exactly, as 12 + 2 does, does not
// win. A rise from 14, or past it as 9 + 8 = 17 does, wins the game and resets both sides to 2.
INSTANTIATE_TEST_SUITE_P(
    Judge, LevelChanges,
    ::testing::Values(LevelCase{2, 2, 0, 1, 3, 2, false}, LevelCase{2, 2, 1, 3, 2, 5, false},
                      LevelCase{7, 9, 1, 0, 7, 9, false}, LevelCase{13, 5, 0, 1, 14, 5, false},
                      LevelCase{12, 5, 0, 2, 14, 5, false}, LevelCase{14, 5, 0, 1, 2, 2, true},
                      LevelCase{12, 9, 1, 8, 2, 2, true}));

// Seats 1 and 4 are side 0 and seats 2 and 8 are side 1, so the loss order 1 → 8 → 4 → 2 passes
// the bank to the other side at every step.
TEST(Judge, SidesOfTheSeats) {
    EXPECT_EQ(peer::sideOf(1), 0);
    EXPECT_EQ(peer::sideOf(4), 0);
    EXPECT_EQ(peer::sideOf(2), 1);
    EXPECT_EQ(peer::sideOf(8), 1);
}

}  // namespace
