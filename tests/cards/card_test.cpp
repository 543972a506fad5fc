// Card pictures and the small operations on the hands.
#include <gtest/gtest.h>

#include "card_table.h"

namespace {

using cardtest::CardTable;

// At scale 1 the code is the resource number. At 0.78125 the rows pin the small picture the core
// must pick from 301..354, and code 18 keeps resource 18.
TEST(ShowCardPicture, ShowsTheCardsPictureAtEachScale) {
    CardTable full;
    cards::ShowCardPicture(full.client, 0, 3, 63);
    EXPECT_EQ(full.image(3).pictureNumber(), 63);
    cards::ShowCardPicture(full.client, 2, 5, 16);
    EXPECT_EQ(full.client.MainForm().cardImage2[5].pictureNumber(), 16);

    CardTable small(0.78125);
    struct Row {
        int code, resource;
    } rows[] = {{3, 303},  {14, 301}, {15, 302}, {61, 352},
                {63, 341}, {16, 353}, {17, 354}, {18, 18}};
    for (auto r : rows) {
        cards::ShowCardPicture(small.client, 0, 0, r.code);
        EXPECT_EQ(small.image(0).pictureNumber(), r.resource) << r.code;
    }
}

TEST(ShowCardPicture, InvalidCodesMinimiseAndRestoreTheLobbyWindow) {
    // Each code gets a fresh table, so a count of exactly 1 means one lobby restore per invalid
    // code, with image 0 left without a picture (-1).
    for (int code : {0, 1, 2, 32, 33, 34, 48, 49, 50, 64, 80, 127, 128, -1}) {
        CardTable t;
        cards::ShowCardPicture(t.client, 0, 0, code);
        EXPECT_EQ(t.client.MainForm().windowState, ui::WindowState::Minimized) << code;
        EXPECT_EQ(t.restoreHallCalls, 1) << code;
        EXPECT_EQ(t.image(0).pictureNumber(), -1) << code;
    }
    // Codes 16 to 18 are valid here and show their own resource at scale 1.
    for (int code : {16, 17, 18}) {
        CardTable t;
        cards::ShowCardPicture(t.client, 0, 0, code);
        EXPECT_EQ(t.restoreHallCalls, 0);
        EXPECT_EQ(t.image(0).pictureNumber(), code);
    }
}

TEST(ShowCardPicture, OtherSeatsAndMissingImagesAreIgnored) {
    CardTable t;
    // Seat 4 and image 40 must not reach the invalid-code path that restores the lobby.
    cards::ShowCardPicture(t.client, 4, 0, 20);
    cards::ShowCardPicture(t.client, 0, 40, 20);
    EXPECT_EQ(t.restoreHallCalls, 0);
}

TEST(CheckJokerPair, CountsExactlyTwo) {
    struct Row {
        const char* hand;
        int n, result;
    } rows[] = {{"BJ BJ LJ LJ H3", 5, 2},
                {"BJ LJ LJ H3", 4, 1},
                {"LJ H3", 1, 0},
                {"LJ LJ H3", 1, 0},
                {"H3 H4 LJ LJ", 2, 0}};
    // Only the first n cards count: "LJ LJ H3" with n 1 sees a single joker and gives 0, and "H3
    // H4 LJ LJ" with n 2 sees none.
    for (auto r : rows) {
        CardTable t;
        t.deal(r.hand);
        EXPECT_EQ(cards::CheckJokerPair(t.client, r.n), r.result) << r.hand;
    }
}

TEST(IsCardInHand, OnlyImagesOfHeldSlots) {
    CardTable t;
    // Before any deal no image index counts as held; after two cards are dealt, only images 0 and
    // 1 do.
    for (int i = 0; i <= 32; ++i) EXPECT_FALSE(cards::IsCardInHand(t.client, i));
    t.deal("H3 H4");
    EXPECT_TRUE(cards::IsCardInHand(t.client, 1));
    EXPECT_FALSE(cards::IsCardInHand(t.client, 2));
}

TEST(ClearCards, EmptiesTheHandsAndKeepsTheKittySlotsBinding) {
    CardTable t;
    int jade = 0;
    t.st().hooks.HideJadeTask = [&] { ++jade; };
    t.deal(
        "S3 S4 S5 S6 S7 S8 S9 ST LJ SQ SK SA H3 H4 H6 H7 H8 H9 HT HJ HQ HK HA C3 C4 C6 C7 C8 C9 CT "
        "CJ CQ CK");
    t.client.table.g_bPlaying = true;
    t.st().g_DealCount = 25;
    // 33 cards are dealt with g_DealCount 25. Afterwards slot 24 loses its image binding while
    // slot 25 keeps index 25, and the deal count survives until ClearAllCards zeroes it.
    cards::ClearCards(t.client);
    EXPECT_EQ(t.st().custom[0].sum, 0);
    EXPECT_EQ(t.st().custom[0].card[24].ind, -1);
    EXPECT_EQ(t.st().custom[0].card[25].ind, 25);
    EXPECT_TRUE(t.st().g_bDealAbort);
    EXPECT_FALSE(t.client.table.g_bPlaying);
    EXPECT_EQ(t.st().g_DealCount, 25);
    // Each clear runs HideJadeTask once, so ClearAllCards brings the count to 2.
    EXPECT_EQ(jade, 1);
    cards::ClearAllCards(t.client);
    EXPECT_EQ(t.st().g_DealCount, 0);
    EXPECT_EQ(jade, 2);
}

}  // namespace
