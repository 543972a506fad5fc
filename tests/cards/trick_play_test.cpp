// The server's trick play (command 6): the trick's lead, every seat's play in its row, the
// points taken, the own turn with its check byte and countdown, the trick records' cycle and
// the own hand reconciled with the cards the server names.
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

// The length check runs first so that s.size() - tail.size() cannot wrap below zero before compare
// runs. This lets sound paths match whatever directory comes in front of them.
bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// The picture code of a card in notation, as the full-scale resource number.
int code(const std::string& text) {
    // Goes through the same rules::pictureCode the code under test uses, so an image's picture can
    // be compared with the card it should show.
    return rules::pictureCode(cardtest::card(text));
}

// The turn passes to `seat`, which leads a new trick.
Play leadsNext(int seat, int optcheck = 0) {
    // The frame comes from the right seat with no cards and the kNextLeads flag, so it only
    // announces that `seat` leads. The default optcheck of 0 is the case that
    // ATurnWithoutACheckByte checks.
    Play p;
    p.seat = kRight;
    p.next = seat;
    p.flag = cards::kNextLeads;
    p.optcheck = optcheck;
    return p;
}

// Sets only the playing seat, the seat that plays next and the card text. Every other field keeps
// Play's defaults.
Play single(int seat, int next, const std::string& card) {
    Play p;
    p.seat = seat;
    p.next = next;
    p.cards = card;
    return p;
}

// With no cards yet, the announcement moves the timer picture to (96, 340) and puts the number 48
// to its right and 5 lower, showing the default 20. The turn counter starts at 1 and every seat's
// row stays empty.
TEST(TrickPlay, TurnAnnouncementBeforeALead) {
    TrickTable t;
    t.receive(leadsNext(kLeft));
    EXPECT_EQ(t.st().g_TrickTurn, 1);
    EXPECT_TRUE(t.st().g_bILead);
    for (int s = 0; s < 4; ++s) EXPECT_TRUE(t.shownImages(s).empty()) << s;
    EXPECT_DOUBLE_EQ(t.f().Time_Img.Left, 96);
    EXPECT_DOUBLE_EQ(t.f().Time_Img.Top, 340);
    EXPECT_DOUBLE_EQ(t.f().Number.Left, 96 + 48);
    EXPECT_DOUBLE_EQ(t.f().Number.Top, 345);
    EXPECT_TRUE(t.f().Time_Img.Visible);
    EXPECT_EQ(t.f().Number.Caption.get(), "20");
    EXPECT_FALSE(t.st().g_bMyTurn);
}

