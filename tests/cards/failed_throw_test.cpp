// Failed throws: the attempt shown with its notice for 2000 ms, then the forced play as the
// trick's lead; the own seat's other cards back in the hand.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cards/input.h"
#include "trick_table.h"
#include "ui/timer.h"

namespace {

using cardtest::kAcross;
using cardtest::kLeft;
using cardtest::kOwn;
using cardtest::kRight;
using cardtest::Play;
using cardtest::TrickTable;

int code(const std::string& text) {
    return rules::pictureCode(cardtest::card(text));
}

// What the table shows while the notice is up, one second into it.
struct DuringNotice {
    bool shown = false;
    std::string text;
    std::vector<int> own, left;
};

struct FailedThrowTable : TrickTable {
    DuringNotice during;
    std::int64_t elapsed = 0;

    FailedThrowTable() {
        trump(2, 8);
        client.foundations.Detail[1].username = "一二三四五六七八九十";
    }
    void receiveWatched(const Play& p) {
        ui::Timer probe(rt, 1000, true);
        probe.onTimer = [&] {
            during.shown = f().lblTishi[0].Visible;
            during.text = f().lblTishi[0].Caption;
            during.own = shownImages(0);
            during.left = shownImages(1);
            probe.setEnabled(false);
        };
        const auto before = rt.nowMs();
        receive(p);
        elapsed = rt.nowMs() - before;
    }
};

// The own seat leads and throws five hearts: a pair of kings and three singles.
void ownThrow(FailedThrowTable& t) {
    t.deal("SA HA HK HK HQ H9 C9 D4");
    Play turn;
    turn.seat = kRight;
    turn.next = kOwn;
    turn.flag = cards::kNextLeads;
    turn.optcheck = 9;
    t.receive(turn);
    t.raiseCards("HA HK HK HQ H9");
    cards::Operation_Click(t.client, 0);
}

// The server's answer: the throw fails to the nine alone; the ace (with a spare byte of 0x55),
// the kings and the queen come back.
Play ownFailure() {
    Play p;
    p.seat = kOwn;
    p.next = kLeft;
    p.flag = cards::kFailedThrow;
    p.type = 3;
    p.suit = 4;
    p.kind = 3;
    p.count = 5;
    p.groups = {1, 9, 4, 0, 1, 12, 4, 0, 2, 13, 4, 13, 4, 0, 1, 14, 4, 0};
    p.forced = "H9";
    p.returned = {cardtest::card("HQ", 4), cardtest::card("HK", 2), cardtest::card("HK", 3),
                  cardtest::card("HA", 1) | 0x55u << 16};
    return p;
}

TEST(FailedThrow, OwnSeat) {
    FailedThrowTable t;
    ownThrow(t);
    ASSERT_EQ(t.queued.size(), 1u);
    EXPECT_EQ(t.queued[0][18], 3);
    EXPECT_EQ(t.handText(), "SA C9 D4");
    // The images of the attempt, in the order played: the ace, the kings, the queen, the nine.
    const std::vector<int> attempt = {1, 2, 3, 4, 5};

    t.receiveWatched(ownFailure());
    EXPECT_EQ(t.elapsed, 2000);
    EXPECT_TRUE(t.during.shown);
    EXPECT_EQ(t.during.text, "您甩牌失败，自动出小!");
    EXPECT_EQ(t.during.own, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_FALSE(t.f().lblTishi[0].Visible);
    EXPECT_EQ(t.f().lblTishi[0].Caption.get(), "");

    // The nine stays in the row, on the first image of the attempt.
    auto& kept = t.image(attempt[0]);
    EXPECT_TRUE(kept.Visible);
    EXPECT_EQ(kept.pictureNumber(), code("H9"));
    EXPECT_DOUBLE_EQ(kept.Left, 500 - 0.5 * 90);
    EXPECT_DOUBLE_EQ(kept.Top, 380);
    EXPECT_EQ(t.st().PlayedSlot[0][27], 1);
    EXPECT_EQ(t.st().PlayedSlot[0][0], attempt[0]);
    EXPECT_EQ(t.st().TrickSlot0[0][27], 1);
    EXPECT_EQ(t.st().TrickSlot0[0][0], attempt[0]);
    EXPECT_EQ(t.st().TrickPm[0][27], 1);
    EXPECT_EQ(t.st().TrickPm[0][0], 9);

    // Four cards are back, sorted and laid out with the others, read most significant first.
    EXPECT_EQ(t.handText(), "SA HA HK HK HQ C9 D4");
    EXPECT_EQ(t.st().custom[0].sum, 7);
    EXPECT_EQ(t.st().custom[0].card[1].value, cardtest::card("HA", 1) | 0x55u << 16);
    EXPECT_EQ(t.st().OwnPlayedCount, 0);
    double left = -1;
    for (int i = 0; i < 7; ++i) {
        auto& img = t.slotImage(i);
        EXPECT_TRUE(img.Visible) << i;
        EXPECT_TRUE(img.Enabled) << i;
        EXPECT_DOUBLE_EQ(img.Top, 535) << i;
        EXPECT_EQ(img.pictureNumber(), rules::pictureCode(t.values()[i])) << i;
        EXPECT_GT(img.Left, left) << i;
        left = img.Left;
        EXPECT_NE(t.st().custom[0].card[i].ind, attempt[0]) << i;
    }

    // The forced play leads the trick; the attempt's make-up is not kept.
    const auto& l = t.st().lead;
    EXPECT_EQ(l.formerNum, 1);
    EXPECT_EQ(l.formerType, 1);
    EXPECT_EQ(l.formerHS, 4);
    EXPECT_FALSE(l.formerZhu);
    EXPECT_EQ(l.formerKind, 3);
    EXPECT_EQ(l.LeadSingles, 0);
    EXPECT_EQ(l.LeadTractors, 0);
    EXPECT_EQ(t.st().g_TrickCount, 1);
}

TEST(FailedThrow, OwnCardsComeBackOnlyOnce) {
    FailedThrowTable t;
    ownThrow(t);
    t.receive(ownFailure());
    ASSERT_EQ(t.handText(), "SA HA HK HK HQ C9 D4");
    // A later play made for the player, with nothing sent from here.
    Play own;
    own.seat = kOwn;
    own.next = kLeft;
    own.cards = "C9";
    own.indexes = {t.indexOf("C9")};
    t.receive(own);
    EXPECT_EQ(t.handText(), "SA HA HK HK HQ D4");
}

TEST(FailedThrow, AnotherSeat) {
    FailedThrowTable t;
    Play turn;
    turn.seat = kRight;
    turn.next = kLeft;
    turn.flag = cards::kNextLeads;
    t.receive(turn);

    Play p;
    p.seat = kLeft;
    p.next = kAcross;
    p.flag = cards::kFailedThrow;
    p.type = 3;
    p.suit = 4;
    p.kind = 3;
    p.count = 3;
    p.groups = {1, 12, 4, 0, 2, 13, 4, 13, 4, 0};
    p.forced = "HQ";
    t.receiveWatched(p);
    EXPECT_EQ(t.elapsed, 2000);
    EXPECT_TRUE(t.during.shown);
    EXPECT_EQ(t.during.text, "一二三四五六七八甩牌失败，自动出小!");
    EXPECT_EQ(t.during.left, (std::vector<int>{0, 1, 2}));

    EXPECT_EQ(t.shownImages(1), std::vector<int>{0});
    auto& kept = t.seatImage(1, 0);
    EXPECT_EQ(kept.pictureNumber(), code("HQ"));
    EXPECT_DOUBLE_EQ(kept.Left, 300 - 0.5 * 90);
    EXPECT_DOUBLE_EQ(kept.Top, 310);
    EXPECT_EQ(t.st().custom[1].sum, 24);
    EXPECT_EQ(t.st().PlayedCards[0], 1);
    EXPECT_EQ(t.st().PlayedSlot[1][27], 1);
    EXPECT_EQ(t.st().TrickSlot0[1][27], 1);
    EXPECT_EQ(t.st().TrickSlot0[1][0], 0);
    EXPECT_EQ(t.st().TrickPm[1][27], 1);
    EXPECT_EQ(t.st().TrickPm[1][0], 12);
    EXPECT_EQ(t.st().lead.formerNum, 1);
    EXPECT_EQ(t.st().lead.formerType, 1);
    EXPECT_EQ(t.st().lead.formerKind, 3);
    EXPECT_FALSE(t.f().Img_fan.Visible);

    // The next seat follows the forced play with one card, on the next image of its row.
    Play follow;
    follow.seat = kAcross;
    follow.next = kRight;
    follow.cards = "H2";
    t.receive(follow);
    EXPECT_EQ(t.st().lead.formerNum, 1);
    EXPECT_TRUE(t.seatImage(2, 0).Visible);
}

TEST(FailedThrow, ForcedTractorShowsTheTractorBanner) {
    FailedThrowTable t;
    Play turn;
    turn.seat = kRight;
    turn.next = kLeft;
    turn.flag = cards::kNextLeads;
    t.receive(turn);
    Play p;
    p.seat = kLeft;
    p.next = kAcross;
    p.flag = cards::kFailedThrow;
    p.type = 3;
    p.suit = 4;
    p.kind = 5;
    p.count = 5;
    p.groups = {4, 2, 7, 4, 7, 4, 8, 4, 8, 4, 0, 1, 14, 4, 0};
    p.forced = "H7 H7 H8 H8";
    p.forcedType = 4;
    t.receive(p);
    EXPECT_TRUE(t.f().Img_fan.Visible);
    EXPECT_EQ(t.f().Img_fan.pictureNumber(), 604);
    EXPECT_EQ(t.st().lead.formerNum, 4);
    EXPECT_EQ(t.st().lead.formerType, 4);
    EXPECT_EQ(t.shownImages(1), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(t.st().custom[1].sum, 21);
}

TEST(FailedThrow, MinimisedWindowShowsNoNoticeButWaits) {
    FailedThrowTable t;
    ownThrow(t);
    t.f().setWindowState(ui::WindowState::Minimized);
    t.receiveWatched(ownFailure());
    EXPECT_EQ(t.elapsed, 2000);
    EXPECT_FALSE(t.during.shown);
    EXPECT_EQ(t.handText(), "SA HA HK HK HQ C9 D4");
    EXPECT_EQ(t.st().lead.formerNum, 1);
}

TEST(FailedThrow, CountsThatDoNotFitDropTheFrame) {
    struct Row {
        const char* name;
        int seat;
        std::string forced;
        int count;
        int leftPlayed;
    };
    const Row rows[] = {
        {"a forced play larger than the attempt", kLeft, "HQ HQ HK HK", 3, 0},
        {"no forced play", kLeft, "", 3, 0},
        {"an attempt beyond the seat's row", kLeft, "HQ", 3, 24},
        {"an own throw that was not played from here", kOwn, "HQ", 3, 0},
    };
    for (const auto& row : rows) {
        FailedThrowTable t;
        t.deal("HQ HK HK C9");
        Play turn;
        turn.seat = kRight;
        turn.next = row.seat;
        turn.flag = cards::kNextLeads;
        t.receive(turn);
        t.st().PlayedCards[0] = static_cast<std::int16_t>(row.leftPlayed);
        Play p;
        p.seat = row.seat;
        p.next = kAcross;
        p.flag = cards::kFailedThrow;
        p.type = 3;
        p.suit = 4;
        p.count = row.count;
        p.groups = {1, 12, 4, 0, 2, 13, 4, 13, 4, 0};
        p.forced = row.forced;
        const auto records = t.st().TrickPm;
        t.receiveWatched(p);
        EXPECT_EQ(t.elapsed, 0) << row.name;
        EXPECT_FALSE(t.during.shown) << row.name;
        EXPECT_EQ(t.st().g_TrickTurn, 1) << row.name;
        EXPECT_EQ(t.st().TrickPm, records) << row.name;
        EXPECT_EQ(t.handText(), "HQ HK HK C9") << row.name;
        EXPECT_TRUE(t.shownImages(1).empty()) << row.name;
    }
}

TEST(FailedThrow, TheTableResetForgetsAnOwnPlayInFlight) {
    TrickTable t;
    t.st().OwnPlayedCount = 3;
    table::ResetTable(t.client);
    EXPECT_EQ(t.st().OwnPlayedCount, 0);
}

}  // namespace
