// The last-trick view: button 3 shows the previous trick for 1500 ms, a second press ends it,
// and a play arriving meanwhile replaces it.
#include "cards/last_trick.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cards/input.h"
#include "trick_table.h"

namespace {

using cardtest::kAcross;
using cardtest::kLeft;
using cardtest::kOwn;
using cardtest::kRight;
using cardtest::Play;
using cardtest::TrickTable;

Play single(int seat, int next, const std::string& card, int flag = 0) {
    Play p;
    p.seat = seat;
    p.next = next;
    p.cards = card;
    p.flag = flag;
    return p;
}

// A trick of singles led by the left seat and closed by the own seat (a play the server names);
// the left seat leads the next.
void trick(TrickTable& t, const char* left, const char* across, const char* right,
           const char* own) {
    t.receive(single(kLeft, kAcross, left));
    t.receive(single(kAcross, kRight, across));
    t.receive(single(kRight, kOwn, right));
    Play p = single(kOwn, kLeft, own, cards::kNextLeads);
    p.indexes = {t.indexOf(own)};
    t.receive(p);
}

// The shown images of every seat.
std::vector<std::vector<int>> table(TrickTable& t) {
    return {t.shownImages(0), t.shownImages(1), t.shownImages(2), t.shownImages(3)};
}

struct LastTrickTable : TrickTable {
    LastTrickTable() {
        deal("HA HK C9 D4");
        Play start;
        start.seat = kRight;
        start.next = kLeft;
        start.flag = cards::kNextLeads;
        receive(start);
    }
    void press() { cards::Operation_Click(client, 3); }
};

TEST(LastTrick, ShowsThePreviousTrickFor1500Ms) {
    LastTrickTable t;
    trick(t, "H2", "H3", "H4", "HA");
    trick(t, "C2", "C3", "C4", "HK");
    // The second trick is on the table; the first one was on images 0 of the others and the ace.
    const auto current = table(t);
    ASSERT_EQ(current[1], std::vector<int>{1});
    ASSERT_EQ(current[0], (std::vector<int>{1, 2, 3}));

    t.press();
    EXPECT_FALSE(t.client.table.g_bLastTrickReady);
    EXPECT_TRUE(t.f().Timerformer.Enabled());
    const std::vector<std::vector<int>> previous = {{0, 2, 3}, {0}, {0}, {0}};
    EXPECT_EQ(table(t), previous);
    EXPECT_TRUE(t.inFront(t.f().Operation[0], t.seatImage(1, 0)));
    EXPECT_TRUE(t.inFront(t.f().Operation[1], t.image(0)));

    t.rt.advance(1499);
    EXPECT_EQ(table(t), previous);
    t.rt.advance(1);
    EXPECT_EQ(table(t), current);
    EXPECT_TRUE(t.client.table.g_bLastTrickReady);
    EXPECT_FALSE(t.f().Timerformer.Enabled());
}

TEST(LastTrick, ASecondPressEndsTheViewAtOnce) {
    LastTrickTable t;
    trick(t, "H2", "H3", "H4", "HA");
    trick(t, "C2", "C3", "C4", "HK");
    const auto current = table(t);
    t.press();
    t.rt.advance(700);
    t.press();
    EXPECT_EQ(table(t), current);
    EXPECT_TRUE(t.client.table.g_bLastTrickReady);
    EXPECT_FALSE(t.f().Timerformer.Enabled());
    // The timer does not fire later; the current trick stays.
    t.rt.advance(2000);
    EXPECT_EQ(table(t), current);
}

TEST(LastTrick, FirstTrickOfAHandBlanksTheTable) {
    LastTrickTable t;
    t.receive(single(kLeft, kAcross, "H2"));
    const auto current = table(t);
    t.press();
    EXPECT_EQ(table(t), (std::vector<std::vector<int>>{{0, 1, 2, 3}, {}, {}, {}}));
    t.rt.advance(1500);
    EXPECT_EQ(table(t), current);
}

TEST(LastTrick, NothingWithoutAHand) {
    LastTrickTable t;
    trick(t, "H2", "H3", "H4", "HA");
    t.receive(single(kLeft, kAcross, "C2"));
    t.client.table.g_bPlaying = false;
    const auto current = table(t);
    t.press();
    EXPECT_EQ(table(t), current);
    EXPECT_TRUE(t.client.table.g_bLastTrickReady);
    EXPECT_FALSE(t.f().Timerformer.Enabled());
}

TEST(LastTrick, APlayDuringTheView) {
    LastTrickTable t;
    trick(t, "H2", "H3", "H4", "HA");
    t.receive(single(kLeft, kAcross, "C2"));
    t.press();
    ASSERT_TRUE(t.seatImage(2, 0).Visible);
    // The across seat plays: the previous trick goes, the new play shows.
    t.receive(single(kAcross, kRight, "C3"));
    EXPECT_FALSE(t.seatImage(2, 0).Visible);
    EXPECT_FALSE(t.seatImage(3, 0).Visible);
    EXPECT_FALSE(t.image(0).Visible);
    EXPECT_TRUE(t.seatImage(2, 1).Visible);
    EXPECT_FALSE(t.seatImage(1, 1).Visible);
    // The view ends on time and the whole current trick is back.
    t.rt.advance(1500);
    EXPECT_TRUE(t.seatImage(1, 1).Visible);
    EXPECT_TRUE(t.seatImage(2, 1).Visible);
    EXPECT_FALSE(t.seatImage(1, 0).Visible);
    EXPECT_TRUE(t.client.table.g_bLastTrickReady);
}

TEST(LastTrick, TheTimerEndsTheView) {
    LastTrickTable t;
    trick(t, "H2", "H3", "H4", "HA");
    t.receive(single(kLeft, kAcross, "C2"));
    t.press();
    cards::Timerformer_Timer(t.client);
    EXPECT_TRUE(t.seatImage(1, 1).Visible);
    EXPECT_FALSE(t.seatImage(1, 0).Visible);
    // The own hand (the king, the nine and the four) is not touched by the view.
    EXPECT_EQ(t.shownImages(0), (std::vector<int>{1, 2, 3}));
}

}  // namespace