TEST(TrickPlay, TrickCycle) {
    TrickTable t;
    t.trump(2, 8);
    t.deal("HA H5 H3 C9 D4");
    t.receive(leadsNext(kLeft));

    // The left seat leads: its frame carries the trick's lead.
    t.receive(single(kLeft, kAcross, "HK"));
    // With rank 2 and trump value 8, the heart king is no trump and records suit 4. Its left edge
    // is 300 - 0.5 x 90 = 255, which is the row formula of RowsOfTheOtherSeats with n = 1. The
    // seat's count drops from 25 to 24.
    EXPECT_EQ(t.st().g_TrickTurn, 2);
    EXPECT_FALSE(t.st().g_bILead);
    EXPECT_EQ(t.st().lead.formerNum, 1);
    EXPECT_EQ(t.st().lead.formerType, 1);
    EXPECT_EQ(t.st().lead.formerHS, 4);
    EXPECT_FALSE(t.st().lead.formerZhu);
    auto& leftCard = t.seatImage(1, 0);
    EXPECT_TRUE(leftCard.Visible);
    EXPECT_EQ(leftCard.pictureNumber(), code("HK"));
    EXPECT_DOUBLE_EQ(leftCard.Left, 300 - 0.5 * 90);
    EXPECT_DOUBLE_EQ(leftCard.Top, 310);
    EXPECT_DOUBLE_EQ(leftCard.Width, 90);
    EXPECT_DOUBLE_EQ(leftCard.Height, 120);
    EXPECT_EQ(t.st().custom[1].sum, 24);
    EXPECT_EQ(t.st().PlayedCards[0], 1);
    EXPECT_EQ(t.st().g_TrickCount, 1);
    EXPECT_DOUBLE_EQ(t.f().Time_Img.Left, 528);
    EXPECT_DOUBLE_EQ(t.f().Time_Img.Top, 116);

    // Only the lead frame writes the lead record, so formerHS stays 4 after this follow. The
    // across row centres on 500 and sits 20 below 165.
    t.receive(single(kAcross, kRight, "H5"));
    auto& acrossCard = t.seatImage(2, 0);
    EXPECT_DOUBLE_EQ(acrossCard.Left, 500 - 0.5 * 90);
    EXPECT_DOUBLE_EQ(acrossCard.Top, 165 + 20);
    EXPECT_EQ(t.st().g_TrickTurn, 3);
    EXPECT_EQ(t.st().lead.formerHS, 4);

    // The right seat plays and hands the turn to the own seat with its check byte.
    Play right = single(kRight, kOwn, "HT");
    // Naming the own seat with a nonzero check byte opens the turn. Both buttons show, the byte is
    // kept in link.optcheck for the reply, and the countdown restarts from tick 0 at the frame's
    // 30 seconds, drawn in green at (825, 600).
    right.optcheck = 0x5A;
    right.seconds = 30;
    t.receive(right);
    EXPECT_DOUBLE_EQ(t.seatImage(3, 0).Left, 700 - 0.5 * 90);
    EXPECT_TRUE(t.st().g_bMyTurn);
    EXPECT_TRUE(t.st().g_bMyTurnCanPlay);
    EXPECT_TRUE(t.st().g_bCanPlay);
    EXPECT_FALSE(t.st().g_bPlayed);
    for (int b : {0, 1}) {
        EXPECT_TRUE(t.f().Operation[b].Visible) << b;
        EXPECT_TRUE(t.f().Operation[b].Enabled) << b;
    }
    EXPECT_EQ(t.client.protocol.link.optcheck, 0x5A);
    EXPECT_TRUE(t.countdown().g_bTurnCountdown);
    EXPECT_EQ(t.countdown().g_TurnTicks, 0);
    EXPECT_EQ(t.countdown().g_CountSeconds, 30);
    EXPECT_EQ(t.f().Number.Caption.get(), "30");
    EXPECT_EQ(t.f().Number.ForeColor.get(), ui::rgb(0, 255, 0));
    EXPECT_TRUE(t.f().Number.Visible);
    EXPECT_DOUBLE_EQ(t.f().Time_Img.Left, 825);
    EXPECT_DOUBLE_EQ(t.f().Time_Img.Top, 600);

    // The own play returns the check byte in command 7.
    t.raiseCards("H3");
    cards::Operation_Click(t.client, 0);
    ASSERT_EQ(t.queued.size(), 1u);
    EXPECT_EQ(t.queued[0][3], 7);
    EXPECT_EQ(t.queued[0][7], 0x5A);
    EXPECT_EQ(t.queued[0][15], 1);
    EXPECT_EQ(t.queued[0][22], 2);
    EXPECT_EQ(t.st().OwnPlayedCount, 1);
    EXPECT_FALSE(t.image(2).Visible);

    // The server shows it; it completes the trick, whose points are taken, and the left seat
    // leads the next.
    Play own = single(kOwn, kLeft, "H3");
    own.indexes = {2};
    own.points = 1;
    own.flag = cards::kNextLeads;
    t.receive(own);
    EXPECT_EQ(t.handText(), "HA H5 C9 D4");
    EXPECT_EQ(t.st().OwnPlayedCount, 0);
    auto& ownCard = t.image(2);
    EXPECT_TRUE(ownCard.Visible);
    EXPECT_EQ(ownCard.pictureNumber(), code("H3"));
    EXPECT_DOUBLE_EQ(ownCard.Left, 500 - 0.5 * 90);
    EXPECT_DOUBLE_EQ(ownCard.Top, 380);
    // Index 27 of the PlayedSlot, TrickSlot and TrickPm rows holds the number of entries, which
    // the checks compare with card counts.
    EXPECT_EQ(t.st().PlayedSlot[0][27], 1);
    EXPECT_EQ(t.st().TrickSlot0[0][0], 2);
    EXPECT_EQ(t.st().g_TrickCount, 4);
    EXPECT_EQ(t.st().g_PointTotal, 25);
    EXPECT_EQ(t.f().lblMingXi[3].Caption.get(), "25");
    ASSERT_EQ(t.st().g_PointCardCount, 3);
    // Seat by seat: the left seat's king, the five across, the ten on the right.
    const int pictures[] = {922, 920, 921};
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(t.f().imgDeFen[i].Visible) << i;
        EXPECT_EQ(t.f().imgDeFen[i].pictureNumber(), pictures[i]) << i;
    }
    EXPECT_FALSE(t.f().imgDeFen[3].Visible);
    // Another seat leads next: the trick stays on the table until its frame comes.
    for (int s = 1; s <= 3; ++s) EXPECT_TRUE(t.seatImage(s, 0).Visible) << s;

    // A lead from another seat clears the finished trick and shifts the records. What TrickSlot0
    // held moves to TrickSlot1, and TrickSlot0 starts over with the left seat's one card. Suit 8
    // with trumps 1 records a trump lead of suit 8.
    Play lead = single(kLeft, kAcross, "SA");
    lead.suit = 8;
    lead.trumps = 1;
    t.receive(lead);
    for (int s = 1; s <= 3; ++s) EXPECT_FALSE(t.seatImage(s, 0).Visible) << s;
    EXPECT_FALSE(ownCard.Visible);
    EXPECT_TRUE(t.seatImage(1, 1).Visible);
    EXPECT_EQ(t.st().TrickSlot1[0][27], 1);
    EXPECT_EQ(t.st().TrickSlot1[0][0], 2);
    EXPECT_EQ(t.st().TrickSlot1[1][0], 0);
    EXPECT_EQ(t.st().TrickSlot1[3][27], 1);
    EXPECT_EQ(t.st().TrickSlot0[1][27], 1);
    EXPECT_EQ(t.st().TrickSlot0[1][0], 1);
    EXPECT_EQ(t.st().TrickSlot0[2][27], 0);
    EXPECT_EQ(t.st().g_TrickCount, 1);
    EXPECT_EQ(t.st().lead.formerHS, 8);
    EXPECT_TRUE(t.st().lead.formerZhu);
    EXPECT_EQ(t.st().TrickPm[1][27], 2);
}

