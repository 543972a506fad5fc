// Sorting the own hand and laying it out.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "card_table.h"
#include "cards/hand_layout.h"

namespace {

using cardtest::CardTable;

struct SortRow {
    const char* what;
    int rank;
    int trump;
    const char* dealt;
    const char* bySuit;   // after sortbyhs
    const char* byValue;  // after sortbyhs and sortbyval
};

void PrintTo(const SortRow& r, std::ostream* os) {
    *os << r.what;
}

class Sorting : public testing::TestWithParam<SortRow> {};

TEST_P(Sorting, BothSorts) {
    const SortRow& r = GetParam();
    CardTable t;
    t.trump(r.rank, r.trump);
    t.deal(r.dealt);
    int n = t.st().custom[0].sum;
    cards::sortbyhs(t.client, 0, n);
    EXPECT_EQ(t.handText(), r.bySuit);
    cards::sortbyval(t.client, 0, n);
    EXPECT_EQ(t.handText(), r.byValue);
    // Slots keep their images; each image shows the card its slot now holds, hidden.
    for (int i = 0; i < n; ++i) {
        const auto& slot = t.st().custom[0].card[i];
        EXPECT_EQ(slot.ind, i);
        EXPECT_EQ(t.image(i).pictureNumber(), rules::pictureCode(slot.value));
        EXPECT_FALSE(t.image(i).Visible);
        EXPECT_FALSE(t.image(i).Enabled);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, Sorting,
    testing::Values(
        SortRow{"trump_hearts_rank_ten", 10, 4, "D3 HT S4 BJ LJ HA ST CT DT C9 H2 LJ BJ",
                "BJ BJ LJ LJ ST HT CT DT S4 HA H2 C9 D3", "BJ BJ LJ LJ HT ST CT DT HA H2 S4 C9 D3"},
        SortRow{"jokers_big_first", 5, 8, "LJ BJ LJ BJ", "BJ BJ LJ LJ", "BJ BJ LJ LJ"},
        SortRow{"rank_two_without_trump_suit", 2, 0, "D2 C2 H2 S2 S3 HA", "S2 H2 C2 D2 S3 HA",
                "S2 H2 C2 D2 S3 HA"},
        SortRow{"rank_two_no_trump_declared_value_9", 2, 9, "D2 S2 D3", "S2 D2 D3", "S2 D2 D3"},
        SortRow{"trump_diamonds_ace_rank", 14, 1, "DA SA D3 DK C4 HQ D2", "SA DA HQ C4 DK D3 D2",
                "DA SA DK D3 D2 HQ C4"},
        SortRow{"suits_and_faces_down", 5, 0, "C9 CA H3 SK C2 HQ D4 SA", "SA SK HQ H3 CA C9 C2 D4",
                "SA SK HQ H3 CA C9 C2 D4"}),
    [](const auto& info) { return std::string(info.param.what); });

// Values no deal produces, and a count past the hand's 33 slots (the count is taken as 33): the
// sorts only reorder the values of the 33 slots, each slot keeps its image and shows its card when
// it has a picture, and the layout puts the images left to right in slot order.
TEST(Sorting, NeverFailsOnAnyHand) {
    CardTable t;
    t.trump(5, 8);
    // A suit flag of 3, a face of 0, three big jokers; the slots after them hold 0.
    auto& own = t.st().custom[0];
    own.sum = 6;
    cards::CardValue odd[] = {rules::makeCard(7, 3, 0),  rules::makeCard(0, 4, 1),
                              rules::makeCard(16, 0, 2), rules::makeCard(16, 0, 3),
                              rules::makeCard(16, 0, 4), rules::makeCard(9, 4, 5)};
    constexpr int kSlots = 33;
    for (int i = 0; i < kSlots; ++i)
        own.card[i] = {i < 6 ? odd[i] : cards::CardValue{}, static_cast<std::int16_t>(i)};
    const auto slotValues = [&] {
        std::vector<cards::CardValue> v;
        for (int i = 0; i < kSlots; ++i) v.push_back(own.card[i].value);
        return v;
    };
    auto sorted = [](std::vector<cards::CardValue> v) {
        std::sort(v.begin(), v.end());
        return v;
    };
    const auto before = sorted(slotValues());
    for (auto sort : {cards::sortbyhs, cards::sortbyval}) {
        sort(t.client, 0, 40);
        EXPECT_EQ(sorted(slotValues()), before) << "the same cards, reordered";
        for (int i = 0; i < kSlots; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(own.card[i].ind, i);
            // A value without a picture leaves the image as it was.
            const int code = rules::pictureCode(own.card[i].value);
            if (rules::isValidPictureCode(code)) {
                EXPECT_EQ(t.image(i).pictureNumber(), code);
            }
            EXPECT_FALSE(t.image(i).Visible);
        }
    }
    cards::ArrangeOwnCards(t.client, 40);
    for (int i = 1; i < kSlots; ++i) EXPECT_GT(t.slotImage(i).Left, t.slotImage(i - 1).Left) << i;
}

struct LayoutCheck {
    double firstLeft;
    double step;
};

LayoutCheck layout(CardTable& t) {
    cards::ArrangeOwnCards(t.client, t.st().custom[0].sum);
    return {t.slotImage(0).Left, t.slotImage(1).Left - t.slotImage(0).Left};
}

TEST(ArrangeOwnCards, TwentyFiveCardsWithFourGroupsAtFullScale) {
    CardTable t;
    t.trump(5, 8);
    // Trumps, hearts, clubs, diamonds: four boundaries, T = 29, W = round(29 x 19.8) = 574.
    t.deal("BJ S5 SA SK SQ HA HK HQ HJ HT H9 H8 C9 C8 C7 C6 C4 C3 D9 D8 D7 D6 D4 D3 D2");
    auto l = layout(t);
    EXPECT_DOUBLE_EQ(l.firstLeft, (1024 - 574) / 2.0);
    EXPECT_NEAR(l.step, 19.8, 1e-9);
    EXPECT_NEAR(t.slotImage(24).Left, 225 + 24 * 19.8, 1e-9);
}

TEST(ArrangeOwnCards, ThirtyThreeCardsAtTheReducedScale) {
    CardTable t(0.78125);
    t.trump(5, 8);
    t.deal(
        "BJ BJ LJ S5 SA SK SQ ST S9 HA HK HQ HJ HT H9 H8 C9 C8 C7 C6 C4 C3 D9 D8 D7 D6 D4 D3 D2 DA "
        "DK DQ DJ");
    // Four boundaries: T = 37; W = round(37 x 70.3125 x 0.19 x 0.78125) = round(386.17) = 386.
    double w = 90 * 0.78125;
    auto l = layout(t);
    EXPECT_DOUBLE_EQ(l.firstLeft, (800 - 386) / 2.0);
    EXPECT_NEAR(l.step, 0.22 * w, 1e-9);
}

TEST(ArrangeOwnCards, OnlyTrumpsCountTheLastCardTwice) {
    CardTable t;
    t.trump(5, 8);
    t.deal("BJ LJ S5 H5 SA SK");
    // T = 6 + 2; W = round(8 x 19.8) = 158.
    EXPECT_DOUBLE_EQ(layout(t).firstLeft, (1024 - 158) / 2.0);
}

TEST(ArrangeOwnCards, NoTrumpsStartsAtTheFirstEntry) {
    CardTable t;
    t.trump(5, 8);
    t.deal("HA HK C3 D4");
    // Boundaries after HK, C3 and the last card: T = 7, W = round(138.6) = 139.
    EXPECT_DOUBLE_EQ(layout(t).firstLeft, (1024 - 139) / 2.0);
}

TEST(ArrangeOwnCards, AnyNumberOfGroupsInAnyOrder) {
    CardTable t;
    t.trump(5, 8);
    t.deal("HA C3 HK C4 HQ C6 HJ C7 HT C8 H9 C9");
    // Every card closes a group: T = 24, W = round(475.2) = 475.
    auto l = layout(t);
    EXPECT_DOUBLE_EQ(l.firstLeft, (1024 - 475) / 2.0);
    EXPECT_NEAR(t.slotImage(11).Left, l.firstLeft + 11 * 19.8, 1e-9);
}

TEST(ArrangeOwnCards, OneCardAndNone) {
    CardTable t;
    t.deal("H3");
    t.slotImage(0).Left = 7;
    cards::ArrangeOwnCards(t.client, 0);
    EXPECT_EQ(t.slotImage(0).Left, 7);
    cards::ArrangeOwnCards(t.client, 1);
    EXPECT_EQ(t.slotImage(0).Left, 1024 / 2.0 - 60);
    CardTable small(0.78125);
    small.deal("H3");
    cards::ArrangeOwnCards(small.client, 1);
    EXPECT_EQ(small.slotImage(0).Left, 800 / 2.0 - 60);
}

TEST(ArrangeOwnCards, KeepsTheSeatMarksInFront) {
    CardTable t;
    t.deal("HA HK HQ HJ HT H9");
    auto& f = t.client.MainForm();
    f.Bank.ZOrder(1);
    cards::ArrangeOwnCards(t.client, 6);
    const auto& kids = f.Pic1.children();
    EXPECT_EQ(kids.back(), &f.Bank);
}

TEST(PaintCardStrip, PaintsTheRowIntoTheBoxAsItStands) {
    ui::Desktop desk;
    ui::Form form(desk, "F");
    ui::ControlArray<ui::Image> images(form, "imgDiPai");
    ui::PictureBox box("Picture1");
    const double lefts[] = {10, 30, 50};
    for (int i = 0; i < 3; ++i) {
        auto& img = images.load(i);
        img.setPicture(ui::pictureFromBytes(cardtest::gif(90, 120), 3 + i));
        img.Left = lefts[i];
    }
    cards::PaintCardStrip(images, box, 3);
    EXPECT_EQ(box.Width, 130);
    EXPECT_EQ(box.Height, 120);
    ASSERT_EQ(box.drawing().size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(box.drawing()[i].dest, (ui::Rect{20.0 * i, 0, 90, 120}));
        EXPECT_EQ(box.drawing()[i].picture.resource, 3 + i);
    }
    // Painting again replaces the strip rather than piling up under it.
    cards::PaintCardStrip(images, box, 2);
    EXPECT_EQ(box.drawing().size(), 2u);
    EXPECT_EQ(box.Width, 110);
    // Nothing to paint, or elements that do not exist: the box is left alone.
    cards::PaintCardStrip(images, box, 0);
    cards::PaintCardStrip(images, box, 9);
    EXPECT_EQ(box.drawing().size(), 2u);
}

}  // namespace
