// The hint's proposals for a lead and for a follow.
#include "rules/hint.h"

#include <gtest/gtest.h>

#include "rules/rule_rows.h"

namespace {

struct HintRow {
    const char* what;
    const char* rank;
    const char* trump;
    const char* hand;
    const char* lead;  // nullptr: the player leads
    const char* hint;
};

void PrintTo(const HintRow& r, std::ostream* os) {
    *os << r.what;
}

std::string hintOf(const HintRow& r) {
    return cardtest::cardsText(
        cardtest::evaluate(cardtest::ruleCase(r.rank, r.trump, r.hand, nullptr, r.lead)).hint);
}

class Hint : public testing::TestWithParam<HintRow> {};

TEST_P(Hint, Proposal) {
    EXPECT_EQ(hintOf(GetParam()), GetParam().hint);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Hint,
    testing::Values(
        HintRow{"lead_ends_in_a_pair", "5", "S", "SA HK C3 C3", nullptr, "C3 C3"},
        HintRow{"lead_last_card", "5", "S", "SA HK C4 C3", nullptr, "C3"},
        HintRow{"lead_with_two_cards_first", "5", "S", "SA C3", nullptr, "SA"},
        HintRow{"single_first_heart_in_hand_order", "5", "S", "SA HA HT H4 C3", "H9", "HA"},
        HintRow{"single_void_last_card", "5", "S", "SA C3 D4", "H9", "D4"},
        HintRow{"pair_lowest_pair", "5", "S", "HK HK H9 H9 H6 C3", "HQ HQ", "H9 H9"},
        HintRow{"pair_no_pair_first_two", "5", "S", "HK HQ H9 C3", "HJ HJ", "HK HQ"},
        HintRow{"pair_one_heart_and_last_card", "5", "S", "SA H9 C3", "HJ HJ", "H9 C3"},
        HintRow{"pair_heart_is_last_card", "5", "C", "SA SK H9", "HJ HJ", "SK H9"},
        HintRow{"pair_void_rightmost_two", "5", "S", "SA C4 C3", "HJ HJ", "C4 C3"},
        HintRow{"whole_hand_when_it_matches_the_lead", "5", "S", "SA C3", "HJ HJ", "SA C3"},
        HintRow{"throw_single_and_pair", "5", "S", "HK HK H9 H7 H7 H2 C3", "HA HQ HQ", "H7 H7 H2"},
        HintRow{"tractor_four_hearts_no_pair", "2", "S", "HK HQ H9 H7 C3", "H5 H5 H6 H6",
                "HK HQ H9 H7"},
        HintRow{"tractor_three_hearts_and_rightmost", "2", "S", "HK HQ H9 C3 D4", "H5 H5 H6 H6",
                "HK HQ H9 D4"},
        HintRow{"tractor_of_the_lead_length", "2", "S", "HK HK HQ HQ H9 H9 H7", "H5 H5 H6 H6",
                "HK HK HQ HQ"},
        HintRow{"tractor_pairs_then_singles", "2", "S", "HK HK H9 H7 H4 C3", "H5 H5 H6 H6",
                "HK HK H7 H4"},
        // A longer tractor than the lead: its lowest pairs, not a lower lone pair.
        HintRow{"tractor_from_a_longer_one", "A", "S", "HK HK HQ HQ HJ HJ H2 H2 C3", "H3 H3 H4 H4",
                "HQ HQ HJ HJ"},
        // Throws: the count is always the lead's, also when the passes leave it short.
        HintRow{"throw_with_pair_completed_over_jokers", "5", "S", "BJ BJ LJ LJ H5 H5 C4 D6",
                "SK SK S3", "BJ H5 H5"},
        HintRow{"throw_of_singles", "5", "S", "HK HQ HJ H9 C3", "HA H2", "HK HQ"},
        HintRow{"throw_of_tractors_hand_holds_one_as_long", "A", "S",
                "HK HK HQ HQ HJ HJ HT HT H6 H6 H5 H5 C3", "H8 H8 H7 H7 H3 H3 H2 H2",
                "HK HK HQ HQ HJ HJ HT HT"},
        HintRow{"throw_tractor_and_single", "2", "S", "HK HK HQ HQ H9 H8 C3", "HA H4 H4 H3 H3",
                "HK HK HQ HQ H8"}),
    cardtest::RowName{});

// Slots already up when the hint starts: 'u' up, 'f' fixed (no picture), '.' down.
struct SlotRow {
    const char* what;
    const char* hand;
    const char* lead;
    const char* slots;
    std::vector<int> raised;  // the slots the hint raises, in its order
};

TEST(Hint, SlotsAlreadyUpAreNeitherRaisedAgainNorCounted) {
    const SlotRow rows[] = {
        // The pair of kings is taken by its first card being up: the next hearts complete it.
        {"pair_partly_up", "HK HK H9 H7 C3", "HQ HQ", "u....", {1, 2}},
        {"pair_all_down", "HK HK H9 H7 C3", "HQ HQ", ".....", {0, 1}},
        // A fixed slot is never raised nor counted; the hand's right end makes up the count.
        {"throw_with_a_fixed_slot", "H9 H7 C3 D4", "HK HQ", "f...", {1, 3}},
        // A single is raised whatever it stands at.
        {"single_already_up", "H9 C3", "HQ", "u.", {0}},
    };
    for (const SlotRow& r : rows) {
        rulestool::Case c = cardtest::ruleCase("5", "S", r.hand, nullptr, r.lead);
        rules::RecordedLead led = rules::recordLead(*rulestool::leadFrame(c));
        std::vector<rules::Slot> slots;
        for (const char* p = r.slots; *p; ++p)
            slots.push_back(*p == 'u'   ? rules::Slot::Up
                            : *p == 'f' ? rules::Slot::Fixed
                                        : rules::Slot::Down);
        auto hand = cardtest::hand(r.hand);
        EXPECT_EQ(rules::YaPaiTishi({5, 8}, led.lead, hand, slots), r.raised) << r.what;
    }
}

}  // namespace