TEST(TrickPlay, OwnSeatLeadsAfterAPause) {
    TrickTable t;
    t.deal("HA C9 D4");
    t.receive(leadsNext(kLeft));
    t.receive(single(kLeft, kAcross, "HK"));
    t.receive(single(kAcross, kRight, "H5"));
    Play own = single(kOwn, kRight, "HA");
    own.indexes = {0};
    t.receive(own);

    Play last = single(kRight, kOwn, "HT");
    last.flag = cards::kNextLeads;
    last.points = 1;
    last.optcheck = 7;
    // The fourth play is still on the table half-way through the pause.
    bool shownDuringPause = false;
    // The probe fires once, at 500 ms of the test clock while receive is waiting. It notes whether
    // the right seat's card and the own card are both still shown, then disables itself.
    ui::Timer probe(t.rt, 500, true);
    probe.onTimer = [&] {
        shownDuringPause = t.seatImage(3, 0).Visible && t.image(0).Visible;
        probe.setEnabled(false);
    };
    const auto before = t.rt.nowMs();
    t.receive(last);
    // The trick is complete and the own seat leads next, so receive holds for exactly 1000 ms of
    // the test clock before clearing. Afterwards the cleared trick sits in TrickSlot1 and
    // TrickSlot0 is empty.
    EXPECT_EQ(t.rt.nowMs() - before, 1000);
    EXPECT_TRUE(shownDuringPause);
    for (int s = 1; s <= 3; ++s) EXPECT_FALSE(t.seatImage(s, 0).Visible) << s;
    EXPECT_FALSE(t.image(0).Visible);
    EXPECT_EQ(t.st().g_TrickCount, 0);
    EXPECT_EQ(t.st().TrickSlot1[3][27], 1);
    EXPECT_EQ(t.st().TrickSlot0[3][27], 0);
    EXPECT_TRUE(t.st().g_bILead);
    EXPECT_TRUE(t.st().g_bCanPlay);
    EXPECT_TRUE(t.f().Operation[0].Visible);
    EXPECT_TRUE(t.countdown().g_bTurnCountdown);

    // Without the own seat next, nothing waits.
    TrickTable other;
    other.deal("HA C9 D4");
    other.receive(leadsNext(kLeft));
    other.receive(single(kLeft, kAcross, "HK"));
    other.receive(single(kAcross, kRight, "H5"));
    Play ownPlay = single(kOwn, kRight, "HA");
    ownPlay.indexes = {0};
    other.receive(ownPlay);
    // This frame has neither the kNextLeads flag nor the own seat next, so the clock does not move
    // and the right seat's card stays on the table.
    const auto start = other.rt.nowMs();
    other.receive(single(kRight, kLeft, "HT"));
    EXPECT_EQ(other.rt.nowMs(), start);
    EXPECT_TRUE(other.seatImage(3, 0).Visible);
}

// Holds one lead frame with its expected lead record and left-row cards. num, type, hs, zhu and
// kind match the formerX fields, and singles and tractors match the lead counts.
struct LeadRow {
    const char* name;
    Play play;
    int num, type, hs;
    bool zhu;
    int kind, singles, tractors, firstTractor;
    const char* shown;  // the cards shown in the left seat's row, in order
};

// Builds a left-seat lead. count -1 and trumps 0 apply unless a row passes its own, and groups
// stays empty for leads that carry their cards as text.
Play leadPlay(const std::string& cards, int type, int suit, int kind = 0,
              std::vector<std::uint8_t> groups = {}, int count = -1, int trumps = 0) {
    Play p = single(kLeft, kAcross, cards);
    p.type = type;
    p.suit = suit;
    p.kind = kind;
    p.groups = std::move(groups);
    p.count = count;
    p.trumps = trumps;
    return p;
}

