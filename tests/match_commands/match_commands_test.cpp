// The match commands 72 to 90: each frame and the state and controls it leaves.
#include <gtest/gtest.h>

#include "match_fixture.h"
#include "matches/match_frame.h"

namespace matchtest {
namespace {

using matches::CurMatchRec;

// Concatenates the lines in order with no separator, so a message split over several history
// entries can be compared as one string; an empty vector gives an empty string.
std::string joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const auto& l : lines) all += l;
    return all;
}

// ---- The frame conventions -------------------------------------------------------------

struct TextCase {
    // Laid into a zeroed frame from offset 16 on, so the first byte after them reads as a
    // terminating zero.
    std::vector<std::uint8_t> bytes;  // from byte 16
    // The last offset the decoder may read as part of the field, passed as the third argument of
    // DecodeFrameText.
    std::size_t last;
    std::string text;
    // The offset expected back in the result: that of the terminating zero, or last + 1 when the
    // field runs out first. For {'a', 'b', 0, 'c'} the zero sits at 18; for 'abcde' with last 18
    // the read stops after offset 18, giving 19.
    std::size_t end;
};

TEST(MatchFrameText, ReadsWithinItsField) {
    // Worked case for the lead-byte rule: with {'a', 0xC4, 0xE3} and last 17, the lead at 17 would
    // need its trail at 18, outside the field. It is dropped, leaving "a" and end 18. With last
    // 19, the lead at 18 keeps its trail at 19.
    const std::vector<TextCase> cases = {
        {{0}, 20, "", 16},
        {{'a', 'b', 0, 'c'}, 20, "ab", 18},
        {{'a', 'b', 'c', 'd', 'e'}, 18, "abc", 19},     // runs to its last lead position
        {{0xC4, 0xE3, 0xBA, 0xC3, 0}, 30, "你好", 20},  // two GBK characters
        {{'a', 0xC4, 0xE3}, 17, "a", 18},               // a lead byte at the end: dropped
        {{'a', 'b', 0xC4, 0xE3}, 18, "ab", 19},         // the trail would lie outside
        {{'x', 0xC4, 0xE3, 'y'}, 19, "x你y", 20},       // a lead at last-1 keeps its trail
    };
    for (const auto& tc : cases) {
        // A fresh zeroed frame for each case, so bytes from an earlier case cannot end or extend
        // this one's text.
        Frame f{};
        for (std::size_t i = 0; i < tc.bytes.size(); ++i) f[16 + i] = tc.bytes[i];
        const auto got = matches::DecodeFrameText(f, 16, tc.last);
        EXPECT_EQ(got.text, tc.text) << tc.last;
        EXPECT_EQ(got.end, tc.end) << tc.last;
    }
    Frame full{};
    // Every byte is non-zero, so only the field limit and the frame end can stop the read.
    full.fill('z');
    // The last offset counts: 250 through 255 inclusive gives six characters.
    EXPECT_EQ(matches::DecodeFrameText(full, 250, 255).text, "zzzzzz");
    // A last offset past the frame is held to the frame: 250 through 271 is 271 - 250 + 1 = 22
    // characters.
    EXPECT_EQ(matches::DecodeFrameText(full, 250, 400).text.size(), 22u);  // never past 271
}

// LaterInDay compares only the time of day. "23:00:00" is later than "00:30:00" and equal times
// are not later. A leading date part as in "12-01 09:00:00" is passed over to its time. An empty,
// non-time or purely numeric text is never later.
TEST(MatchFrameText, StartTextsCompareByTimeOfDay) {
    struct Case {
        const char* a;
        const char* b;
        bool later;
    };
    const Case cases[] = {
        {"10:00:01", "10:00:00", true},       {"10:00:00", "10:00:00", false},
        {"00:30:00", "23:00:00", false},      {"23:00:00", "00:30:00", true},
        {"12-01 09:00:00", "08:59:59", true}, {"", "08:00:00", false},
        {"abc", "08:00:00", false},           {"1700000000", "08:00:00", false},
    };
    // The first text is streamed with a failure so the failing case can be told apart.
    for (const auto& tc : cases) EXPECT_EQ(matches::LaterInDay(tc.a, tc.b), tc.later) << tc.a;
    // 1 * 3600 + 2 * 60 + 3 = 3723.
    EXPECT_EQ(matches::SecondsOfDay("01:02:03"), 3723);
    // A text not in the two-digit hh:mm:ss form gives -1, as here with single digits.
    EXPECT_EQ(matches::SecondsOfDay("1:2"), -1);
}

// ---- The head of the decoder ------------------------------------------------------------

TEST_F(MatchTest, NumbersWithoutABranchChangeNothing) {
    // Each id given to matchesOn fills one record from index 1 on; record 0 stays empty, as
    // rec(0).CId being 0 elsewhere shows.
    matchesOn({5});
    const CurMatchRec before = rec(1);
    // These command numbers have no branch in the decoder. Every payload byte is set to the low 8
    // bits of its own offset, so any field they might be read as holds a non-zero value, yet
    // nothing may change.
    for (std::uint8_t cmd : {76, 84, 96, 97, 98, 99}) {
        auto b = frameOf(cmd);
        // The cast wraps the offsets 256 to 271 back to 0 to 15.
        for (std::size_t i = 16; i < 272; ++i) b.byte(i, static_cast<std::uint8_t>(i));
        decode(b);
    }
    EXPECT_TRUE(history().empty());
    EXPECT_TRUE(economyCalls().empty());
    // Only the start text is compared; the history and economy checks above cover the other
    // effects.
    EXPECT_EQ(rec(1).StartText, before.StartText);
    EXPECT_TRUE(m().g_bMatchOn);
}

TEST_F(MatchTest, ThirtyTwoBitFieldsAreReadAtTheirWidth) {
    auto b = frameOf(90);
    // The largest value whose top bit is clear is read at full width: 0x7F000000 is 2130706432.
    b.le32(16, 0x7F000000);
    decode(b);
    EXPECT_EQ(m().g_AutoSignSeconds, 2130706432);
    // A 32-bit value with its top bit set is refused, so the earlier 2130706432 stays.
    b.le32(16, 0x80000000);  // no such window: the frame is dropped
    decode(b);
    EXPECT_EQ(m().g_AutoSignSeconds, 2130706432);
    // Zero is accepted again and overwrites the stored window, so the drop above was not a stuck
    // state.
    b.le32(16, 0);
    decode(b);
    EXPECT_EQ(m().g_AutoSignSeconds, 0);
}

// ---- 72: sign-up --------------------------------------------------------------------------

FrameBuilder signUp(std::int32_t id, std::int64_t start, std::uint8_t result, std::uint16_t count,
                    std::uint32_t prizes, const std::string& msg) {
    // Sign-up frame layout: id at 16, start at 20, result byte at 24, a 16-bit count at 25, a
    // 32-bit prize value at 27 and the message text from 31.
    auto b = frameOf(72);
    b.le32(16, static_cast<std::uint32_t>(id));
    // The cast keeps only the low 32 bits of the 64-bit start.
    b.le32(20, static_cast<std::uint32_t>(start));
    b.byte(24, result);
    le16(b, 25, count);
    b.le32(27, prizes);
    text(b, 31, msg);
    return b;
}

// Result 0 is a refusal. The message is the start text in brackets followed by the server's
// reason, and the record keeps both SignedUp and SignedCount at 0.
TEST_F(MatchTest, SignUpRefusedShowsWhyAndKeepsTheRecord) {
    matchesOn({5});
    decode(signUp(5, kStart, 0, 9, 0, "人数已满"));
    EXPECT_EQ(lastMessage(), "报名(" + startText(kStart) + ")：人数已满");
    EXPECT_EQ(rec(1).SignedUp, 0);
    EXPECT_EQ(rec(1).SignedCount, 0);
}

