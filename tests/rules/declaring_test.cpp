// Declaring the trump suit: the buttons a hand allows in each declaring state, the command-10
// frames, the declared cards' pictures, the face texts and the relative seats.
#include "rules/declaring.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "rules/rule_rows.h"

namespace {

using cardtest::hand;
using Offers = std::array<int, 6>;

// States A to D: nobody declared; the own seat holds the declaration; another seat holds one
// card; another seat holds a pair.
rules::Declaring nobody(int rank) {
    return {rank, 0, 0, 0};
}
rules::Declaring own(int rank, int suit, int cards) {
    return {rank, suit, 0, cards};
}
rules::Declaring other(int rank, int suit, int cards, int seat = 1) {
    return {rank, suit, seat, cards};
}

TEST(DeclareOffers, ByStateAndHand) {
    struct Row {
        const char* name;
        rules::Declaring state;
        const char* cards;
        Offers offers;  // spades, hearts, clubs, diamonds, no trump, pass
    } rows[] = {
        // A: a single trump-rank card offers its suit, a second one the pair.
        {"A one seven of hearts", nobody(7), "S3 H7 DK", {0, 1, 0, 0, 0, 0}},
        {"A both sevens of hearts", nobody(7), "H7 S3 H7", {0, 2, 0, 0, 0, 0}},
        {"A sevens of two suits", nobody(7), "H7 D7 D7", {0, 1, 0, 2, 0, 0}},
        {"A two big jokers", nobody(7), "BJ S3 BJ", {0, 0, 0, 0, 2, 0}},
        {"A two small jokers", nobody(7), "LJ LJ", {0, 0, 0, 0, 2, 0}},
        {"A one joker of each", nobody(7), "LJ BJ", {0, 0, 0, 0, 0, 0}},
        {"A no trump-rank card", nobody(7), "S3 HA C8 DK", {0, 0, 0, 0, 0, 0}},
        {"A rank two", nobody(2), "S2 C2", {1, 0, 1, 0, 0, 0}},
        // B: the own one-card declaration may only be reinforced with its pair.
        {"B own hearts reinforced", own(7, 4, 1), "H7 S7 S7 LJ LJ H7", {0, 2, 0, 0, 0, 0}},
        {"B own hearts, one seven", own(7, 4, 1), "H7 S7 S7", {0, 0, 0, 0, 0, 0}},
        {"B own pair in force", own(7, 4, 2), "H7 H7", {0, 0, 0, 0, 0, 0}},
        // C: another seat's single card is overturned by any pair.
        {"C clubs pair overturns clubs", other(7, 2, 1), "C7 C7", {0, 0, 2, 0, 0, 0}},
        {"C one card offers nothing", other(7, 2, 1), "S7 H7 D7", {0, 0, 0, 0, 0, 0}},
        {"C diamonds pair", other(7, 8, 1), "D7 D7", {0, 0, 0, 2, 0, 0}},
        {"C small jokers", other(7, 2, 1), "LJ LJ", {0, 0, 0, 0, 2, 0}},
        // D: another seat's pair is overturned only by a higher suit's pair or jokers.
        {"D spades over hearts", other(7, 4, 2), "S7 S7 D7 D7", {2, 0, 0, 0, 0, 0}},
        {"D hearts does not overturn hearts", other(7, 4, 2), "H7 H7", {0, 0, 0, 0, 0, 0}},
        {"D small jokers over hearts", other(7, 4, 2), "LJ LJ", {0, 0, 0, 0, 2, 0}},
        {"D big jokers over small", other(7, 9, 2), "BJ BJ S7 S7", {0, 0, 0, 0, 2, 0}},
        {"D nothing over big jokers", other(7, 10, 2), "BJ BJ LJ LJ S7 S7", {0, 0, 0, 0, 0, 0}},
        // Any other count of declared cards offers nothing.
        {"declared count 9", other(7, 4, 9), "S7 S7 BJ BJ", {0, 0, 0, 0, 0, 0}},
    };
    for (const Row& r : rows)
        EXPECT_EQ(rules::declareOffers(r.state, hand(r.cards)), r.offers) << r.name;
}

TEST(DeclareOffers, OnlyTheFirstCardsCount) {
    auto cards = hand("S3 H7 D4 H7");
    auto first = std::span<const rules::CardValue>(cards).first(2);
    EXPECT_EQ(rules::declareOffers(nobody(7), first), (Offers{0, 1, 0, 0, 0, 0}));
    EXPECT_EQ(rules::declareOffers(nobody(7), cards), (Offers{0, 2, 0, 0, 0, 0}));
}

// Bytes of a frame other than 0, by position.
std::map<int, int> nonZero(const rules::Frame& f) {
    std::map<int, int> out;
    for (std::size_t i = 0; i < f.size(); ++i)
        if (f[i] != 0)
            out[static_cast<int>(i)] = f[i];
    return out;
}

TEST(DeclareFrame, EveryKind) {
    using K = rules::DeclareKind;
    rules::DeclareInput in;
    in.ownSeat = 2;
    in.button = 1;  // hearts
    in.g_ZhuPaiMian = 7;
    in.g_zhuhuase = 8;
    in.g_DeclareSeat = 4;
    in.g_BankerSeat = 8;
    in.g_HandCount = 3;
    in.jokerPair = 2;
    struct Row {
        const char* name;
        K kind;
        int used;
        std::map<int, int> bytes;
    } rows[] = {
        {"one card",
         K::OneCard,
         0,
         {{3, 10}, {6, 2}, {8, 1}, {9, 7}, {10, 1}, {12, 4}, {13, 8}, {14, 2}}},
        {"pair, counter",
         K::PairCounter,
         0,
         {{3, 10}, {6, 2}, {8, 2}, {9, 7}, {10, 2}, {12, 4}, {13, 8}, {14, 2}}},
        {"pair, first card",
         K::PairOther,
         0,
         {{3, 10}, {6, 2}, {8, 1}, {9, 7}, {10, 1}, {12, 4}, {13, 8}, {14, 2}}},
        {"pair, second card",
         K::PairOther,
         1,
         {{3, 10}, {6, 2}, {8, 2}, {9, 7}, {10, 1}, {12, 4}, {13, 8}, {14, 2}}},
        {"no trump",
         K::NoTrump,
         0,
         {{3, 10}, {6, 2}, {8, 2}, {9, 16}, {10, 2}, {12, 10}, {13, 8}, {14, 2}}},
        {"pass", K::Pass, 0, {{3, 10}, {6, 2}, {11, 4}, {13, 8}, {14, 4}}},
    };
    for (const Row& r : rows) {
        in.jiaoZhuUsed = r.used;
        EXPECT_EQ(nonZero(rules::declareFrame(r.kind, in)), r.bytes) << r.name;
    }
}

TEST(DeclareFrame, TheBankersByte) {
    using K = rules::DeclareKind;
    rules::DeclareInput in;
    in.ownSeat = 2;
    in.g_ZhuPaiMian = 5;
    // No banker known: every declaration names the own seat, the pass the 0 it has.
    for (K k : {K::OneCard, K::PairCounter, K::PairOther, K::NoTrump})
        EXPECT_EQ(rules::declareFrame(k, in)[13], 2);
    EXPECT_EQ(rules::declareFrame(K::Pass, in)[13], 0);
    // A banker in the first hand since joining: pairs and no trump still name the own seat.
    in.g_BankerSeat = 4;
    in.g_HandCount = 1;
    EXPECT_EQ(rules::declareFrame(K::OneCard, in)[13], 4);
    for (K k : {K::PairCounter, K::PairOther, K::NoTrump})
        EXPECT_EQ(rules::declareFrame(k, in)[13], 2);
    EXPECT_EQ(rules::declareFrame(K::Pass, in)[13], 4);
}

TEST(DeclareFrame, NoTrumpSuitAndPassDeclarer) {
    using K = rules::DeclareKind;
    rules::DeclareInput in;
    in.ownSeat = 1;
    const int suits[][2] = {{0, 0}, {1, 9}, {2, 10}};
    for (auto [pair, suit] : suits) {
        in.jokerPair = pair;
        EXPECT_EQ(rules::declareFrame(K::NoTrump, in)[12], suit) << pair;
    }
    // Byte 11 of the pass names the declarer once a suit is declared.
    in.g_DeclareSeat = 8;
    in.g_zhuhuase = 0;
    EXPECT_EQ(rules::declareFrame(K::Pass, in)[11], 0);
    in.g_zhuhuase = 10;
    EXPECT_EQ(rules::declareFrame(K::Pass, in)[11], 8);
}

TEST(DeclaredCards, PictureCodes) {
    struct Row {
        int suit, face;
        std::optional<int> code;
    } rows[] = {
        {8, 2, 63},           {4, 10, 42},
        {2, 2, 31},           {9, 5, 16},
        {10, 14, 17},         {1, 14, 14},
        {8, 14, 62},          {11, 5, std::nullopt},
        {4, 1, std::nullopt}, {8, 200, std::nullopt},
    };
    for (const Row& r : rows)
        EXPECT_EQ(rules::declaredCardCode(r.suit, r.face), r.code) << r.suit << " " << r.face;
}

TEST(FaceText, LevelsAndRanks) {
    const std::pair<int, const char*> rows[] = {{2, "2"},  {10, "10"}, {11, "J"},
                                                {12, "Q"}, {13, "K"},  {14, "A"}};
    for (auto [face, text] : rows) EXPECT_EQ(rules::faceText(face), text) << face;
}

TEST(RelativeSeat, FromTheOwnSeat) {
    struct Row {
        int seatByte, own, relative;
    } rows[] = {{1, 1, 0}, {2, 1, 1},    {4, 1, 2},  {8, 1, 3}, {1, 4, 2},
                {8, 4, 1}, {0x14, 4, 0}, {10, 1, 3}, {0, 1, 0}};
    for (const Row& r : rows)
        EXPECT_EQ(rules::relativeSeat(r.seatByte, r.own), r.relative) << r.seatByte << " " << r.own;
}

}  // namespace