TEST(TrickPlay, LeadCapture) {
    const LeadRow rows[] = {
        {"single", leadPlay("H5", 1, 4), 1, 1, 4, false, 0, 0, 0, 0, "H5"},
        {"pair", leadPlay("HQ HQ", 2, 4), 2, 2, 4, false, 0, 0, 0, 0, "HQ HQ"},
        {"tractor", leadPlay("H7 H7 H8 H8", 4, 4, 4), 4, 4, 4, false, 4, 0, 0, 0, "H7 H7 H8 H8"},
        {"thrown singles, pair and tractor",
         leadPlay("", 3, 4, 7,
                  {1, 9, 4, 0, 2, 12, 4, 12, 4, 0, 4, 3, 3, 4, 3, 4, 4, 4, 4, 4, 5, 4, 5, 4, 0}, 9),
         9, 3, 4, false, 7, 1, 1, 3, "H9 HQ HQ H3 H3 H4 H4 H5 H5"},
        {"trumps of a hand without a trump suit", leadPlay("LJ", 1, 10, 0, {}, -1, 1), 1, 1, 0,
         true, 0, 0, 0, 0, "LJ"},
    };
    // Each row gets a fresh table with trump value 10, so the no-trump-suit row records hs 0 with
    // zhu true, as in RecordLead. The thrown row has empty card text, and its nine shown cards
    // come from its group bytes with count 9.
    for (const auto& row : rows) {
        TrickTable t;
        t.trump(2, 10);
        t.receive(leadsNext(kLeft));
        t.receive(row.play);
        const auto& l = t.st().lead;
        EXPECT_EQ(l.formerNum, row.num) << row.name;
        EXPECT_EQ(l.formerType, row.type) << row.name;
        EXPECT_EQ(l.formerHS, row.hs) << row.name;
        EXPECT_EQ(l.formerZhu, row.zhu) << row.name;
        EXPECT_EQ(l.formerKind, row.kind) << row.name;
        EXPECT_EQ(l.LeadSingles, row.singles) << row.name;
        EXPECT_EQ(l.LeadTractors, row.tractors) << row.name;
        EXPECT_EQ(l.LeadTractorLen[0], row.firstTractor) << row.name;
        EXPECT_EQ(t.st().g_zhuhuase, 0) << row.name;
        // Every shown card is also recorded: its TrickPm and TrickHs entries equal rules::pm and
        // rules::hs of the card, and PlayedSlot[1][27] counts them.
        const auto shown = cardtest::hand(row.shown);
        EXPECT_EQ(t.shownImages(1).size(), shown.size()) << row.name;
        for (std::size_t k = 0; k < shown.size(); ++k) {
            auto& img = t.seatImage(1, static_cast<int>(k));
            EXPECT_EQ(img.pictureNumber(), rules::pictureCode(shown[k])) << row.name << k;
            EXPECT_EQ(t.st().TrickPm[1][k], rules::pm(shown[k])) << row.name << k;
            EXPECT_EQ(t.st().TrickHs[1][k], rules::hs(shown[k])) << row.name << k;
        }
        EXPECT_EQ(t.st().PlayedSlot[1][27], static_cast<int>(shown.size())) << row.name;
    }
}

TEST(TrickPlay, FollowOfSeveralSuitsIsReadAsPlainCards) {
    TrickTable t;
    t.receive(leadsNext(kLeft));
    // The leader throws a count of 3. The three-suit follow arrives as type 3 with suit 9 and is
    // shown card by card in text order, while the lead record keeps the leader's count, suit and
    // single.
    t.receive(leadPlay("", 3, 4, 3, {1, 9, 4, 0, 2, 12, 4, 12, 4, 0}, 3));
    Play follow = single(kAcross, kRight, "H2 S3 D4");
    follow.type = 3;
    follow.suit = 9;
    t.receive(follow);
    const int expected[] = {code("H2"), code("S3"), code("D4")};
    for (int k = 0; k < 3; ++k) EXPECT_EQ(t.seatImage(2, k).pictureNumber(), expected[k]) << k;
    EXPECT_EQ(t.st().lead.formerNum, 3);
    EXPECT_EQ(t.st().lead.formerHS, 4);
    EXPECT_EQ(t.st().lead.LeadSingles, 1);
}

TEST(TrickPlay, PointsPicturesAndTotals) {
    TrickTable t;
    t.deal("HK C9");
    // A rate of 2 does not scale the total: 40 + 10 + 5 + 5 + 10 = 70 for HK, D5, C5 and ST. The
    // four new pictures go after the seven already counted, into slots 7 to 10 in play order.
    t.client.table.g_WealthRate = 2;
    t.st().g_PointCardCount = 7;
    t.st().g_PointTotal = 40;
    t.receive(leadsNext(kOwn, 1));
    Play own = single(kOwn, kLeft, "HK");
    own.indexes = {0};
    t.receive(own);
    t.receive(single(kLeft, kAcross, "D5"));
    t.receive(single(kAcross, kRight, "C5"));
    Play last = single(kRight, kLeft, "ST");
    last.points = 1;
    t.receive(last);
    EXPECT_EQ(t.st().g_PointTotal, 70);
    EXPECT_EQ(t.f().lblMingXi[3].Caption.get(), "70");
    ASSERT_EQ(t.st().g_PointCardCount, 11);
    const int pictures[] = {922, 914, 917, 924};
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(t.f().imgDeFen[7 + i].Visible) << i;
        EXPECT_EQ(t.f().imgDeFen[7 + i].pictureNumber(), pictures[i]) << i;
    }
    // With the eighth picture on, the wealth multiplier stays above the strip.
    EXPECT_TRUE(t.inFront(t.f().Imgwealth, t.f().imgDeFen[10]));
    EXPECT_TRUE(t.inFront(t.f().lbwealth, t.f().imgDeFen[10]));
}