TEST_F(MatchTest, SignUpAcceptedForTheShownRound) {
    matchesOn({5});
    // The fake clock is advanced so LastUpdate must come from the clock at decode time and cannot
    // match a zero left in place.
    t.rt.advance(1234);
    decode(signUp(5, kStart, 1, 17, 40, "成功"));
    EXPECT_EQ(rec(1).SignedUp, 1);
    EXPECT_EQ(rec(1).SignedCount, 17);
    EXPECT_EQ(rec(1).LastUpdate, t.rt.nowMs());
    EXPECT_EQ(lastMessage(), "报名(" + startText(kStart) + ")：成功");
}

// An accepted sign-up whose start equals NextStartText moves that round in as the current one.
// StartText and StartSeconds take the frame's start, NextStartText is left as it was, and
// RoundState falls from 7 to 0.
TEST_F(MatchTest, SignUpAcceptedForTheNextRoundMovesTheRecord) {
    matchesOn({5});
    rec(1).NextStartText = startText(kStart + 3600);
    rec(1).RoundState = 7;
    decode(signUp(5, kStart + 3600, 1, 3, 0, "ok"));
    EXPECT_EQ(rec(1).StartText, startText(kStart + 3600));
    EXPECT_EQ(rec(1).StartSeconds, kStart + 3600);
    EXPECT_EQ(rec(1).NextStartText, startText(kStart + 3600));
    EXPECT_EQ(rec(1).RoundState, 0);
    EXPECT_EQ(rec(1).SignedCount, 3);
    EXPECT_EQ(rec(1).SignedUp, 1);
}

// An empty StartText on the record blocks the sign-up, but the message still reaches the history
// once. A frame for id 6, which is not in the current list, adds no message at all.
TEST_F(MatchTest, SignUpForAnEmptyRecordOrAnUnknownMatch) {
    matchesOn({5});
    rec(1).StartText.clear();
    decode(signUp(5, kStart, 1, 3, 0, "ok"));
    EXPECT_EQ(rec(1).SignedUp, 0);
    EXPECT_EQ(history().size(), 1u);
    decode(signUp(6, kStart, 1, 3, 0, "ok"));  // not a current match: no message
    EXPECT_EQ(history().size(), 1u);
}

// A sign-up that arrives before the list is ready switches matches off. It clears the download
// flag, hides and disables the sort and open-match buttons, and leaves the record untouched.
TEST_F(MatchTest, SignUpWhileTheListIsNotReadySwitchesMatchesOff) {
    matchesOn({5});
    m().g_bMatchListReady = false;
    m().g_bMatchDownload = true;
    f().ImgShowSort.setVisible(true);
    f().ImgOpenMatchBtn.Visible = true;
    decode(signUp(5, kStart, 1, 3, 0, "ok"));
    EXPECT_FALSE(m().g_bMatchOn);
    EXPECT_FALSE(m().g_bMatchDownload);
    EXPECT_FALSE(f().ImgShowSort.face().Visible);
    EXPECT_FALSE(f().ImgShowSort.Enabled());
    EXPECT_FALSE(f().ImgOpenMatchBtn.Visible);
    EXPECT_FALSE(f().ImgOpenMatchBtn.Enabled);
    EXPECT_EQ(rec(1).SignedUp, 0);
}

// A count above 32767 drops the whole frame: no record change and no message.
TEST_F(MatchTest, SignUpWithACountAbove32767IsDropped) {
    matchesOn({5});
    decode(signUp(5, kStart, 1, 40000, 0, "ok"));
    EXPECT_EQ(rec(1).SignedUp, 0);
    EXPECT_TRUE(history().empty());
}

TEST_F(MatchTest, SignUpRefreshesTheDetailThatShowsTheMatch) {
    matchesOn({5});
    configured();
    // Lays out the match panel's controls as the configuration load would, so the detail labels
    // exist before they are redrawn.
    matches::initMatchUI(c());  // laid out when the configuration loaded
    rec(1).ConfigIndex = 1;
    // CurMatchShow holds an empty entry 0 and a copy of the record as entry 1. ConfigIndex 1 ties
    // that entry to the configured match.
    m().CurMatchShow = {CurMatchRec{}, rec(1)};
    m().CurMatchShowNum = 1;
    f().Pic_matchDetail.Visible = true;
    f().LblShowName.Caption = titleOf(5);
    f().LblShowInfo[0].Caption = startText(kStart);
    decode(signUp(5, kStart, 1, 3, 0, "ok"));
    // The detail of entry 1 is drawn again, now signed up.
    EXPECT_EQ(m().CurMatchShow[1].SignedUp, 1);
    EXPECT_EQ(std::string(f().LblShowName.Tag), "1");
    EXPECT_EQ(std::string(f().LblShowName.Caption), titleOf(5));
    EXPECT_EQ(std::string(f().LblShowInfo[0].Caption), startText(kStart));
    EXPECT_EQ(std::string(f().LblShowInfo[1].Caption), "2-8");
    // A signed-up entry shows the signed mark in the detail and hides the sign-up button.
    EXPECT_TRUE(f().ImgShowSign.Visible);
    EXPECT_FALSE(f().ImgSign.Visible);
}

// ---- 73: sign-up withdrawn ---------------------------------------------------------------

TEST_F(MatchTest, CancelSignUp) {
    // Result 1 clears SignedUp and result 2 leaves it at 1. In both cases the text from offset 25
    // is shown as it stands, with no start text added.
    struct Case {
        std::uint8_t result;
        std::uint8_t signedUp;
    };
    for (const Case tc : {Case{1, 0}, Case{2, 1}}) {
        matchesOn({5});
        rec(1).SignedUp = 1;
        auto b = frameOf(73);
        // Bytes 20 to 23 are left zero; this command reads no start for the round.
        b.le32(16, 5);
        b.byte(24, tc.result);
        text(b, 25, "取消报名");
        decode(b);
        EXPECT_EQ(rec(1).SignedUp, tc.signedUp);
        EXPECT_EQ(lastMessage(), "取消报名");
    }
}

// ---- 74: own matches -------------------------------------------------------------------------

FrameBuilder ownList(const std::vector<std::tuple<std::int32_t, std::int64_t, std::uint8_t>>& e,
                     int count = -1) {
    // Own-list layout: a count byte at 16, then 9-byte entries from 17, each an id, a 32-bit start
    // and a state byte. The count can be forced away from the number of entries.
    auto b = frameOf(74);
    b.byte(16, static_cast<std::uint8_t>(count < 0 ? e.size() : count));
    for (std::size_t i = 0; i < e.size(); ++i) {
        b.le32(17 + 9 * i, static_cast<std::uint32_t>(std::get<0>(e[i])));
        b.le32(21 + 9 * i, static_cast<std::uint32_t>(std::get<1>(e[i])));
        b.byte(25 + 9 * i, std::get<2>(e[i]));
    }
    return b;
}

// Matches are configured but the list is not ready. An own list, even an empty one, marks it seen
// and builds page 1. That sets the on and ready flags and shows match 5 in the first row with the
// second row hidden. The show-match and open buttons appear.
TEST_F(MatchTest, OwnListEmptyMarksItSeenAndBuildsTheList) {
    matchesOn({5});
    configured();
    m().g_bMatchListReady = false;
    decode(ownList({}));
    EXPECT_TRUE(m().g_bMyMatchListSeen);
    // Page 1 of the list is drawn and the buttons shown.
    EXPECT_TRUE(m().g_bMatchOn);
    EXPECT_TRUE(m().g_bMatchListReady);
    EXPECT_EQ(m().CurMatchShowNum, 1);
    EXPECT_EQ(std::string(f().Pic_matchDetail.Tag), "1");
    EXPECT_TRUE(f().ImgMatch[0].Visible);
    EXPECT_FALSE(f().ImgMatch[1].Visible);
    EXPECT_EQ(std::string(f().LblMathName[0].Caption), titleOf(5));
    EXPECT_EQ(std::string(f().LblMathStart[0].Tag), "1");
    EXPECT_TRUE(f().ImgShowMatch.face().Visible);
    EXPECT_TRUE(f().ImgOpenMatchBtn.Visible);
}

