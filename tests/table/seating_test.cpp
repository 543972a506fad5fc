/*
 * Checks how seat frames, built by SeatFrame and passed through protocol::MsgDecode, fill the
 * client's seat records and the seat widgets. The own seat flag, fixed from byte 6 while unknown,
 * decides which of the four relative seats each incoming flag lands in. Counters such as
 * g_SeatInfoCount and g_SeatedCount, together with g_bReady and g_HandState, decide what the frame
 * that seats the fourth player does. That frame may post the start message, reset the table, draw
 * voices or bring the window forward. Other tests cover the wealth label and the calls made to the
 * props plug-in, which depend on earlier frames and on whether the plug-in is loaded.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "seat_fixture.h"
#include "table/seat_rules.h"

namespace {

using namespace seattest;

class Seating : public SeatTest {};

TEST_F(Seating, OwnSeatComesFromByteSixOnlyWhileUnknown) {
    c.cards.custom[0].seat = 0;
    // With the own seat unknown (0), byte 6 sets it to flag 2; flags step 1 → 2 → 4 → 8 → 1, so
    // flag 8 is two steps from 2 and lands in seat 2.
    decode(SeatFrame({.seat = 8, .account = "ann", .ownSeat = 2}));
    EXPECT_EQ(c.cards.custom[0].seat, 2);
    EXPECT_EQ(c.cards.custom[2].name, "ann") << "flag 8 is two seats on from flag 2";
    EXPECT_EQ(c.cards.custom[2].seat, 8);
    decode(SeatFrame({.seat = 1, .account = "ben", .ownSeat = 4}));
    EXPECT_EQ(c.cards.custom[0].seat, 2) << "a later byte 6 changes nothing";
    // Flag 1 is three steps on from own flag 2, so ben lands in seat 3.
    EXPECT_EQ(c.cards.custom[3].name, "ben");
}

TEST_F(Seating, RelativeSeats) {
    // The own seat flag is 4.
    const std::pair<std::uint8_t, int> rows[] = {{4, 0}, {8, 1}, {1, 2}, {2, 3}, {0x12, 3}};
    for (auto [flag, seat] : rows) {
        const std::string account = "p" + std::to_string(flag);
        decode(SeatFrame({.seat = flag, .account = account, .name = account}));
        const auto s = static_cast<std::size_t>(seat);
        EXPECT_EQ(c.cards.custom[s].name, account) << int(flag);
        EXPECT_EQ(c.foundations.Detail[s].username, account) << int(flag);
        // The name widget shows the tag in brackets before the account.
        EXPECT_EQ(c.MainForm().Nid[seat].Caption, "[VIP] " + account) << int(flag);
        EXPECT_EQ(c.table.RoundSeat[s].name, account) << int(flag);
    }
    EXPECT_EQ(c.cards.custom[0].seat, 4) << "the own seat keeps its flag";
}

TEST_F(Seating, AFrameNamingNoSeatIsDroppedWhole) {
    c.table.g_bShuffleOffer = true;
    // A zero flag, a flag with two bits set (3) and 0x10 alone are each dropped without counting
    // the frame or clearing the shuffle offer.
    for (std::uint8_t flag : {0, 3, 0x10}) {
        decode(SeatFrame({.seat = flag, .account = "ann"}));
        EXPECT_EQ(c.table.g_SeatInfoCount, 0) << int(flag);
        EXPECT_TRUE(c.table.g_bShuffleOffer) << int(flag);
    }
    c.cards.custom[0].seat = 0;
    // With the own seat still unknown and byte 6 also 0, the frame cannot be placed, so nobody is
    // seated.
    decode(SeatFrame({.seat = 1, .account = "ann", .ownSeat = 0}));
    EXPECT_EQ(c.table.g_SeatedCount, 0) << "an unknown own seat needs a seat flag in byte 6";
    for (const auto& seat : c.cards.custom) EXPECT_TRUE(seat.name.empty() || seat.name == "Li");
}

TEST_F(Seating, TheFullTableComesForwardBeforeTheFirstHandOnly) {
    struct Row {
        std::int16_t handState;
        bool forward;
    };
    for (const Row row : {Row{0, true}, Row{1, false}}) {
        // Each row builds its own client by hand so the hand state is set before any frame
        // arrives.
        TestClient fresh;
        fresh.lobby.windows = {linktest::kHall};
        auto& fc = fresh.client;
        fc.protocol.link.g_HallCaption = linktest::kHall;
        fc.cards.custom[0].seat = 4;
        foundations::InitPicIds(fc);
        table::LayoutSeatControls(fc);
        table::LayoutPlayControls(fc);
        fc.protocol.login.g_HandState = row.handState;
        const std::uint8_t flags[] = {1, 2, 8, 4};
        for (int k = 0; k < 4; ++k) {
            protocol::MsgDecode(fc,
                                SeatFrame({.seat = flags[k], .account = "p" + std::to_string(k)}));
            const bool restored = fc.MainForm().windowState == ui::WindowState::Normal;
            // Only the fourth frame, and only with hand state 0, restores the main form and posts
            // a single minimise message to the hall.
            EXPECT_EQ(restored, row.forward && k == 3) << row.handState << " frame " << k;
            EXPECT_EQ(fresh.lobby.posted.size(), row.forward && k == 3 ? 1u : 0u);
        }
        if (row.forward) {
            EXPECT_EQ(fresh.lobby.posted[0].msg, protocol::WM_SYSCOMMAND);
            EXPECT_EQ(fresh.lobby.posted[0].wParam, protocol::SC_MINIMIZE);
        }
    }
}

TEST_F(Seating, TheStartMessageWhenTheFourthPlayerSits) {
    seatFour();
    EXPECT_EQ(c.table.g_SeatedCount, 4);
    EXPECT_TRUE(c.table.g_bReady);
    EXPECT_EQ(sysLine(), std::vector<std::string>{table::kStartSoonText});
    // The fourth player's frame starts the hand with the start message and sets the ready button
    // state to 0.
    EXPECT_EQ(c.table.AnNiuState[2], 0) << "the own frame frees the ready button";
}

TEST_F(Seating, NoStartMessageWhenTheTableIsAlreadyCleared) {
    c.table.g_bReady = true;
    seatFour();
    EXPECT_TRUE(sysLine().empty());
}

TEST_F(Seating, ThreeReadyMarksResetTheTableOnceForTheComingHand) {
    c.cards.g_zhuhuase = 2;
    // With readyOthers set, the three other seats arrive marked ready.
    seatFour(/*readyOthers=*/1);
    auto& ok = c.MainForm().OK;
    EXPECT_TRUE(ok[1].Visible && ok[2].Visible && ok[3].Visible);
    EXPECT_FALSE(ok[0].Visible);
    // The three marks reset the table, which clears the trump suit, and set g_bReady; the own
    // seat's frame then finds g_bReady already set and posts no start message.
    EXPECT_EQ(c.cards.g_zhuhuase, 0) << "the table was reset";
    EXPECT_TRUE(c.table.g_bReady);
    EXPECT_TRUE(sysLine().empty()) << "the table was cleared already: no second reset";
}