TEST(TrickPlay, PointsPicturesStopAtTheStripsEnd) {
    TrickTable t;
    // A full strip of 24 keeps its count and shows nothing more, yet the lead's 5 points still
    // reach the total and its label.
    t.st().g_PointCardCount = 24;
    t.receive(leadsNext(kLeft));
    Play lead = single(kLeft, kAcross, "H5");
    lead.points = 1;
    t.receive(lead);
    EXPECT_EQ(t.st().g_PointCardCount, 24);
    EXPECT_EQ(t.st().g_PointTotal, 5);
    EXPECT_EQ(t.f().lblMingXi[3].Caption.get(), "5");
    for (int i = 0; i < 24; ++i) EXPECT_FALSE(t.f().imgDeFen[i].Visible) << i;
}

TEST(TrickPlay, TurnSeconds) {
    struct Row {
        int seconds;
        bool bossKey;
        int next;
        int expected;
    };
    // In these rows, 0 and 1 seconds become 15 whether the own seat or another is next, while 2
    // and 20 stand. The boss key forces 1 whatever the frame says. Each row starts at tick 9 to
    // show the ticks go back to 0.
    const Row rows[] = {
        {20, false, kOwn, 20}, {1, false, kOwn, 15}, {0, false, kLeft, 15},
        {2, false, kLeft, 2},  {20, true, kOwn, 1},  {0, true, kRight, 1},
    };
    for (const auto& row : rows) {
        TrickTable t;
        t.client.table.g_bBossKey = row.bossKey;
        Play p = leadsNext(row.next, 3);
        p.seconds = row.seconds;
        t.countdown().g_TurnTicks = 9;
        t.receive(p);
        EXPECT_EQ(t.countdown().g_CountSeconds, row.expected) << row.seconds << row.bossKey;
        EXPECT_TRUE(t.countdown().g_bTurnCountdown);
        EXPECT_EQ(t.countdown().g_TurnTicks, 0);
        EXPECT_EQ(t.f().Number.Caption.get(), std::to_string(row.expected));
    }
}

TEST(TrickPlay, NoTurnOfferedShowsNoButtonsAndNoSeconds) {
    TrickTable t;
    // The kNoTurnOffered flag marks the own turn as already taken, so no buttons, number or timer
    // picture appear. The countdown still runs and check byte 3 is still stored.
    Play p = leadsNext(kOwn, 3);
    p.flag = cards::kNoTurnOffered;
    t.receive(p);
    EXPECT_TRUE(t.st().g_bMyTurn);
    EXPECT_FALSE(t.st().g_bCanPlay);
    EXPECT_TRUE(t.st().g_bPlayed);
    EXPECT_FALSE(t.f().Operation[0].Visible);
    EXPECT_FALSE(t.f().Operation[1].Visible);
    EXPECT_FALSE(t.f().Number.Visible);
    EXPECT_FALSE(t.f().Time_Img.Visible);
    EXPECT_TRUE(t.countdown().g_bTurnCountdown);
    EXPECT_EQ(t.client.protocol.link.optcheck, 3);
}

TEST(TrickPlay, ATurnWithoutACheckByteStopsTheTurnCountdown) {
    TrickTable t;
    // With check byte 0 the own turn stays closed. The running countdown stops without resetting
    // its 2 seconds, and the stored byte 9 is cleared to 0.
    t.countdown().g_bTurnCountdown = true;
    t.countdown().g_CountSeconds = 2;
    t.client.protocol.link.optcheck = 9;
    t.receive(leadsNext(kOwn, 0));
    EXPECT_TRUE(t.st().g_bMyTurn);
    EXPECT_FALSE(t.st().g_bCanPlay);
    EXPECT_FALSE(t.countdown().g_bTurnCountdown);
    EXPECT_EQ(t.client.protocol.link.optcheck, 0);
    EXPECT_FALSE(t.f().Operation[0].Visible);
    EXPECT_FALSE(t.f().Number.Visible);
    EXPECT_EQ(t.countdown().g_CountSeconds, 2);
}