// Without configured() match 5 has no configuration entry, so no page can be built. Matches go off
// and the list stays not ready, while the show-match button keeps the state it was given.
TEST_F(MatchTest, OwnListThatCannotBeShownTurnsMatchesOff) {
    matchesOn({5});
    matches::initMatchUI(c());  // laid out when the configuration loaded
    f().ImgShowMatch.setVisible(true);
    decode(ownList({}));  // match 5 is not in the configuration: no list page
    EXPECT_FALSE(m().g_bMatchOn);
    EXPECT_FALSE(m().g_bMatchListReady);
    EXPECT_TRUE(f().ImgShowMatch.face().Visible);  // the buttons keep their state
}

// Variant 0 is still downloading with the configuration marked OK; variant 1 is not downloading
// with the configuration not OK. In both cases the list is not built, yet the entries are still
// applied to the records.
TEST_F(MatchTest, OwnListWaitsForTheConfiguration) {
    for (int variant = 0; variant < 2; ++variant) {
        matchesOn({5});
        m().g_bMatchDownload = variant == 0;
        m().g_bMatchConfigOK = variant != 0 ? false : true;
        decode(ownList({{5, kStart, 0}}));
        EXPECT_EQ(rec(1).SignedUp, 1);
    }
}

// With matches off the frame is ignored outright. With the server digest empty, matches are
// switched off instead and the entry for 5 is again not applied.
TEST_F(MatchTest, OwnListIgnoredWhenMatchesAreNotAvailableOrNotNamed) {
    matchesOn({5});
    m().g_bMatchOn = false;
    decode(ownList({{5, kStart, 2}}));
    EXPECT_FALSE(m().g_bMyMatchListSeen);
    EXPECT_EQ(rec(1).SignedUp, 0);
    m().g_bMatchOn = true;
    m().Md5_Server.clear();
    decode(ownList({{5, kStart, 2}}));
    EXPECT_FALSE(m().g_bMatchOn);
    EXPECT_EQ(rec(1).SignedUp, 0);
}

TEST_F(MatchTest, OwnListMarksRoundsAndShowsTheRankingOfARunningOne) {
    matchesOn({5, 6});
    m().g_bMatchConfigOK = false;
    // A state byte of 2 becomes RoundState 1 and 0 stays 0; both mark the record signed up. Id 99
    // has no record and is skipped. The running round, match 6, brings up the enabled ranking
    // button with ListSort.Tag "6".
    decode(ownList({{6, kStart, 2}, {5, kStart, 0}, {99, kStart, 2}}));
    EXPECT_EQ(rec(1).SignedUp, 1);
    EXPECT_EQ(rec(1).RoundState, 0);
    EXPECT_EQ(rec(2).SignedUp, 1);
    EXPECT_EQ(rec(2).RoundState, 1);
    EXPECT_TRUE(f().ImgShowSort.face().Visible);
    EXPECT_TRUE(f().ImgShowSort.Enabled());
    EXPECT_EQ(std::string(f().ListSort.Tag), "6");
    // Shown already: the tag stays.
    decode(ownList({{5, kStart, 2}}));
    EXPECT_EQ(std::string(f().ListSort.Tag), "6");
}

// A count of 255 is held to what fits after offset 17: (272 - 17) / 9 = 28 whole entries. The 28
// written entries are still read and applied.
TEST_F(MatchTest, OwnListCountIsClampedToTheFrame) {
    matchesOn({5});
    m().g_bMatchConfigOK = false;
    std::vector<std::tuple<std::int32_t, std::int64_t, std::uint8_t>> e(28, {5, kStart, 0});
    decode(ownList(e, 255));
    EXPECT_EQ(rec(1).SignedUp, 1);
}

// current and next seed StartText and NextStartText, and own is the start named by the own list.
// The want fields are the expected StartText, NextStartText, NextDuration and StartSeconds.
struct PlaceCase {
    const char* current;
    const char* next;
    const char* own;
    const char* wantCurrent;
    const char* wantNext;
    int wantNextDuration;
    std::int64_t wantSeconds;
};

// PlaceOwnRound takes the own round's start text and its absolute seconds, here 4000. An empty or
// equal current takes it with 4000 seconds. An earlier time becomes current, and the old current
// moves to next with Duration 600 as NextDuration. A later time only goes to next, so StartSeconds
// keeps 77. Times compare within the day, so 00:30 precedes 23:00.
TEST(MatchOwnRounds, PlacedByTimeOfDay) {
    const PlaceCase cases[] = {
        {"", "", "10:00:00", "10:00:00", "", 0, 4000},
        {"10:00:00", "", "10:00:00", "10:00:00", "", 0, 4000},
        {"10:00:00", "", "09:00:00", "09:00:00", "10:00:00", 600, 4000},
        {"10:00:00", "", "11:00:00", "10:00:00", "11:00:00", 600, 77},  // the current stays
        {"23:00:00", "", "00:30:00", "00:30:00", "23:00:00", 600, 4000},
    };
    for (const auto& tc : cases) {
        CurMatchRec r;
        r.StartText = tc.current;
        r.NextStartText = tc.next;
        r.Duration = 600;
        r.DurationText = "10分";
        r.StartSeconds = 77;
        matches::PlaceOwnRound(r, tc.own, 4000);
        EXPECT_EQ(r.StartText, tc.wantCurrent) << tc.own;
        EXPECT_EQ(r.NextStartText, tc.wantNext) << tc.own;
        EXPECT_EQ(r.NextDuration, tc.wantNextDuration) << tc.own;
        EXPECT_EQ(r.StartSeconds, tc.wantSeconds) << tc.own;
    }
}

// ---- 75: match state -----------------------------------------------------------------------

FrameBuilder matchState(std::int32_t id, std::int64_t start, std::uint8_t state,
                        const std::string& msg = "") {
    // State frame layout: id at 16, start at 20, state byte at 24 and message text from 25.
    auto b = frameOf(75);
    b.le32(16, static_cast<std::uint32_t>(id));
    b.le32(20, static_cast<std::uint32_t>(start));
    b.byte(24, state);
    text(b, 25, msg);
    return b;
}

// State 1 for a signed-up record starts the round. RoundState and getCmd75_3 become 1 and
// RoundDone goes from -1 to 0. The champion and ended start are cleared, RankRows shrinks to its
// row 0, and the ranking opens tagged with match 5 while its detail closes. Refresh is enabled
// with tag "0" and the sort time shows the start. The history gets the start announcement, then
// the frame's message.
TEST_F(MatchTest, StateStartedForAJoinedRound) {
    matchesOn({5});
    rec(1).SignedUp = 1;
    rec(1).RankRows.resize(4);
    rec(1).RoundDone = -1;
    rec(1).ChampionName = "x";
    rec(1).EndedStartText = "09:00:00";
    f().Pic_sortDetail.Visible = true;
    decode(matchState(5, kStart, 1, "开始"));
    EXPECT_EQ(rec(1).RoundState, 1);
    EXPECT_EQ(m().getCmd75_3, 1);
    EXPECT_EQ(rec(1).RoundDone, 0);
    EXPECT_EQ(rec(1).ChampionName, "");
    EXPECT_EQ(rec(1).EndedStartText, "");
    EXPECT_EQ(rec(1).RankRows.size(), 1u);
    EXPECT_EQ(rec(1).EndedPrizeLines[0].size(), 1u);
    EXPECT_TRUE(f().ImgShowSort.face().Visible);
    EXPECT_EQ(std::string(f().ListSort.Tag), "5");
    EXPECT_FALSE(f().Pic_sortDetail.Visible);
    EXPECT_TRUE(f().ImgRefresh.Enabled);
    EXPECT_EQ(std::string(f().ImgRefresh.Tag), "0");
    EXPECT_EQ(std::string(f().LblSortTime.Caption), startText(kStart));
    const auto h = history();
    ASSERT_EQ(h.size(), 2u);
    EXPECT_EQ(h[0], startText(kStart) + "比赛开始了！");
    EXPECT_EQ(h[1], "开始");
}

