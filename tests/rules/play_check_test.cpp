// The play check: lead and follow verdicts and the exact bytes 15.. of every command 7
// encoding, case by case through the same path as the rules tool.
#include "rules/play_check.h"

#include <gtest/gtest.h>

#include "rules/rule_rows.h"

namespace {

// A row of the play table holds the tool's options for one case plus the expected verdict and
// frame. `what` becomes the generated test name through cardtest::RowName, so it must still be
// unique within its instantiation after every non-alphanumeric character turns into '_'.
struct PlayRow {
    const char* what;
    const char* rank;
    const char* trump;
    const char* hand;
    // These are the cards the player puts up, in notation. The frame lists them by server index,
    // which is their position in the hand: in pair_of_the_suit the kings at positions 0 and 1 show
    // as 00 01 after the header bytes.
    const char* select;
    const char* lead;   // nullptr: the player leads
    const char* frame;  // bytes 15.. in hex; nullptr: refused
};

// gtest uses this overload to show a failing parameter by its description instead of dumping the
// struct's raw bytes.
void PrintTo(const PlayRow& r, std::ostream* os) {
    *os << r.what;
}

// The fixture holds no state; each row of both instantiations runs once through VerdictAndFrame.
class PlayCheck : public testing::TestWithParam<PlayRow> {};

TEST_P(PlayCheck, VerdictAndFrame) {
    const PlayRow& r = GetParam();
    // The row goes through the same argument parsing and evaluation as the rules tool. A parse or
    // evaluation failure is already recorded as a test failure inside those helpers, which then
    // hand back a default-constructed value instead of stopping the test.
    rulestool::Outcome o =
        cardtest::evaluate(cardtest::ruleCase(r.rank, r.trump, r.hand, r.select, r.lead));
    // For refused rows only the verdict is checked; for accepted ones the frame must also match
    // byte for byte.
    EXPECT_EQ(o.accepted, r.frame != nullptr);
    if (r.frame) {
        // cardtest::hex writes each byte as two lowercase hex digits separated by single blanks,
        // so the expected strings must use exactly that form, as in 0a rather than 0A or 10.
        EXPECT_EQ(cardtest::hex(o.frame), r.frame);
    }
}

// Server indexes are the positions in the hand. Bytes: 15 lead (2) or follow (1), 16, then
// 17 count, 18 type, 19 suit, 20 trumps, 21 make-up, 22.. the cards.
INSTANTIATE_TEST_SUITE_P(
    Leads, PlayCheck,
    testing::Values(
        PlayRow{"single_rank_card_sends_the_trump_suit", "5", "S", "H5 C3", "H5", nullptr,
                "02 00 01 01 08 01 00 00"},
        PlayRow{"single_rank_card_without_trump_suit", "5", "N", "H5 C3", "H5", nullptr,
                "02 00 01 01 00 01 00 00"},
        PlayRow{"single_plain", "5", "S", "HK C3", "C3", nullptr, "02 00 01 01 02 00 00 01"},
        PlayRow{"pair", "5", "S", "HK HK C3", "HK HK", nullptr, "02 00 02 02 04 00 00 00 01"},
        PlayRow{"joker_pair", "5", "S", "LJ LJ C3", "LJ LJ", nullptr, "02 00 02 02 08 01 00 00 01"},
        PlayRow{"tractor", "4", "S", "H6 H6 H5 H5", "H6 H6 H5 H5", nullptr,
                "02 00 04 04 04 00 04 00 01 02 03"},
        PlayRow{"tractor_over_the_rank_3355_rank_4", "4", "S", "H5 H5 H3 H3 C2", "H5 H5 H3 H3",
                nullptr, "02 00 04 04 04 00 04 00 01 02 03"},
        PlayRow{"tractor_of_two_suits_refused", "5", "C", "S4 S4 H3 H3", "S4 S4 H3 H3", nullptr,
                nullptr},
        PlayRow{"throw_single_and_pair", "5", "S", "HA HK HK", "HA HK HK", nullptr,
                "02 00 03 03 04 00 03 02 01 02 00 01 00 00"},
        PlayRow{"throw_of_two_singles", "5", "S", "H3 H9", "H3 H9", nullptr,
                "02 00 02 03 04 00 01 01 00 00 01 01 00"},
        PlayRow{"throw_of_two_tractors", "A", "S", "H8 H8 H7 H7 H4 H4 H3 H3",
                "H8 H8 H7 H7 H4 H4 H3 H3", nullptr,
                "02 00 08 03 04 00 04 04 02 06 07 04 05 00 04 02 02 03 00 01 00"},
        PlayRow{"trump_throw_with_tractor_over_the_level", "5", "S", "SA SA S5 S5 H5 H5 D5 D5",
                "SA SA S5 S5 H5 H5 D5 D5", nullptr,
                "02 00 08 03 08 01 06 04 03 00 01 04 05 02 03 00 02 06 07 00"},
        PlayRow{"throw_always_sent_even_if_beatable", "5", "S", "H3 H3 H2 C4", "H3 H3 H2", nullptr,
                "02 00 03 03 04 00 03 01 02 00 02 00 01 00"},
        PlayRow{"mixed_suits_refused", "5", "S", "H3 S4", "H3 S4", nullptr, nullptr},
        PlayRow{"jokers_and_rank_cards_no_trump_suit", "5", "N", "BJ BJ LJ LJ S5", "BJ BJ LJ LJ S5",
                nullptr, "02 00 05 03 00 01 05 01 04 00 04 02 02 03 00 01 00"}),
    cardtest::RowName{});

// These rows have a lead, so every accepted frame starts with 01 at byte 15. In single_of_the_suit
// the hand SA H3 C4 follows H9 with H3. That gives count 01, type 01, suit flag 04 for hearts, no
// trumps, no make-up, and index 01, the heart's place in the hand.
INSTANTIATE_TEST_SUITE_P(
    Follows, PlayCheck,
    testing::Values(
        PlayRow{"wrong_count", "5", "S", "H3 H4 C3", "H3 H4", "H9", nullptr},
        // Single led: the card's own suit flag is sent, a joker sends 0.
        PlayRow{"single_of_the_suit", "5", "S", "SA H3 C4", "H3", "H9", "01 00 01 01 04 00 00 01"},
        PlayRow{"single_off_suit_while_holding_it", "5", "S", "SA H3 C4", "C4", "H9", nullptr},
        PlayRow{"single_trump_when_void", "5", "S", "SA C4", "SA", "H9", "01 00 01 01 08 01 00 00"},
        PlayRow{"small_joker_sends_suit_0", "5", "S", "LJ C3", "LJ", "SK",
                "01 00 01 01 00 01 00 00"},
        PlayRow{"rank_card_of_other_suit_follows_trump", "5", "S", "H5 C3", "H5", "SK",
                "01 00 01 01 04 01 00 00"},
        // Pair led.
        PlayRow{"pair_of_the_suit", "5", "D", "HK HK H9 H7 C4", "HK HK", "HQ HQ",
                "01 00 02 02 04 00 00 00 01"},
        PlayRow{"must_play_the_pair", "5", "D", "HK HK H9 H7 C4", "H9 H7", "HQ HQ", nullptr},
        PlayRow{"one_heart_and_any_card", "5", "D", "S3 S3 S7 H9 C4", "H9 C4", "HK HK",
                "01 00 02 03 09 00 01 03 04"},
        PlayRow{"two_spades_while_holding_a_heart", "5", "D", "S3 S3 S7 H9 C4", "S3 S7", "HK HK",
                nullptr},
        PlayRow{"spade_pair_while_holding_a_heart", "5", "D", "S3 S3 S7 H9 C4", "S3 S3", "HK HK",
                nullptr},
        PlayRow{"two_different_hearts_as_singles", "5", "S", "H9 H7 C4", "H9 H7", "HQ HQ",
                "01 00 02 03 04 00 01 01 00 00 01 01 00"},
        PlayRow{"void_pair_of_another_suit", "5", "D", "C4 C4 S3", "C4 C4", "HQ HQ",
                "01 00 02 02 02 00 00 00 01"},
        PlayRow{"trump_lead_only_rank_cards_of_other_suits", "5", "S", "H5 D5 C3 C4", "H5 D5",
                "SK SK", "01 00 02 03 08 01 01 01 00 00 01 01 00"},
        PlayRow{"trump_lead_rank_card_and_a_plain_card", "5", "S", "H5 D5 C3 C4", "H5 C3", "SK SK",
                nullptr},
        // Tractor led.
        PlayRow{"pairs_but_no_tractor_pair_and_singles", "4", "S", "SA HA HA H9 H7 C3",
                "HA HA H9 H7", "H6 H6 H5 H5", "01 00 04 03 04 00 03 01 04 00 01 03 00 02 01 02 00"},
        PlayRow{"pairs_but_no_tractor_broken_pair", "4", "S", "SA HA HA H9 H7 C3", "HA H9 H7 C3",
                "H6 H6 H5 H5", nullptr},
        PlayRow{"two_pairs_must_both_be_played", "4", "S", "HA HA H9 H9 H7 C3", "HA HA H9 H7",
                "H6 H6 H5 H5", nullptr},
        PlayRow{"two_pairs_played", "4", "S", "HA HA H9 H9 H7 C3", "HA HA H9 H9", "H6 H6 H5 H5",
                "01 00 04 03 04 00 02 02 02 03 00 02 00 01 00"},
        PlayRow{"one_pair_p_below_h_accepted", "2", "S", "HK H7 H7 H9 HJ", "H7 H7 H9 HJ",
                "H4 H4 H3 H3", "01 00 04 03 04 00 03 02 01 02 00 01 03 00 01 04 00"},
        PlayRow{"one_pair_p_below_h_broken", "2", "S", "HK H7 H7 H9 HJ", "HK H7 H9 HJ",
                "H4 H4 H3 H3", nullptr},
        PlayRow{"tractor_in_hand_must_be_played", "2", "S", "HK H8 H8 H7 H7", "H8 H8 H7 H7",
                "H4 H4 H3 H3", "01 00 04 04 04 00 04 01 02 03 04"},
        PlayRow{"tractor_in_hand_other_play_refused", "2", "S", "HK H8 H8 H7 H7", "HK H8 H8 H7",
                "H4 H4 H3 H3", nullptr},
        PlayRow{"tractor_over_the_rank_follows", "4", "S", "H6 H6 H5 H5 H3 H3", "H6 H6 H5 H5",
                "HK HK HQ HQ", "01 00 04 04 04 00 04 00 01 02 03"},
        PlayRow{"mixed_with_all_three_trumps", "5", "S", "SK SQ S3 H4 C6", "SK SQ S3 H4",
                "S9 S9 S8 S8", "01 00 04 03 09 00 00 00 01 02 03"},
        PlayRow{"mixed_missing_a_trump", "5", "S", "SK SQ S3 H4 C6", "SK SQ H4 C6", "S9 S9 S8 S8",
                nullptr},
        PlayRow{"trump_tractor_led_rank_pairs_of_one_level", "5", "S", "H5 H5 D5 D5 C3",
                "H5 H5 D5 D5", "SK SK SQ SQ", "01 00 04 03 08 01 02 02 02 03 00 02 00 01 00"},
        PlayRow{"trump_tractor_led_trump_pair_follow_as_tractor", "5", "S", "SA SA H5 H5 C3",
                "SA SA H5 H5", "SK SK SQ SQ", "01 00 04 04 08 01 04 00 01 02 03"},
        PlayRow{"void_follow_with_own_tractor", "5", "D", "C8 C8 C7 C7", "C8 C8 C7 C7",
                "H4 H4 H3 H3", "01 00 04 04 02 00 04 00 01 02 03"},
        PlayRow{"void_follow_of_one_suit_as_groups", "5", "D", "C8 C8 C6 C2", "C8 C8 C6 C2",
                "H4 H4 H3 H3", "01 00 04 03 02 00 03 01 03 00 01 02 00 02 00 01 00"},
        PlayRow{"void_mixed_follow_in_hand_order", "5", "D", "D3 C8 C7 C6", "C8 C7 C6 D3",
                "SA SA SK SK", "01 00 04 03 09 00 00 00 01 02 03"},
        // Throw led.
        PlayRow{"throw_of_two_tractors_eight_hearts_no_tractor", "A", "S",
                "HK HQ HJ HT H9 H6 H5 H2 C3", "HK HQ HJ HT H9 H6 H5 H2", "H8 H8 H7 H7 H4 H4 H3 H3",
                "01 00 08 03 04 00 01 01 07 00 01 06 00 01 05 00 01 04 00 01 03 00 01 02 00 01 01 "
                "00 01 00 00"},
        PlayRow{"throw_with_pair_followed_without_pair", "5", "S", "HQ HQ H9 H7 C3", "HQ H9 H7",
                "HK HK H3", nullptr},
        PlayRow{"throw_with_pair_followed_with_pair", "5", "S", "HQ HQ H9 H7 C3", "HQ HQ H9",
                "HK HK H3", "01 00 03 03 04 00 03 01 02 00 02 00 01 00"},
        PlayRow{"two_trumps_thrown_trump_pair_as_type_2", "5", "S", "SQ SQ C3", "SQ SQ", "SK S9",
                "01 00 02 02 08 01 02 00 01"},
        PlayRow{"two_trumps_thrown_small_jokers_as_group", "5", "S", "LJ LJ C3", "LJ LJ", "SK S9",
                "01 00 02 03 08 01 02 02 00 01 00"},
        PlayRow{"two_hearts_thrown_heart_pair_as_group", "5", "S", "HQ HQ C3", "HQ HQ", "HK H9",
                "01 00 02 03 04 00 02 02 00 01 00"},
        PlayRow{"tractor_and_single_thrown_hand_tractor_must_show", "2", "S", "HK HK HQ HQ H9 H8",
                "HK HQ H9 H8", "HA H4 H4 H3 H3", nullptr},
        PlayRow{"tractor_and_single_thrown_with_tractor", "2", "S", "HK HK HQ HQ H9 H8",
                "HK HK HQ HQ H9", "HA H4 H4 H3 H3",
                "01 00 05 03 04 00 05 01 04 00 04 02 02 03 00 01 00"}),
    cardtest::RowName{});

// The groups FormatSend writes from byte 22 for the cards, analysed as of suit `suit`.
std::string groupsOf(rules::Trump t, const std::vector<rules::CardValue>& cards, int suit,
                     int top) {
    // The cards are analysed as if the lead were of suit `suit`, with the count passed as the
    // whole list. FormatSend writes from offset 22 and returns the offset just past its last byte,
    // so the slice from 22 to that end is exactly the groups part, and nothing before byte 22 is
    // compared.
    rules::Analysis a = rules::newchupaidetail(t, cards, static_cast<int>(cards.size()), suit);
    foundations::FrameBuilder f;
    int end = rules::FormatSend(t, a, f, cards, top, 22);
    return cardtest::hex({f.frame().begin() + 22, f.frame().begin() + end});
}

// Rank 5 with spades as suit 8 trumps, and server indexes 10 to 17: 0a 0b are the aces, 0c 0d the
// heart fives, 0e 0f the diamond fives and 10 11 the spade fives. As these bytes read, the tractor
// (04, three pairs) runs aces, heart fives, spade fives, lowest first, closed by 00. The diamond
// fives, a second pair at the heart fives' level, follow as a lone pair (02).
TEST(FormatSend, TractorWithTheRankLevelAndItsLonePair) {
    EXPECT_EQ(groupsOf({5, 8}, cardtest::hand("SA SA H5 H5 D5 D5 S5 S5", 10), 8, 20),
              "04 03 0a 0b 0c 0d 10 11 00 02 0e 0f 00");
}

// Rank ace, suit 8 trumps, and the hearts analysed as suit 4 with indexes 0 to 7. The groups come
// out lowest first: the single two (01 07 00), the tractor of sixes and sevens (04 02, lower pair
// 05 06 then 03 04, 00), the queen pair (02 01 02 00) and the single king (01 00 00).
TEST(FormatSend, GroupsInAscendingOrder) {
    EXPECT_EQ(groupsOf({14, 8}, cardtest::hand("HK HQ HQ H7 H7 H6 H6 H2"), 4, 14),
              "01 07 00 04 02 05 06 03 04 00 02 01 02 00 01 00 00");
}

}  // namespace