TEST_F(Seating, ReadyMarksDoNotResetAfterTheFirstHand) {
    // With hand state 1 the same three ready marks neither reset the table nor set g_bReady.
    p.login.g_HandState = 1;
    c.cards.g_zhuhuase = 2;
    decode(SeatFrame({.seat = 1, .account = "ann", .ready = true}));
    decode(SeatFrame({.seat = 2, .account = "ben", .ready = true}));
    decode(SeatFrame({.seat = 8, .account = "cid", .ready = true}));
    EXPECT_EQ(c.cards.g_zhuhuase, 2);
    EXPECT_FALSE(c.table.g_bReady);
}

TEST_F(Seating, VoicesAreDrawnOnlyOnTheFrameThatBringsTheCountToFour) {
    // Every draw returns 0.0, so each draw takes the first free slot.
    tc.random.scripted = {0.0, 0.0, 0.0, 0.0};
    const std::uint8_t flags[] = {1, 2, 8, 4};
    Frame frames[4];
    for (int k = 0; k < 4; ++k) {
        frames[k] = SeatFrame({.seat = flags[k], .account = "p" + std::to_string(k), .sex = 0});
        putBytes(frames[k], 218, "90");  // the voice the frame brings
    }
    c.table.AnNiuState[5] = c.table.AnNiuState[6] = 1;
    for (int k = 0; k < 3; ++k) decode(frames[k]);
    // Frames one to three keep the voice they bring, and the two button states stay untouched.
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(c.foundations.Detail[static_cast<std::size_t>(k + 1)].voice, "90");
    EXPECT_EQ(c.table.AnNiuState[5], 1);
    decode(frames[3]);
    std::vector<std::string> voices;
    for (const auto& d : c.foundations.Detail) voices.push_back(d.voice);
    std::sort(voices.begin(), voices.end());
    // The fourth frame replaces all four voices with a drawn set, clears both button states and
    // writes the own seat's voice set and voice sex.
    EXPECT_EQ(voices, (std::vector<std::string>{"10", "20", "30", "40"})) << "four women";
    EXPECT_EQ(c.table.AnNiuState[5], 0);
    EXPECT_EQ(c.table.AnNiuState[6], 0);
    EXPECT_EQ(c.foundations.Detail[0].voiceSet, "27");
    EXPECT_EQ(c.foundations.Detail[0].voiceSex, 2);

    // A fifth frame (a departure and a new arrival) keeps every voice.
    c.table.AnNiuState[5] = 1;
    tc.random.scripted = {0.9, 0.9, 0.9, 0.9};
    // frames[0] carries flag 1 and so lands in seat 2; the count goes to 5, and that seat keeps
    // the frame's voice with no new draw.
    decode(frames[0]);
    EXPECT_EQ(c.table.g_SeatInfoCount, 5);
    EXPECT_EQ(c.foundations.Detail[2].voice, "90") << "the new frame's own voice stays";
    EXPECT_EQ(c.table.AnNiuState[5], 1);
}