// State 1 for a record that is not signed up clears StartText and LastUpdate. getCmd75_3 stays 0
// and no ranking is shown.
TEST_F(MatchTest, StateStartedForARoundThePlayerIsNotIn) {
    matchesOn({5});
    rec(1).LastUpdate = 5;
    decode(matchState(5, kStart, 1));
    EXPECT_EQ(rec(1).StartText, "");
    EXPECT_EQ(rec(1).LastUpdate, 0);
    EXPECT_EQ(m().getCmd75_3, 0);
    EXPECT_FALSE(f().ImgShowSort.face().Visible);
}

// State 2 ends the round. The ended fields take its start, the count of 30 and a copy of the prize
// lines. The next round becomes current with its duration and duration text, and the next fields,
// sign-up, count and RoundState are reset. g_SortAskTick is zeroed and refresh hidden, while the
// ranking stays open for match 5.
TEST_F(MatchTest, StateEndedMovesToTheNextRound) {
    matchesOn({5});
    rec(1).SignedUp = 1;
    rec(1).SignedCount = 30;
    rec(1).RoundState = 1;
    rec(1).PrizeLines = {
        std::vector<std::string>{"第1名", "第2名"}, {"100金币", "50金币"}, {"", ""}};
    rec(1).NextStartText = startText(kStart + 3600);
    rec(1).NextDuration = 900;
    rec(1).NextDurationText = "15分";
    m().g_SortAskTick = 99;
    f().ImgRefresh.Visible = true;
    decode(matchState(5, kStart, 2));
    const CurMatchRec& r = rec(1);
    EXPECT_EQ(r.EndedStartText, startText(kStart));
    EXPECT_EQ(r.EndedCount, 30);
    EXPECT_EQ(r.EndedPrizeLines[1][1], "50金币");
    EXPECT_EQ(r.StartText, startText(kStart + 3600));
    EXPECT_EQ(r.Duration, 900);
    EXPECT_EQ(r.DurationText, "15分");
    EXPECT_EQ(r.NextStartText, "");
    EXPECT_EQ(r.NextDuration, 0);
    EXPECT_EQ(r.SignedUp, 0);
    EXPECT_EQ(r.SignedCount, 0);
    EXPECT_EQ(r.RoundState, 0);
    EXPECT_EQ(m().g_SortAskTick, 0);
    EXPECT_FALSE(f().ImgRefresh.Visible);
    EXPECT_TRUE(f().ImgShowSort.face().Visible);
    EXPECT_EQ(std::string(f().ListSort.Tag), "5");
    EXPECT_EQ(history().front(), startText(kStart) + "比赛结束了！");
}

// State 3 cuts RankRows back to one row and clears the ended start and the count. It hides both
// the ranking button and its detail. With no next round known the start text stays.
TEST_F(MatchTest, StateDroppedHidesTheRanking) {
    matchesOn({5});
    rec(1).SignedUp = 1;
    rec(1).SignedCount = 8;
    rec(1).RankRows.resize(5);
    rec(1).EndedStartText = "x";
    f().ImgShowSort.setVisible(true);
    f().Pic_sortDetail.Visible = true;
    decode(matchState(5, kStart, 3));
    EXPECT_EQ(rec(1).RankRows.size(), 1u);
    EXPECT_EQ(rec(1).EndedStartText, "");
    EXPECT_EQ(rec(1).SignedCount, 0);
    EXPECT_EQ(rec(1).StartText, startText(kStart));  // no next round known
    EXPECT_FALSE(f().ImgShowSort.face().Visible);
    EXPECT_FALSE(f().Pic_sortDetail.Visible);
}

// Any other state value is stored in RoundState and getCmd75_3 without touching the sign-up. Only
// the frame's message reaches the history.
TEST_F(MatchTest, StateOtherValuesAreOnlyStored) {
    matchesOn({5});
    rec(1).SignedUp = 1;
    decode(matchState(5, kStart, 7, "七"));
    EXPECT_EQ(rec(1).RoundState, 7);
    EXPECT_EQ(m().getCmd75_3, 7);
    EXPECT_EQ(rec(1).SignedUp, 1);
    EXPECT_EQ(history(), std::vector<std::string>{"七"});
}

// Six matches give two pages, since page 2 starts at entry 6 with match 10 and shows a single row.
// The frame's start, kStart + 60, is not the record's, so the record is untouched. Only the
// message is shown and the open page is redrawn, with CurMatchShowNum rebuilt from 1 to 6. The
// detail is filled from that page's first row.
TEST_F(MatchTest, StateOfAnotherRoundOnlyShowsItsTextAndRefreshes) {
    matchesOn({5, 6, 7, 8, 9, 10});
    configured();
    m().CurMatchShow = {CurMatchRec{}, rec(1)};
    m().CurMatchShowNum = 1;
    f().Pic_matchDetail.Visible = true;
    f().Pic_matchDetail.Tag = "2";
    f().LblMathStart[0].Tag = "1";
    decode(matchState(5, kStart + 60, 1, "别的"));
    EXPECT_EQ(rec(1).RoundState, 0);
    EXPECT_EQ(history(), std::vector<std::string>{"别的"});
    // Page 2 of the list is drawn again and the detail shows its first row.
    EXPECT_EQ(m().CurMatchShowNum, 6);
    EXPECT_EQ(std::string(f().Pic_matchDetail.Tag), "2");
    EXPECT_EQ(std::string(f().LblshowPage[0].Caption), "2/2");
    EXPECT_EQ(std::string(f().LblMathStart[0].Tag), "6");
    EXPECT_EQ(std::string(f().LblMathName[0].Caption), titleOf(10));
    EXPECT_FALSE(f().ImgMatch[1].Visible);
    EXPECT_EQ(std::string(f().LblShowName.Tag), "6");
    EXPECT_EQ(std::string(f().LblShowName.Caption), titleOf(10));
    EXPECT_EQ(std::string(f().LblShowInfo[0].Caption), startText(kStart));
    // For an id with no record only the message is shown.
    decode(matchState(77, kStart, 1, "无"));  // not a current match
    EXPECT_EQ(lastMessage(), "无");
}

TEST_F(MatchTest, StateIgnoredWhenMatchesAreNotAvailable) {
    matchesOn({5});
    m().g_bMatchOn = false;
    decode(matchState(5, kStart, 1, "x"));
    EXPECT_TRUE(history().empty());
    EXPECT_EQ(rec(1).RoundState, 0);
}

// ---- 77, 78: place and score --------------------------------------------------------------

FrameBuilder placeFrame(std::uint8_t cmd, std::int32_t id, std::int64_t start, std::uint32_t place,
                        std::uint32_t score) {
    // Place frame layout, shared by 77 and 78: id at 16, start at 20, a 32-bit place at 24 and a
    // 32-bit score at 28.
    auto b = frameOf(cmd);
    b.le32(16, static_cast<std::uint32_t>(id));
    b.le32(20, static_cast<std::uint32_t>(start));
    b.le32(24, place);
    b.le32(28, score);
    return b;
}