TEST(TrickPlay, TheFirstPlayClosesTheDeclaringAndKittyPhases) {
    TrickTable t;
    auto& f = t.f();
    // Everything from the declaring and kitty phases is switched on, so the announcement must
    // clear each part. That covers six declaring buttons, eight kitty images, the banner, two
    // notices, three countdowns and the trump suit 9.
    for (int i = 0; i <= 5; ++i) {
        f.jiaozhu[i].Visible = true;
        f.jiaozhu[i].Enabled = true;
        t.st().JiaoZhuState[i] = 1;
        t.st().JiaoZhuUsed[i] = 1;
    }
    for (int i = 0; i <= 7; ++i) f.imgDiPai[i].Visible = true;
    f.Img_fan.Visible = true;
    for (int i = 0; i <= 1; ++i) {
        f.lblTishi[i].Caption = "notice";
        f.lblTishi[i].Visible = true;
    }
    auto& cd = t.countdown();
    cd.g_bDeclareWaitCountdown = cd.g_bFanCountdown = cd.g_bKittyCountdown = true;
    t.st().g_zhuhuase = 9;
    t.receive(leadsNext(kLeft));
    for (int i = 0; i <= 5; ++i) {
        EXPECT_FALSE(f.jiaozhu[i].Visible) << i;
        EXPECT_FALSE(f.jiaozhu[i].Enabled) << i;
        // The declaring buttons go back to pictures two apart, from 908 for button 0 down to 898
        // for button 5.
        EXPECT_EQ(f.jiaozhu[i].pictureNumber(), 908 - 2 * i) << i;
        EXPECT_EQ(t.st().JiaoZhuState[i], 0) << i;
        EXPECT_EQ(t.st().JiaoZhuUsed[i], 0) << i;
    }
    for (int i = 0; i <= 7; ++i) EXPECT_FALSE(f.imgDiPai[i].Visible) << i;
    EXPECT_FALSE(f.Img_fan.Visible);
    for (int i = 0; i <= 1; ++i) {
        EXPECT_FALSE(f.lblTishi[i].Visible) << i;
        EXPECT_EQ(f.lblTishi[i].Caption.get(), "") << i;
    }
    EXPECT_FALSE(cd.g_bDeclareWaitCountdown);
    EXPECT_FALSE(cd.g_bFanCountdown);
    EXPECT_FALSE(cd.g_bKittyCountdown);
    EXPECT_EQ(t.st().g_zhuhuase, 0);
}

TEST(TrickPlay, OwnPlayReconciledWithTheCardsTheServerNames) {
    TrickTable t;
    t.trump(2, 8);
    t.deal("SA HA HK HQ C9 D4");
    t.receive(leadsNext(kLeft));
    t.receive(single(kLeft, kAcross, "H5"));
    t.receive(single(kAcross, kRight, "H6"));
    Play right = single(kRight, kOwn, "H7");
    right.optcheck = 1;
    t.receive(right);
    // The own click removes HQ locally. indexOf then reads HK's place in that reduced hand, slot
    // 2, which is the image the server's play is shown on.
    t.raiseCards("HQ");
    cards::Operation_Click(t.client, 0);
    ASSERT_EQ(t.queued.size(), 1u);
    EXPECT_EQ(t.handText(), "SA HA HK C9 D4");

    // The server played the king instead.
    Play own = single(kOwn, kLeft, "HK");
    own.indexes = {t.indexOf("HK")};
    t.receive(own);
    // Reconciling puts the queen back and takes the king out, so the hand holds what the server
    // says was played rather than what was clicked.
    EXPECT_EQ(t.handText(), "SA HA HQ C9 D4");
    EXPECT_EQ(t.st().OwnPlayedCount, 0);
    auto& king = t.image(2);
    EXPECT_TRUE(king.Visible);
    EXPECT_EQ(king.pictureNumber(), code("HK"));
    EXPECT_DOUBLE_EQ(king.Top, 380);
    EXPECT_EQ(t.st().PlaySlots[0], 2);
    EXPECT_EQ(t.st().TrickSlot0[0][0], 2);
    // The queen is back in the hand, resting and shown like the others.
    for (int i = 0; i < t.st().custom[0].sum; ++i) {
        EXPECT_TRUE(t.slotImage(i).Visible) << i;
        EXPECT_TRUE(t.slotImage(i).Enabled) << i;
        EXPECT_DOUBLE_EQ(t.slotImage(i).Top, 535) << i;
        EXPECT_EQ(t.slotImage(i).pictureNumber(), rules::pictureCode(t.values()[i])) << i;
    }
    // Six own images are shown: the five hand cards plus the king in the own row.
    EXPECT_EQ(t.shownImages(0).size(), 6u);
}

TEST(TrickPlay, ACardTheHandDoesNotHoldIsSkipped) {
    TrickTable t;
    t.deal("HQ C9 D4");
    t.receive(leadsNext(kOwn, 1));
    Play own = single(kOwn, kLeft, "HQ HQ");
    own.type = 2;
    // Index 77 names no slot in a three-card hand and is skipped. Only HQ at slot 0 leaves, so
    // PlayedSlot and TrickSlot0 count 1, while TrickPm counts both cards of the pair.
    own.indexes = {0, 77};
    t.receive(own);
    EXPECT_EQ(t.handText(), "C9 D4");
    EXPECT_EQ(t.st().PlayedSlot[0][27], 1);
    EXPECT_EQ(t.st().TrickSlot0[0][27], 1);
    EXPECT_EQ(t.st().TrickPm[0][27], 2);
    EXPECT_TRUE(t.image(0).Visible);
    EXPECT_DOUBLE_EQ(t.image(0).Top, 380);
}