TEST_F(Seating, VoicesOfTheTwoSexesAreDrawnApart) {
    tc.random.scripted = {0.0, 0.0, 0.0, 0.0};
    const std::uint8_t flags[] = {4, 8, 1, 2};
    const std::uint8_t sexes[] = {0, 1, 0, 1};
    for (int k = 0; k < 4; ++k)
        decode(SeatFrame({.seat = flags[k], .account = "p" + std::to_string(k), .sex = sexes[k]}));
    // Seats 0..3 in order draw slot 0: the second of each sex gets the next slot.
    std::vector<std::string> voices;
    for (const auto& d : c.foundations.Detail) voices.push_back(d.voice);
    // By seat, the woman in seat 0 draws 10, the man in seat 1 draws 10, then seat 2 and seat 3
    // each get 20 as the second of their sex.
    EXPECT_EQ(voices, (std::vector<std::string>{"10", "10", "20", "20"}));
}

TEST_F(Seating, TheSeatsWidgetsShowThePlayer) {
    // Flag 8 against own flag 4 puts this player in seat 1.
    decode(SeatFrame({.seat = 8,
                      .account = "ann",
                      .name = "安妮",
                      .sex = 0,
                      .coin = 60000,
                      .figure = "w10",
                      .vip = 3,
                      .tag = "会员",
                      .ready = true}));
    auto& f = c.MainForm();
    EXPECT_EQ(f.Nid[1].Caption, "[会员] 安妮");
    EXPECT_EQ(f.Nid[1].ForeColor, ui::rgb(255, 255, 0));
    EXPECT_EQ(f.Cash[1].Caption, "60000金币");
    EXPECT_EQ(f.Tou[1].pictureNumber(), 259);
    // A ready player's avatar is hidden and the ready mark is shown instead.
    EXPECT_FALSE(f.Tou[1].Visible);
    EXPECT_EQ(f.OK[1].pictureNumber(), 282) << "tier 2";
    EXPECT_TRUE(f.OK[1].Visible);
    EXPECT_TRUE(f.img_vip[1].Visible);
    EXPECT_EQ(f.img_vip[1].pictureNumber(), 834);
    // The member mark also starts the member animation for seat 1 at frame 1, and the score and
    // hero windows receive the same seat data.
    EXPECT_TRUE(c.table.g_bVipAni);
    EXPECT_EQ(c.table.VipAniFrame[1], 1);
    EXPECT_EQ(c.table.RoundSeat[1].pic, "19");
    EXPECT_EQ(c.Score->ID[1].Caption, "安妮");
    EXPECT_EQ(c.Hero->Tou[1].pictureNumber(), 259);
}