// The place text is place/SignedCount, so 12 of 120 gives "12/120". A place of 0 falls back to the
// stored MyPlace, and with both 0 it reads "无排名". The gap is row 1's score minus the own score,
// shown as 0 for first place or when no row 1 exists.
TEST_F(MatchTest, ScoreShowsPlaceScoreAndGap) {
    struct Case {
        std::uint32_t place;
        std::int32_t before;
        std::size_t rows;
        const char* placeText;
        const char* gap;
    };
    const Case cases[] = {
        {12, 0, 2, "12/120", "160"}, {0, 4, 2, "4/120", "160"}, {0, 0, 2, "无排名", "160"},
        {1, 0, 2, "1/120", "0"},     {12, 0, 1, "12/120", "0"},
    };
    for (const auto& tc : cases) {
        matchesOn({5});
        rec(1).SignedCount = 120;
        rec(1).MyPlace = tc.before;
        rec(1).RankRows.resize(tc.rows);
        if (tc.rows > 1)
            rec(1).RankRows[1] = {"lead", 500};
        decode(placeFrame(77, 5, kStart, tc.place, 340));
        EXPECT_EQ(std::string(f().LblSortInfo[0].Caption), tc.placeText) << tc.place;
        EXPECT_EQ(std::string(f().LblSortInfo[1].Caption), "340");
        EXPECT_EQ(std::string(f().LblSortInfo[2].Caption), tc.gap) << tc.place;
        EXPECT_TRUE(f().LblSortInfo[2].Visible);
        EXPECT_EQ(rec(1).MyScore, 340);
        EXPECT_TRUE(f().ImgShowSort.face().Visible);
        EXPECT_EQ(std::string(f().ListSort.Tag), "5");
    }
}

TEST_F(MatchTest, ScoreForAnotherRoundOrABadPlaceChangesNothing) {
    matchesOn({5});
    // Three frames, each dropped: a start one second off the record's, a place with its top bit
    // set, and an id with no record. None stores a place or score or opens the ranking.
    decode(placeFrame(77, 5, kStart + 1, 3, 10));
    decode(placeFrame(77, 5, kStart, 0x80000003u, 10));
    decode(placeFrame(77, 6, kStart, 3, 10));
    EXPECT_EQ(rec(1).MyPlace, 0);
    EXPECT_EQ(rec(1).MyScore, 0);
    EXPECT_FALSE(f().ImgShowSort.face().Visible);
}

// The final place 3 falls in the range label "第3-5名". Its prize keeps its leading space, so the
// congratulation ends "获得 50金币!". The ranking ask tick is zeroed and refresh hidden and disabled.
TEST_F(MatchTest, FinalFindsThePrizeOfThePlace) {
    matchesOn({5});
    rec(1).PrizeLines = {std::vector<std::string>{"第1名", "第2名", "第3-5名"},
                         {"500金币", "200金币", " 50金币"},
                         {"", "", ""}};
    m().g_SortAskTick = 7;
    f().ImgRefresh.Visible = true;
    f().ImgRefresh.Enabled = true;
    decode(placeFrame(78, 5, kStart, 3, 77));
    EXPECT_EQ(rec(1).MyPlace, 3);
    EXPECT_EQ(m().g_SortAskTick, 0);
    EXPECT_FALSE(f().ImgRefresh.Visible);
    EXPECT_FALSE(f().ImgRefresh.Enabled);
    // The congratulation may span several history entries, so they are joined before comparing.
    const std::string all = joined(history());
    EXPECT_EQ(all, "恭喜您在" + startText(kStart) + "开始的比赛中取得第3名!获得 50金币!");
    EXPECT_EQ(std::string(f().LblInfoLMatch[4].Caption), "无");
}

// Unlike 77, a final place of 0 overwrites MyPlace with 0. With no prize found no message is added
// and LblInfoLMatch[4] keeps its caption.
TEST_F(MatchTest, FinalWithoutAPrizeOrWithPlaceZero) {
    matchesOn({5});
    rec(1).MyPlace = 4;
    rec(1).PrizeLines = {std::vector<std::string>{"第1名"}, {"500金币"}, {""}};
    f().LblInfoLMatch.load(4).Caption = "有";
    decode(placeFrame(78, 5, kStart, 0, 5));
    EXPECT_EQ(rec(1).MyPlace, 0);
    EXPECT_TRUE(history().empty());
    EXPECT_EQ(std::string(f().LblInfoLMatch[4].Caption), "有");
    EXPECT_EQ(std::string(f().LblSortInfo[0].Caption), "无排名");
}

// FindRankPrize matches MyPlace against the labels in PrizeLines[0] and returns the prize at the
// same column of PrizeLines[1]. A label with no digits or with two dashes gives nothing for these
// places. The earlier column wins where two overlap: 2000000000 matches both "第2000000000名" and
// the range from 9 and gets "far".
TEST(MatchRankPrize, LabelsAndRanges) {
    struct Case {
        std::int32_t place;
        const char* prize;
    };
    CurMatchRec r;
    r.PrizeLines = {std::vector<std::string>{"第名", "第1名", "第2-3名", "第4-5-6名", "第7名",
                                             "第2000000000名", "第9-12345678901名"},
                    {"none", "one", "two", "many", "seven", "far", "rest"},
                    {"", "", "", "", "", "", ""}};
    // A rank is read in all its digits, however many.
    const Case cases[] = {{1, "one"},          {2, "two"}, {3, "two"},          {5, ""},
                          {7, "seven"},        {8, ""},    {2000000000, "far"}, {200000000, "rest"},
                          {2147483647, "rest"}};
    for (const auto& tc : cases) {
        r.MyPlace = tc.place;
        EXPECT_EQ(matches::FindRankPrize(r), tc.prize) << tc.place;
    }
    // Place 7 matches the label in column 4, but the prize row now has only column 0, so the
    // result is empty.
    r.PrizeLines[1].resize(1);  // a label without its prize cell
    r.MyPlace = 7;
    EXPECT_EQ(matches::FindRankPrize(r), "");
}

// ---- 79: ranking --------------------------------------------------------------------------

FrameBuilder ranking(std::int32_t id, std::int64_t start, std::uint16_t first,
                     const std::vector<std::pair<std::string, std::uint32_t>>& rows,
                     int count = -1) {
    // Ranking frame layout: id at 16, start at 20, a 16-bit first place at 24 and a 16-bit row
    // count at 26. Rows are 36 bytes each from 28: a name up to offset 60 + 36j and a score there.
    // Six rows end at 28 + 6 * 36 = 244, inside the frame.
    auto b = frameOf(79);
    b.le32(16, static_cast<std::uint32_t>(id));
    b.le32(20, static_cast<std::uint32_t>(start));
    le16(b, 24, first);
    le16(b, 26, static_cast<std::uint16_t>(count < 0 ? rows.size() : count));
    for (std::size_t j = 0; j < rows.size() && j < 6; ++j) {
        text(b, 28 + 36 * j, rows[j].first, 60 + 36 * j);
        b.le32(60 + 36 * j, rows[j].second);
    }
    return b;
}

// Scores fall from 600 to 100, and the caller picks the third name so the own name can sit at
// place first + 2.
std::vector<std::pair<std::string, std::uint32_t>> sixRows(const std::string& third) {
    return {{"甲", 600}, {"乙", 500}, {third, 400}, {"丁", 300}, {"戊", 200}, {"己", 100}};
}

TEST_F(MatchTest, RankingFirstPageFindsTheOwnRow) {
    matchesOn({5});
    // The own row is found by comparing names with this user name.
    c().foundations.Detail[0].username = "我自己";
    f().Pic_sortDetail.Visible = true;
    f().ImgUppage[1].Visible = true;
    decode(ranking(5, kStart, 1, sixRows("我自己")));
    // Row 0 plus places 1 to 6 gives 7 rows. The own name at place 3 sets MyPlace 3 and MyScore
    // 400.
    ASSERT_EQ(rec(1).RankRows.size(), 7u);
    EXPECT_EQ(rec(1).RankRows[3].name, "我自己");
    EXPECT_EQ(rec(1).RankRows[6].score, 100);
    EXPECT_EQ(rec(1).MyPlace, 3);
    EXPECT_EQ(rec(1).MyScore, 400);
    // Page 1 is drawn: the heading, then place, name and score of each row.
    std::vector<std::string> drawn;
    f().SortText.forEach([&](int, ui::Label& l) {
        if (l.Visible)
            drawn.push_back(l.Caption);
    });
    const std::vector<std::string> page = {"名次", "昵称", "积分", "1",      "甲",  "600", "2",
                                           "乙",   "500",  "3",    "我自己", "400", "4",   "丁",
                                           "300",  "5",    "戊",   "200",    "6",   "己",  "100"};
    EXPECT_EQ(drawn, page);
    // Six rows fit on one page, so the next-page button and the page label are hidden.
    EXPECT_FALSE(f().ImgUppage[1].Visible);  // one page
    EXPECT_FALSE(f().LblshowPage[1].Visible);
    // The gap to the leader is 600 - 400 = 200.
    EXPECT_EQ(std::string(f().LblSortInfo[2].Caption), "200");
    EXPECT_TRUE(f().ImgShowSort.face().Visible);
}

