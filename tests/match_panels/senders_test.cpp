// The match senders' frames through the send ring, and the match table's seats (command 47).
#include "match_fixture.h"
#include "protocol/link_fixture.h"

namespace {

using foundations::Frame;
using matchtest::MatchTest;

// Copies frame k from the read position, at 272 bytes per frame.
Frame queued(app::Client& c, int k) {
    Frame f{};
    const auto& p = c.protocol;
    const std::size_t at =
        static_cast<std::size_t>(p.ring.g_SendRead) + 272u * static_cast<std::size_t>(k);
    std::copy_n(p.SendRing.begin() + static_cast<std::ptrdiff_t>(at), 272, f.begin());
    return f;
}

TEST_F(MatchTest, TheSendersFramesCarryTheIdAndTheEchoBytes) {
    // Every frame ends with the echo bytes at offsets 260 and 261.
    c.protocol.link.EchoBytes = {0x5A, 0xA5};
    tc.rt.advance(1234);
    matches::SendSignUp(c, 258);
    matches::SendGetSort(c, 0x01020304);
    matches::SendGetServerTime(c);
    matches::SendSignUp(c, -1);  // names no match: nothing is sent
    ASSERT_EQ(protocol::SendWaiting(c.protocol), 3 * 272);
    EXPECT_TRUE(linktest::SameFrame(
        queued(c, 0), linktest::MakeFrame(72, {{16, 2}, {17, 1}, {260, 0x5A}, {261, 0xA5}})));
    EXPECT_TRUE(linktest::SameFrame(
        queued(c, 1),
        linktest::MakeFrame(79, {{16, 4}, {17, 3}, {18, 2}, {19, 1}, {260, 0x5A}, {261, 0xA5}})));
    EXPECT_TRUE(
        linktest::SameFrame(queued(c, 2), linktest::MakeFrame(81, {{260, 0x5A}, {261, 0xA5}})));
    // Asking the time stamps the ask tick with the clock, at 1234 ms.
    EXPECT_EQ(c.matches.g_TimeAskTick, tc.rt.nowMs());
    EXPECT_TRUE(c.protocol.pump.g_bSendPending);
}

TEST_F(MatchTest, AFrameThatDoesNotFitTheRingIsDropped) {
    // The ring holds 511 frames, so a 512th does not fit.
    for (int i = 0; i < 511; ++i) matches::SendSignUp(c, i);
    ASSERT_EQ(protocol::SendWaiting(c.protocol), 511 * 272);
    const Frame first = queued(c, 0);
    matches::SendGetServerTime(c);
    EXPECT_EQ(protocol::SendWaiting(c.protocol), 511 * 272);
    EXPECT_EQ(c.matches.g_TimeAskTick, 0) << "no request went out";
    // The dropped frame leaves the waiting frames untouched.
    EXPECT_TRUE(linktest::SameFrame(queued(c, 0), first));
    Frame prize = linktest::MakeFrame(95);
    matches::SendMatchCmd(c, prize);
    EXPECT_EQ(protocol::SendWaiting(c.protocol), 511 * 272);
}

// A command 47 frame with `n` seat records, record k named "p<k>" with score 100 k and place k.
Frame seatsFrame(std::uint32_t n, int records) {
    // Command 47 sits in byte 3 and the record count at 24. Records of 28 bytes start at 28: a
    // 16-byte name, the score at +20 and the place at +24.
    foundations::FrameBuilder b;
    b.byte(3, 47).le32(24, n);
    for (int k = 0; k < records; ++k) {
        const std::size_t at = 28 + 28 * static_cast<std::size_t>(k);
        b.text(at, at + 16, "p" + std::to_string(k + 1));
        b.le32(at + 20, static_cast<std::uint32_t>(100 * (k + 1)));
        b.le32(at + 24, static_cast<std::uint32_t>(k + 1));
    }
    return b.frame();
}

// Up to four records fill the seats, zero the seat count and custom seats, and stop the keep-alive
// timer. Nine records, or a negative score, reject the whole frame and change nothing.
TEST_F(MatchTest, TheMatchTableFillsItsSeatsAndForgetsTheSeatsKnown) {
    auto reset = [&] {
        for (auto& s : c.matches.MatchSeat) s = {"old", 7, 7};
        c.table.g_SeatInfoCount = 3;
        for (auto& s : c.cards.custom) s.seat = 4;
        c.MainForm().TimerKeepAlive.setEnabled(true);
    };
    struct Row {
        const char* name;
        Frame frame;
        bool taken;
        int filled;
    } rows[] = {
        {"no record", seatsFrame(0, 0), true, 0},
        {"two records", seatsFrame(2, 2), true, 2},
        {"four records", seatsFrame(4, 4), true, 4},
        {"nine records: beyond the seats", seatsFrame(9, 8), false, 0},
        {"a negative score",
         [] {
             Frame f = seatsFrame(1, 1);
             // Byte 51 = 28 + 20 + 3 is the top byte of record 0's score, so 0x80 makes it
             // negative.
             f[51] = 0x80;
             return f;
         }(),
         false, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        reset();
        matches::MsgDecode_47(c, r.frame);
        for (int k = 0; k < 4; ++k) {
            const auto& s = c.matches.MatchSeat[static_cast<std::size_t>(k)];
            if (k < r.filled) {
                EXPECT_EQ(s.username, "p" + std::to_string(k + 1));
                EXPECT_EQ(s.match_score, 100 * (k + 1));
                EXPECT_EQ(s.match_sort, k + 1);
            } else {
                EXPECT_EQ(s.username, "old");
                EXPECT_EQ(s.match_score, 7);
            }
        }
        EXPECT_EQ(c.table.g_SeatInfoCount, r.taken ? 0 : 3);
        for (const auto& s : c.cards.custom) EXPECT_EQ(s.seat, r.taken ? 0 : 4);
        EXPECT_EQ(c.MainForm().TimerKeepAlive.Enabled(), !r.taken);
    }
}

// "p2" sits at seats 1 and 3, and the later seat's 900 is found. An empty account finds nothing.
TEST_F(MatchTest, AMatchSeatIsFoundByItsAccountTheLastWhenSeveral) {
    matches::MsgDecode_47(c, seatsFrame(3, 3));
    c.matches.MatchSeat[3] = {"p2", 900, 4};
    struct Row {
        const char* account;
        int score;  // -1: none found
    } rows[] = {{"p1", 100}, {"p3", 300}, {"p2", 900}, {"p9", -1}, {"", -1}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.account);
        const matches::MatchSeatRec* seat = matches::MatchSeatOf(c, r.account);
        EXPECT_EQ(seat ? seat->match_score : -1, r.score);
    }
}

TEST_F(MatchTest, ASeatNameIsDecodedWithinItsField) {
    Frame f = seatsFrame(1, 1);
    // A name filling all 16 bytes without a terminator still decodes as 16 characters.
    for (int i = 0; i < 16; ++i)
        f[28 + static_cast<std::size_t>(i)] = 'a' + static_cast<std::uint8_t>(i);
    matches::MsgDecode_47(c, f);
    EXPECT_EQ(c.matches.MatchSeat[0].username, "abcdefghijklmnop");
    const std::string gbk = platform::toGbk("老王");
    Frame g = seatsFrame(1, 1);
    // The field is zeroed first so only the GBK bytes remain; they decode back to the same text.
    std::fill_n(g.begin() + 28, 16, 0);
    std::copy(gbk.begin(), gbk.end(), g.begin() + 28);
    matches::MsgDecode_47(c, g);
    EXPECT_EQ(c.matches.MatchSeat[0].username, "老王");
}

TEST_F(MatchTest, StartUpClearsEveryTableAndFlag) {
    auto& m = c.matches;
    m.AllMatchNum = 3;
    m.g_bMatchOn = m.g_bMatchConfigOK = m.g_bMatchDownload = true;
    m.ServerTime = 5;
    m.MatchFileUrl = "x";
    // Start-up zeroes counts, flags, server time and the file address. It sets the first sort
    // colour to gold and the fourth to white.
    matches::initMatchData(c);
    EXPECT_EQ(m.AllMatchNum, 0);
    EXPECT_EQ(m.CurMatchNum, 0);
    EXPECT_EQ(m.CurMatchShowNum, 0);
    EXPECT_FALSE(m.g_bMatchOn || m.g_bMatchConfigOK || m.g_bMatchDownload);
    EXPECT_EQ(m.ServerTime, 0);
    EXPECT_TRUE(m.MatchFileUrl.empty());
    EXPECT_EQ(m.SortColors[0], matches::Rgb(255, 229, 0));
    EXPECT_EQ(m.SortColors[3], matches::Rgb(255, 255, 255));
    // A lookup that finds nothing returns index 0.
    EXPECT_EQ(matches::FindCurMatchIndex(m, 5), 0);
}

TEST_F(MatchTest, ANormalRoomShowsCoinsAndLevels) {
    auto& form = c.MainForm();
    c.matches.G_MatchType = 1;
    form.lbl_matchtime.Visible = true;
    form.lbl_matchtime.Caption = "x";
    // A type-1 room shows the prize picture and hides and empties the match info and time.
    matches::ShowMainFormByMatchType(c);
    EXPECT_TRUE(form.Pic_prize.Visible);
    EXPECT_FALSE(form.pic_matchinfo.Visible);
    EXPECT_FALSE(form.lbl_matchtime.Visible);
    EXPECT_TRUE(form.lbl_matchtime.Caption.empty());
}

}  // namespace