TEST(TrickPlay, RowsOfTheOtherSeats) {
    struct Row {
        int seat, n;
        double scale;
        int rowLeft, top;
    };
    // Row centres move with the card count: the left seat is at 300 for 5 cards, 320 for 6 and 390
    // for 10. The right seat is at 680 for 6 and 9 and 750 for 10, and the across seat is at 500.
    // The reduced scale puts the left row at 250 with top 242.
    const Row rows[] = {
        {kLeft, 5, 1.0, 300, 310},        {kLeft, 6, 1.0, 320, 310},
        {kLeft, 10, 1.0, 390, 310},       {kRight, 6, 1.0, 680, 310},
        {kRight, 9, 1.0, 680, 310},       {kRight, 10, 1.0, 750, 310},
        {kAcross, 6, 1.0, 500, 165 + 20}, {kLeft, 6, 0.78125, 250, 242},
    };
    const char* cardsText = "H2 H3 H4 H5 H6 H7 H8 H9 HT HJ";
    for (const auto& row : rows) {
        TrickTable t(row.scale);
        // The own seat is row 0, so left, across and right map to rows 1, 2 and 3. Each card takes
        // two letters and a space, so 3n - 1 letters hold n cards, and 10 cards use all 29.
        const int s = row.seat == kLeft ? 1 : row.seat == kAcross ? 2 : 3;
        t.receive(leadsNext(row.seat));
        Play p = single(row.seat, kOwn, std::string(cardsText).substr(0, 3 * row.n - 1));
        p.type = 3;
        p.suit = 9;
        p.optcheck = 1;
        t.receive(p);
        EXPECT_EQ(t.st().custom[s].rowLeft, row.rowLeft) << row.seat << " " << row.n;
        const double spread = row.scale == 1.0 ? 0.22 : 0.19;
        const double w = t.seatImage(s, 0).Width;
        EXPECT_DOUBLE_EQ(w, 90 * row.scale);
        for (int k = 0; k < row.n; ++k) {
            auto& img = t.seatImage(s, k);
            EXPECT_TRUE(img.Visible);
            // Each left edge is rowLeft - (0.11 n + 0.39) x 90 x scale, plus spread x width per
            // card. For the left seat with 6 cards at full scale: 320 - 1.05 x 90 = 225.5, then
            // 19.8 apart.
            EXPECT_NEAR(img.Left,
                        row.rowLeft - (0.11 * row.n + 0.39) * 90 * row.scale + k * spread * w, 1e-9)
                << row.seat << " " << row.n << " " << k;
            EXPECT_DOUBLE_EQ(img.Top, row.top) << row.seat << " " << row.n;
        }
        // The other seats start with 25 cards, and PlayedCards is indexed by row minus one.
        EXPECT_EQ(t.st().custom[s].sum, 25 - row.n);
        EXPECT_EQ(t.st().PlayedCards[s - 1], row.n);
    }
}

TEST(TrickPlay, AnotherSeatPlayingItsLastCards) {
    TrickTable t;
    // The across seat keeps 3 of its 5 after its pair, and the flag stays off. The left seat's
    // pair uses up both of its counted cards and sets g_bLastCards.
    t.st().custom[1].sum = 2;
    t.st().custom[2].sum = 5;
    t.receive(leadsNext(kAcross));
    Play across = single(kAcross, kRight, "H2 H2");
    across.type = 2;
    t.receive(across);
    EXPECT_FALSE(t.st().g_bLastCards);
    Play left = single(kLeft, kAcross, "C2 C2");
    left.type = 2;
    t.receive(left);
    EXPECT_TRUE(t.st().g_bLastCards);
}

TEST(TrickPlay, TractorLeadSoundFollowsSoundAlone) {
    TrickTable t;
    t.deal("H7 H7 H8 H8 C9");
    // With effects off and sound on, the tractor lead still plays its own sound once, at volume
    // 3000, and shows banner 604 stretched.
    t.client.media.g_bSoundEffect = false;
    t.client.media.g_bSound = true;
    t.receive(leadsNext(kOwn, 1));
    Play own = single(kOwn, kLeft, "H7 H7 H8 H8");
    own.type = 4;
    own.kind = 4;
    own.indexes = {0, 1, 2, 3};
    t.receive(own);
    ASSERT_EQ(t.sounds().size(), 1u);
    EXPECT_TRUE(endsWith(t.sounds()[0], "common/corvell/tuolaji.wav"));
    EXPECT_EQ(t.volumes(), std::vector<int>{3000});
    EXPECT_TRUE(t.f().Img_fan.Visible);
    EXPECT_EQ(t.f().Img_fan.pictureNumber(), 604);
    EXPECT_TRUE(t.f().Img_fan.Stretch);

    // A play sound for every play while effects are on; a tractor follow shows no banner.
    TrickTable f;
    // With this table's default media settings the two plays give two sounds, the second being the
    // play sound. The follow being a tractor does not bring the banner up.
    f.receive(leadsNext(kLeft));
    f.receive(single(kLeft, kAcross, "H5 H5"));
    Play follow = single(kAcross, kRight, "C7 C7 C8 C8");
    follow.type = 4;
    f.receive(follow);
    ASSERT_EQ(f.sounds().size(), 2u);
    EXPECT_TRUE(endsWith(f.sounds()[1], "common/pk/sys070.wav"));
    EXPECT_FALSE(f.f().Img_fan.Visible);
}