TEST_F(MatchTest, RankingLaterBlockGrowsTheTableAndCountsPages) {
    matchesOn({5});
    c().foundations.Detail[0].username = "我自己";
    f().Pic_sortDetail.Visible = true;
    f().LblSortInfo[0].Tag = "1";
    // A block starting at place 13 fills rows 13 to 18, so the table grows to 19 entries. The own
    // name at 13 + 2 gives MyPlace 15.
    decode(ranking(5, kStart, 13, sixRows("我自己")));
    EXPECT_EQ(rec(1).RankRows.size(), 19u);
    EXPECT_EQ(rec(1).MyPlace, 15);
    EXPECT_EQ(std::string(f().LblshowPage[1].Caption), "1/2");
    EXPECT_EQ(std::string(f().LblshowPage[1].Tag), "2");
    // SignedCount is 0 here, so the place text reads "15/0".
    EXPECT_EQ(std::string(f().LblSortInfo[0].Caption), "15/0");
}

TEST_F(MatchTest, RankingEdgeFrames) {
    matchesOn({5});
    c().foundations.Detail[0].username = "Me";
    // A frame with no rows still tags the ranking with its match, and the table keeps only row 0.
    decode(ranking(5, kStart, 1, {}));  // no rows: only the ranking's match
    EXPECT_EQ(std::string(f().ListSort.Tag), "5");
    EXPECT_EQ(rec(1).RankRows.size(), 1u);
    // Names are compared case-sensitively.
    decode(ranking(5, kStart, 1, {{"me", 9}}));  // another letter case: not the own row
    EXPECT_EQ(rec(1).MyPlace, 0);
    EXPECT_EQ(rec(1).RankRows.size(), 2u);
    f().ListSort.Tag = "";
    // First place 0 drops the frame, so the cleared tag stays empty.
    decode(ranking(5, kStart, 0, {{"Me", 9}}));  // places count from 1
    EXPECT_EQ(std::string(f().ListSort.Tag), "");
    // A count of 9 is held to six rows, so places 1 to 6 give 7 entries again.
    decode(ranking(5, kStart, 1, sixRows("x"), 9));  // at most six rows in a frame
    EXPECT_EQ(rec(1).RankRows.size(), 7u);
    // The largest 16-bit first place is accepted and becomes MyPlace as is.
    decode(ranking(5, kStart, 65535, {{"Me", 9}}));
    EXPECT_EQ(rec(1).MyPlace, 65535);
}

// ---- 80: configuration ------------------------------------------------------------------------

FrameBuilder config(const std::string& md5, const std::string& url, std::uint32_t base) {
    // Configuration layout: a digest of up to 32 bytes at 16, an address from 48 ended by a zero,
    // three filler bytes, then the 32-bit base coins. The base position depends on the address
    // length: "a/b" ends at 51, so the base sits at 55.
    auto b = frameOf(80);
    for (std::size_t i = 0; i < md5.size() && i < 32; ++i)
        b.byte(16 + i, static_cast<std::uint8_t>(md5[i]));
    const std::size_t zero = 48 + url.size();
    for (std::size_t i = 0; i < url.size(); ++i) b.byte(48 + i, static_cast<std::uint8_t>(url[i]));
    b.byte(zero, 0);
    b.byte(zero + 1, 1).byte(zero + 2, 2).byte(zero + 3, 3);
    b.le32(zero + 4, base);
    return b;
}

TEST_F(MatchTest, ConfigReadsTheBaseCoinsBehindTheAddress) {
    struct Case {
        std::string url;
        std::uint32_t base;
        double want;
    };
    const Case cases[] = {
        {"a/b", 500, 500}, {"", 0, 200}, {"http://h/x.xml", 0xFFFFFFFFu, 4294967295.0}};
    for (const auto& tc : cases) {
        decode(config("ABCDEF0123456789ABCDEF0123456789", tc.url, tc.base));
        EXPECT_EQ(c().economy.roombase, tc.want) << tc.url;
    }
    // Three bytes of address: the base coins at 55..58.
    auto b = frameOf(80);
    // The frame's own zero at 51 ends the three-byte address.
    for (std::size_t i = 0; i < 3; ++i) b.byte(48 + i, 'a');
    b.le32(55, 1234);
    decode(b);
    EXPECT_EQ(c().economy.roombase, 1234);
}

// An address of only spaces (variant 0) or a digest of only spaces (variant 1) counts as missing.
// Matches go off, MyMatchListSeen is cleared, CurMatchNum drops to 0 and the show-match button is
// hidden.
TEST_F(MatchTest, ConfigWithoutAddressOrDigestTurnsMatchesOff) {
    for (int variant = 0; variant < 2; ++variant) {
        matchesOn({5});
        m().g_bMatchDownload = true;
        m().g_bMyMatchListSeen = true;
        f().ImgShowMatch.setVisible(true);
        decode(variant == 0 ? config("abc", "  ", 1) : config("   ", "http://h/m.xml", 1));
        EXPECT_FALSE(m().g_bMatchOn);
        EXPECT_TRUE(m().g_bMatchListReady);  // only the on flag
        EXPECT_TRUE(m().g_bMatchDownload);
        EXPECT_FALSE(m().g_bMyMatchListSeen);
        EXPECT_EQ(m().CurMatchNum, 0);
        EXPECT_FALSE(f().ImgShowMatch.face().Visible);
    }
}

TEST_F(MatchTest, ConfigNamesTheFileAndItsDigest) {
    // Surrounding spaces are trimmed from the address before it is stored.
    decode(config("0123456789ABCDEF0123456789ABCDEF", " http://127.0.0.1:8000/m.xml ", 7));
    EXPECT_EQ(m().MatchFileUrl, "http://127.0.0.1:8000/m.xml");
    EXPECT_EQ(m().Md5_Server, "0123456789ABCDEF0123456789ABCDEF");
    // The file is named after the address; the program folder does not hold it, so it is
    // fetched, capped, and nothing is switched on before it arrives.
    EXPECT_EQ(m().MatchFileName, "m.xml");
    EXPECT_TRUE(m().g_bMatchDownload);
    ASSERT_EQ(t.http.calls.size(), 1u);
    EXPECT_EQ(t.http.calls[0].url, "http://127.0.0.1:8000/m.xml");
    // The fetch goes through the http client with the State's byte cap as its limit.
    EXPECT_EQ(t.http.calls[0].limits.maxBytes, matches::State::kMatchFileMaxBytes);
    EXPECT_FALSE(m().g_bMatchOn);
    EXPECT_FALSE(m().g_bMatchConfigOK);
}

// ---- 81, 90: server time and the automatic sign-up window ----------------------------------