TEST_F(Seating, WealthMultiplier) {
    auto& f = c.MainForm();
    decode(SeatFrame({.seat = 8, .account = "ann", .wealth = 150}));
    // The caption follows the latest frame's multiplier; 150 is drawn at size 13 and 40 at size
    // 18.
    EXPECT_EQ(f.lbwealth.Caption, "150");
    EXPECT_EQ(f.lbwealth.Font.Size, 13);
    decode(SeatFrame({.seat = 1, .account = "ben", .wealth = 40}));
    EXPECT_EQ(f.lbwealth.Caption, "40");
    EXPECT_EQ(f.lbwealth.Font.Size, 18);
    EXPECT_TRUE(f.lbwealth.Visible && f.Imgwealth.Visible);
    EXPECT_FALSE(f.lbfont[1].Visible);

    // A multiplier with its top bit set is the negative number it is.
    decode(SeatFrame({.seat = 2, .account = "cid", .wealth = -2}));
    // -2 is stored as the rate for its seat and as the current rate, but the caption still reads
    // "40".
    EXPECT_EQ(c.table.g_WealthRate, -2);
    EXPECT_EQ(c.table.WealthRate[3], -2);
    EXPECT_EQ(f.lbwealth.Caption, "40");

    c.table.g_bReady = true;  // no table reset, which would hide the notices
    f.lbfont[1].Visible = true;
    // The own seat's frame with multiplier 0 hides the label and its icon; lbfont[1] survives
    // because g_bReady blocks the table reset.
    decode(SeatFrame({.seat = 4, .account = "Li", .wealth = 0}));
    EXPECT_FALSE(f.lbwealth.Visible || f.Imgwealth.Visible);
    EXPECT_TRUE(f.lbfont[1].Visible);
    EXPECT_EQ(c.table.WealthRate[0], 0);
}

TEST_F(Seating, PropsPlugInSwitch) {
    // What the plug-in was told of the player it was given last, as one line.
    auto told = [&] {
        const platform::PropsUser& u = tc.plugins.plugin->user;
        return u.username + " " + u.account + " " + std::to_string(u.seat) + " " +
               std::to_string(u.relativeSeat) + (u.member ? " true " : " false ") +
               std::to_string(u.sex) + " " + u.nameTag + " " + u.figure;
    };
    c.economy.g_PropEnabled = 1;
    decode(SeatFrame({.seat = 8, .account = "ann"}));
    // The plug-in was looked for (not in the room: it stays off).
    EXPECT_EQ(c.economy.g_PropState, -1);
    tc.loadPlugIn();
    decode(SeatFrame({.seat = 1, .account = "ben", .name = "Ben", .sex = 0, .figure = "w2"}));
    EXPECT_EQ(calls(), (std::vector<std::string>{"ClearUser 2", "SetUserinfo Ben"}));
    // Reading the line: name Ben, account ben, seat flag 1, relative seat 2, not a member (vip 0),
    // sex 0, tag VIP, figure w2.
    EXPECT_EQ(told(), "Ben ben 1 2 false 0 VIP w2");
    calls().clear();
    // props = 1 switches the plug-in off; cid's flag 2 is relative seat 3, so seat 3 is cleared,
    // the plug-in is shut down, and it is then told of Bob.
    decode(SeatFrame({.seat = 2, .account = "cid", .props = 1}));
    EXPECT_EQ(c.economy.g_PropState, -1);
    // The loaded plug-in was shut down before it went off, after the other seat was cleared.
    EXPECT_EQ(calls(), (std::vector<std::string>{"ClearUser 3", "InitExit 0", "SetUserinfo Bob"}));
    EXPECT_EQ(told(), "Bob cid 2 3 false 1 VIP m1");
}

}  // namespace