TEST(TrickPlay, KittyCaptureBannerOnAnotherSeatsPlay) {
    struct Row {
        int seat, capture, picture;
    };
    // The banner shows for a capture byte of 2 from the left seat (picture 602) or 8 from the
    // right (picture 603). The own seat's 4 and the across seat's 0 show nothing. When shown, the
    // banner moves from (10, 10) to (460, 304).
    const Row rows[] = {{kLeft, 2, 602}, {kRight, 8, 603}, {kOwn, 4, 0}, {kAcross, 0, 0}};
    for (const auto& row : rows) {
        TrickTable t;
        t.deal("H5 C9");
        t.f().Img_fan.Move(10, 10);
        t.receive(leadsNext(row.seat));
        Play p = single(row.seat, kLeft, "H5");
        p.capture = static_cast<std::uint8_t>(row.capture);
        p.indexes = {0};
        t.receive(p);
        EXPECT_EQ(t.f().Img_fan.Visible, row.picture != 0) << row.seat;
        if (row.picture != 0) {
            EXPECT_EQ(t.f().Img_fan.pictureNumber(), row.picture);
            EXPECT_DOUBLE_EQ(t.f().Img_fan.Left, 460);
            EXPECT_DOUBLE_EQ(t.f().Img_fan.Top, 304);
        }
    }
}

TEST(TrickPlay, FramesThatCannotBeShownChangeNothing) {
    struct Row {
        const char* name;
        Play play;
        int leftPlayed = 0;
        int acrossRecorded = 0;
    };
    auto groupsOf = [](int count, std::vector<std::uint8_t> groups) {
        Play p = single(kLeft, kAcross, "");
        p.type = 3;
        p.count = count;
        p.groups = std::move(groups);
        return p;
    };
    Play tooMany = single(kLeft, kAcross, "");
    tooMany.count = 26;
    // Each row is rejected whole. The cases are a count of 26 past the 25-card hand, an unknown
    // group byte, a group past the count, a tractor without pairs, a row already holding 25 cards,
    // and across records already at 26.
    Row rows[] = {
        {"more cards than a hand", tooMany},
        {"an unknown group", groupsOf(2, {7, 9, 4, 9, 4, 0})},
        {"a group beyond the count", groupsOf(1, {2, 12, 4, 12, 4, 0})},
        {"a tractor of no pairs", groupsOf(2, {4, 0, 0, 1, 3, 4, 0, 1, 5, 4, 0})},
        {"the seat's row is full", single(kLeft, kAcross, "H2 H3"), 25},
        {"the seat's records are full", single(kAcross, kRight, "H2 H3"), 0, 26},
    };
    for (auto& row : rows) {
        TrickTable t;
        t.receive(leadsNext(kLeft, 0));
        t.st().PlayedCards[0] = static_cast<std::int16_t>(row.leftPlayed);
        t.st().TrickPm[2][27] = static_cast<std::int16_t>(row.acrossRecorded);
        t.f().lblTishi[1].Visible = true;
        const auto before = t.st().TrickPm;
        const auto lead = t.st().lead.formerNum;
        row.play.next = kOwn;
        row.play.optcheck = 4;
        t.receive(row.play);
        // Nothing from a rejected frame takes effect, not even its handing the turn to the own
        // seat with check byte 4. The turn counter, records, lead, notice and timer position all
        // stay as the announcement left them.
        EXPECT_EQ(t.st().g_TrickTurn, 1) << row.name;
        EXPECT_EQ(t.st().TrickPm, before) << row.name;
        EXPECT_EQ(t.st().lead.formerNum, lead) << row.name;
        EXPECT_TRUE(t.f().lblTishi[1].Visible) << row.name;
        EXPECT_FALSE(t.st().g_bMyTurn) << row.name;
        EXPECT_DOUBLE_EQ(t.f().Time_Img.Left, 96) << row.name;
        EXPECT_TRUE(t.shownImages(1).empty()) << row.name;
    }
}

TEST(TrickPlay, ClearingATrickSkipsEntriesThatNameNoCard) {
    TrickTable t;
    // The announcement clears the table: PlayedSlot entries 40 and -3 name no card image and are
    // skipped, while image 5 is hidden. TrickSlot1 still moves to TrickSlot2, carrying its 99, and
    // the trick count resets from 4 to 0.
    t.st().g_TrickCount = 4;
    t.st().PlayedSlot[1][0] = 40;
    t.st().PlayedSlot[1][1] = -3;
    t.st().PlayedSlot[1][2] = 5;
    t.st().PlayedSlot[1][27] = 3;
    t.st().TrickSlot1[2][0] = 99;
    t.st().TrickSlot1[2][27] = 1;
    t.seatImage(1, 5).Visible = true;
    t.receive(leadsNext(kLeft));
    EXPECT_FALSE(t.seatImage(1, 5).Visible);
    EXPECT_EQ(t.st().g_TrickCount, 0);
    EXPECT_EQ(t.st().TrickSlot2[2][0], 99);
}

}  // namespace