TEST_F(MatchTest, TimeSyncNeedsMatches) {
    // ServerTime is only taken while matches are on or downloading; the first decode has neither
    // flag set.
    auto b = frameOf(81);
    b.le32(16, 1'700'000'123);
    decode(b);
    EXPECT_EQ(m().ServerTime, 0);
    // The download flag alone is enough. The ask tick is cleared, and both the sync and the
    // clock-step ticks take the clock's current time.
    m().g_bMatchDownload = true;
    m().g_TimeAskTick = 55;
    t.rt.advance(4321);
    decode(b);
    EXPECT_EQ(m().ServerTime, 1'700'000'123);
    EXPECT_EQ(m().g_TimeAskTick, 0);
    EXPECT_EQ(m().g_TimeSyncTick, t.rt.nowMs());
    EXPECT_EQ(m().g_ClockStepTick, t.rt.nowMs());
}

TEST_F(MatchTest, MatchParamNeedsNoFlag) {
    // The automatic sign-up window is stored with neither flag set.
    auto b = frameOf(90);
    b.le32(16, 300);
    decode(b);
    EXPECT_EQ(m().g_AutoSignSeconds, 300);
}

// ---- 82: the match list -----------------------------------------------------------------------

struct Listed {
    std::int32_t id;
    std::uint32_t start;
    std::int32_t duration;
    std::uint16_t players;
};

FrameBuilder matchList(const std::vector<Listed>& e, int count = -1) {
    // List layout: a count byte at 16, then 14-byte entries from 17, each an id, a start, a
    // duration and a 16-bit player count. Eighteen entries end at 17 + 18 * 14 = 269, and a
    // nineteenth would not fit.
    auto b = frameOf(82);
    b.byte(16, static_cast<std::uint8_t>(count < 0 ? e.size() : count));
    for (std::size_t i = 0; i < e.size() && i < 18; ++i) {
        b.le32(17 + 14 * i, static_cast<std::uint32_t>(e[i].id));
        b.le32(21 + 14 * i, e[i].start);
        b.le32(25 + 14 * i, static_cast<std::uint32_t>(e[i].duration));
        le16(b, 29 + 14 * i, e[i].players);
    }
    return b;
}

TEST_F(MatchTest, MatchListReplacesTheTable) {
    matchesOn({1, 2, 3, 4});
    rec(1).SignedUp = 1;
    // The table is rebuilt, not merged. Three entries give CurMatchNum 3 and four records with
    // record 0 empty, and the sign-up of the old record 1 is gone. A start with its top bit set
    // gives an empty start text. A fresh record keeps one prize cell and one rank row.
    decode(matchList({{11, kStart, 1800, 100}, {12, 0xFFFFFFFFu, 600, 50}, {13, kStart, 0, 0}}));
    ASSERT_EQ(m().CurMatchNum, 3);
    ASSERT_EQ(m().CurMatch.size(), 4u);
    EXPECT_EQ(rec(0).CId, 0);
    EXPECT_EQ(rec(1).CId, 11);
    EXPECT_EQ(rec(1).StartText, startText(kStart));
    EXPECT_EQ(rec(1).DurationText, matches::TimeNumToStr(c(), 1800, false));
    EXPECT_EQ(rec(1).PlayerCount, 100);
    EXPECT_EQ(rec(1).SignedUp, 0);
    EXPECT_EQ(rec(2).StartText, "");
    EXPECT_EQ(rec(2).DurationText, matches::TimeNumToStr(c(), 600, false));
    EXPECT_EQ(rec(3).DurationText, matches::TimeNumToStr(c(), 0, false));
    EXPECT_EQ(rec(3).PrizeLines[2].size(), 1u);
    EXPECT_EQ(rec(3).RankRows.size(), 1u);
    EXPECT_EQ(matches::FindCurMatchIndex(m(), 12), 2);
}

// A missing digest, an empty list or matches already off each switch matches off. The list goes
// not ready and the show-match button is hidden, while the old table stays with rec(1).CId still
// 1.
TEST_F(MatchTest, MatchListThatCannotBeTakenSwitchesMatchesOff) {
    for (int variant = 0; variant < 3; ++variant) {
        matchesOn({1});
        if (variant == 0)
            m().Md5_Server.clear();
        if (variant == 2)
            m().g_bMatchOn = false;
        f().ImgShowMatch.setVisible(true);
        decode(variant == 1 ? matchList({}) : matchList({{11, kStart, 60, 1}}));
        EXPECT_FALSE(m().g_bMatchOn);
        EXPECT_FALSE(m().g_bMatchListReady);
        EXPECT_FALSE(f().ImgShowMatch.face().Visible);
        EXPECT_EQ(rec(1).CId, 1);
    }
}

TEST_F(MatchTest, MatchListCountIsClampedAndBadEntriesDropTheFrame) {
    matchesOn({1});
    std::vector<Listed> e;
    for (int i = 0; i < 18; ++i) e.push_back({100 + i, static_cast<std::uint32_t>(kStart), 60, 4});
    // A count of 40 is held to the 18 entries that fit; record 18 holds id 100 + 17 = 117.
    decode(matchList(e, 40));
    EXPECT_EQ(m().CurMatchNum, 18);
    EXPECT_EQ(rec(18).CId, 117);
    // One bad entry drops the whole frame, so the previous 18 records remain.
    decode(matchList({{5, kStart, 60, 40000}}));  // a player count above 32767
    EXPECT_EQ(m().CurMatchNum, 18);
    decode(matchList({{-5, kStart, 60, 1}}));  // an id with its top bit set
    EXPECT_EQ(m().CurMatchNum, 18);
}

// ---- 83: next round ------------------------------------------------------------------------

FrameBuilder nextRound(std::int32_t id, std::uint32_t start, std::int32_t duration) {
    // Next-round layout: id at 16, start at 20, duration at 24.
    auto b = frameOf(83);
    b.le32(16, static_cast<std::uint32_t>(id));
    b.le32(20, start);
    b.le32(24, static_cast<std::uint32_t>(duration));
    return b;
}

// The absolute start travels with the start text it was read with; a start known only as
// text (or none) leaves 0.
TEST_F(MatchTest, StartSecondsGoWithTheStartText) {
    matchesOn({5});
    // A start of 0x80000000 has its top bit set, so the second record gets neither a start text
    // nor seconds.
    decode(matchList({{5, kStart, 600, 8}, {6, 0x80000000u, 600, 8}}));
    ASSERT_EQ(m().CurMatchNum, 2);
    EXPECT_EQ(rec(1).StartSeconds, kStart);
    EXPECT_EQ(rec(2).StartText, "");
    EXPECT_EQ(rec(2).StartSeconds, 0);
    // The own list names the round the record shows.
    configured();
    rec(1).StartSeconds = 0;
    decode(ownList({{5, kStart, 0}}));
    EXPECT_EQ(rec(1).StartSeconds, kStart);
    // The next round becomes the current one between rounds; while one runs it is only kept.
    decode(nextRound(5, kStart + 3600, 1200));
    EXPECT_EQ(rec(1).StartText, startText(kStart + 3600));
    EXPECT_EQ(rec(1).StartSeconds, kStart + 3600);
    m().getCmd75_3 = 1;
    decode(nextRound(5, kStart + 7200, 1200));
    // With getCmd75_3 at 1 the new start is only kept as next, so StartSeconds stays at kStart +
    // 3600.
    EXPECT_EQ(rec(1).StartSeconds, kStart + 3600);
    // The round ends: the kept next round comes up with its text only.
    rec(1).SignedUp = 1;
    rec(1).RoundState = 1;
    decode(matchState(5, kStart + 3600, 2));
    EXPECT_EQ(rec(1).StartText, startText(kStart + 7200));
    EXPECT_EQ(rec(1).StartSeconds, 0);
    // A round that starts without the player clears its start.
    rec(1).StartSeconds = kStart + 7200;
    rec(1).SignedUp = 0;
    decode(matchState(5, kStart + 7200, 1));
    EXPECT_EQ(rec(1).StartText, "");
    EXPECT_EQ(rec(1).StartSeconds, 0);
}

// While a round runs (getCmd75_3 1) the next round is only stored with its duration and duration
// text. The current start and sign-up stay, and getCmd75_3 is reset to 0 by this frame.
TEST_F(MatchTest, NextRoundWhileARoundRunsIsOnlyKept) {
    matchesOn({5});
    rec(1).SignedUp = 1;
    m().getCmd75_3 = 1;
    decode(nextRound(5, kStart + 3600, 1200));
    EXPECT_EQ(rec(1).NextStartText, startText(kStart + 3600));
    EXPECT_EQ(rec(1).NextDuration, 1200);
    EXPECT_EQ(rec(1).NextDurationText, matches::TimeNumToStr(c(), 1200, false));
    EXPECT_EQ(rec(1).StartText, startText(kStart));
    EXPECT_EQ(rec(1).SignedUp, 1);
    EXPECT_EQ(m().getCmd75_3, 0);
}

// Between rounds the next round replaces the current one. Duration is taken, the next fields are
// emptied, and sign-up, count and RoundState are reset.
TEST_F(MatchTest, NextRoundBecomesCurrent) {
    matchesOn({5});
    rec(1).SignedUp = 1;
    rec(1).SignedCount = 9;
    rec(1).RoundState = 2;
    decode(nextRound(5, kStart + 3600, 1200));
    EXPECT_EQ(rec(1).StartText, startText(kStart + 3600));
    EXPECT_EQ(rec(1).Duration, 1200);
    EXPECT_EQ(rec(1).NextStartText, "");
    EXPECT_EQ(rec(1).NextDuration, 0);
    EXPECT_EQ(rec(1).SignedUp, 0);
    EXPECT_EQ(rec(1).SignedCount, 0);
    EXPECT_EQ(rec(1).RoundState, 0);
    // A start with its top bit set gives an empty start text rather than dropping the frame.
    decode(nextRound(5, 0x80000000u, 60));  // no start time
    EXPECT_EQ(rec(1).StartText, "");
}

// With matches off the frame clears the ready flag and stores nothing.
TEST_F(MatchTest, NextRoundWithoutMatchesSwitchesThemOff) {
    matchesOn({5});
    m().g_bMatchOn = false;
    m().g_bMatchListReady = true;
    decode(nextRound(5, kStart + 3600, 1200));
    EXPECT_FALSE(m().g_bMatchListReady);
    EXPECT_EQ(rec(1).NextStartText, "");
}

// ---- 87, 88: counts ---------------------------------------------------------------------

TEST_F(MatchTest, MatchCountForTheCurrentOrAnotherRound) {
    matchesOn({5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15});
    configured();
    // Count frame layout: id at 16, start at 20, a 16-bit count at 24 and a 32-bit value at 26. A
    // start equal to the record's sets SignedCount, any other start sets NextSignedCount.
    auto b = frameOf(87);
    b.le32(16, 5);
    b.le32(20, static_cast<std::uint32_t>(kStart));
    le16(b, 24, 44);
    b.le32(26, 60);
    decode(b);
    EXPECT_EQ(rec(1).SignedCount, 44);
    EXPECT_EQ(rec(1).NextSignedCount, 0);
    b.le32(20, static_cast<std::uint32_t>(kStart + 60));
    le16(b, 24, 12);
    decode(b);
    EXPECT_EQ(rec(1).SignedCount, 44);
    EXPECT_EQ(rec(1).NextSignedCount, 12);
    // The panel is closed: nothing is drawn.
    EXPECT_EQ(std::string(f().LblShowName.Tag), "");
    EXPECT_EQ(std::string(f().LblMathName[0].Caption), "");
    // With the panel open: the page is redrawn and the first row's detail shown.
    m().CurMatchShowNum = 1;
    m().CurMatchShow.resize(2);
    f().Pic_matchDetail.Visible = true;
    f().Pic_matchDetail.Tag = "3";
    f().LblMathStart[0].Tag = "1";
    decode(b);
    EXPECT_EQ(std::string(f().Pic_matchDetail.Tag), "3");
    EXPECT_EQ(std::string(f().LblshowPage[0].Caption), "3/3");
    EXPECT_EQ(std::string(f().LblMathStart[0].Tag), "11");
    EXPECT_EQ(std::string(f().LblMathName[0].Caption), titleOf(15));
    // The first row's entry is read before the page is drawn again.
    EXPECT_EQ(std::string(f().LblShowName.Tag), "1");
    EXPECT_EQ(std::string(f().LblShowName.Caption), titleOf(5));
}

// Frame 88 redraws only when the prizes can be rebuilt. Match 5 has no configuration, so
// InitMatchPrize fails and the page stays blank.
TEST_F(MatchTest, MatchRefreshNeedsItsPrizesRebuilt) {
    matchesOn({5});
    m().CurMatchShowNum = 1;
    m().CurMatchShow.resize(2);
    f().Pic_matchDetail.Visible = true;
    auto b = frameOf(88);
    b.le32(16, 5);
    b.le32(20, static_cast<std::uint32_t>(kStart));
    b.le32(24, 80);
    decode(b);  // nothing rebuilt the prizes, so nothing is redrawn
    EXPECT_EQ(std::string(f().LblMathName[0].Caption), "");
    EXPECT_FALSE(matches::InitMatchPrize(m(), 5, 80, startText(kStart)));
}

// ---- 89: champion -----------------------------------------------------------------------

FrameBuilder champion(std::int32_t id, std::int64_t start, const std::string& name,
                      const std::string& prize) {
    // Champion layout: id at 16, start at 20, a name from 24 up to offset 56 and the prize text
    // from 56.
    auto b = frameOf(89);
    b.le32(16, static_cast<std::uint32_t>(id));
    b.le32(20, static_cast<std::uint32_t>(start));
    text(b, 24, name, 56);
    text(b, 56, prize);
    return b;
}

TEST_F(MatchTest, ChampionIsAnnounced) {
    matchesOn({5});
    // The line's load counts its waiting messages plus one for a running timer.
    const int waiting = f().moveWord1.waiting() + (f().moveWord1.timerOn() ? 1 : 0);
    decode(champion(5, kStart - 3600, "阿梅", "500金币"));
    const CurMatchRec& r = rec(1);
    EXPECT_EQ(r.LastStartText, startText(kStart - 3600));
    EXPECT_EQ(r.ChampionName, "阿梅");
    EXPECT_EQ(r.ChampionPrize, "500金币");
    // A champion frame sets RoundDone to -1, the value a started round resets to 0.
    EXPECT_EQ(r.RoundDone, -1);
    const auto h = history();
    ASSERT_EQ(h.size(), 3u);
    EXPECT_EQ(h[0], "冠军(" + r.LastStartText + ")：阿梅");
    EXPECT_EQ(h[1], "冠军奖励：500金币");
    EXPECT_EQ(h[2], "下一场比赛开始接受报名!");
    // The scrolling line holds more messages than before.
    EXPECT_GT(f().moveWord1.waiting() + (f().moveWord1.timerOn() ? 1 : 0), waiting);
}

TEST_F(MatchTest, ChampionOfTheEndedRoundAnnouncesTheNextSignUp) {
    matchesOn({5});
    rec(1).EndedStartText = startText(kStart - 3600);
    media::MoveWord& line = f().moveWord1;
    decode(champion(5, kStart - 3600, "阿梅", "500金币"));
    // Two messages: the one on show and one waiting.
    EXPECT_EQ(line.waiting(), 2);
    // With the start text cleared, a second champion frame adds only one more waiting message.
    rec(1).StartText.clear();
    decode(champion(5, kStart - 3600, "阿梅", "500金币"));
    EXPECT_EQ(line.waiting(), 3);
    decode(champion(6, kStart - 3600, "x", "y"));  // not a current match
    EXPECT_EQ(line.waiting(), 3);
}

TEST_F(MatchTest, ChampionNameStaysInItsField) {
    matchesOn({5});
    auto b = champion(5, kStart, "", "奖");
    // The name field's 32 bytes, offsets 24 to 55, hold no zero, so only the field end stops the
    // read.
    for (std::size_t i = 24; i <= 55; ++i) b.byte(i, 'n');
    b.byte(55, 0xC4);  // a lead byte whose trail would be the prize's first byte
    decode(b);
    // Offsets 24 to 54 give 31 bytes. The lead byte at 55 is dropped, and the prize read from 56
    // is left whole.
    EXPECT_EQ(rec(1).ChampionName, std::string(31, 'n'));
    EXPECT_EQ(rec(1).ChampionPrize, "奖");
}

}  // namespace
}  // namespace matchtest
