// The fee texts, the prize-table parser, a current match's own prize lines, the shown-match
// list and the duration and moment texts.
#include "match_fixture.h"
#include "matches/clock.h"

namespace {

using matches::GoodsName;
using matchtest::MatchTest;

// Goods are id, name and unit. Id 5 appears twice, and the results show that the first entry wins.
const std::vector<GoodsName> kGoods = {{5, "喇叭", "个"}, {7, "鲜花", "朵"}, {5, "重复", "件"}};

// Fees are "key:count" parts split by ";" with spaces trimmed. "g" means coins and other keys are
// goods ids, printed without a unit; unknown or overflowing ids are skipped. A part without a
// colon or an empty part ends the text. A part with two colons, or an upper-case "G", leaves it
// empty.
TEST(FeeText, CoinsAndGoodsJoinedByPlus) {
    struct Row {
        const char* ex;
        const char* text;
    } rows[] = {
        {"g:100", "100金币"},
        {"g:100;", "100金币"},
        {"g:100;5:2", "100金币+2喇叭"},
        {"9:1;g:5", "5金币"},
        {" g:1 ; 7:3 ", "1金币+3鲜花"},
        {"g:1;;7:3", "1金币"},
        {"g:1;7;g:2", "1金币"},
        {"g:1:2;g:3", ""},
        {"G:4", ""},
        {"", ""},
        // Keys are read as the file's number attributes are: an exponent counts.
        {"0.5e1:2;g:1", "2喇叭+1金币"},
        {"5e0:3", "3喇叭"},
        {"1e400:3;g:1", "1金币"},
    };
    for (const Row& r : rows) EXPECT_EQ(matches::FeeTextOf(r.ex, kGoods), r.text) << r.ex;
}

// Rows 0, 1 and 2 hold place texts, prize texts and jade counts. Key 1 gives jades and is written
// as a multiplier. A place whose fees yield nothing keeps its place text and ends the table, and
// the next place gets an empty slot. Bad parts like "x" and non-positive counts are skipped, and
// counts are printed as written.
TEST(PrizeLines, EachPlaceParsedUntilTheFirstThatDoesNot) {
    struct Row {
        const char* pz;
        std::vector<std::string> places, prizes, jades;
    } rows[] = {
        {"1;g:1000;1:3|2;g:500;1:2|3;g:200",
         {"第1名", "第2名", "第3名"},
         {"1000金币+翡翠奖励×3", "500金币+翡翠奖励×2", "200金币"},
         {"3", "2", ""}},
        {"1;g:100|2", {"第1名", ""}, {"100金币", ""}, {"", ""}},
        {"1;|2;g:50", {"第1名", ""}, {"", ""}, {"", ""}},
        {"1;g:100;x|2;g:50", {"第1名", "第2名"}, {"100金币", "50金币"}, {"", ""}},
        {"1;g:0;g:-5", {"第1名"}, {""}, {""}},
        {"1;9:1;5:2;7:1", {"第1名"}, {"2个喇叭+1朵鲜花"}, {""}},
        {"1;g:10|", {"第1名", ""}, {"10金币", ""}, {"", ""}},
        {" 4-10;g:5 ", {"第4-10名"}, {"5金币"}, {""}},
        {";g:5|2;g:1", {"", ""}, {"", ""}, {"", ""}},
        {"", {}, {}, {}},
        // Keys and counts are read as the file's number attributes are: an exponent counts.
        {"1;0.1e1:4;7e0:2;g:1e0", {"第1名"}, {"翡翠奖励×4+2朵鲜花+1e0金币"}, {"4"}},
        {"1;g:1e-1;g:0e5;1:-1e400;5:1e400", {"第1名"}, {"1e-1金币+1e400个喇叭"}, {""}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.pz);
        const matches::PrizeTable t = matches::PrizeLinesOf(r.pz, kGoods);
        EXPECT_EQ(t[0], r.places);
        EXPECT_EQ(t[1], r.prizes);
        EXPECT_EQ(t[2], r.jades);
    }
}

// "第a名" covers a and "第a-b名" covers a to b inclusive. Extra dashes, missing numbers or overflowing
// numbers cover nothing.
TEST(PrizeLines, PlaceTextsCoverTheirPlaces) {
    struct Row {
        const char* text;
        int place;
        bool covers;
    } rows[] = {
        {"第1名", 1, true},      {"第1名", 2, false},     {"第2-10名", 5, true},
        {"第2-10名", 11, false}, {"第2-10名", 2, true},   {"第名", 0, false},
        {"名", 0, false},        {"第1-2-3名", 2, false}, {"第1e1名", 10, true},
        {"第2-1e1名", 9, true},  {"第1e400名", 1, false},
    };
    for (const Row& r : rows)
        EXPECT_EQ(matches::PlaceTextCovers(r.text, r.place), r.covers) << r.text << " " << r.place;
}

// Jades are the multiplier times the player count, cut to a whole number. Count 0 uses PlayerCount
// 7, so 1.5 × 7 = 10.5 gives 10. A count of 3 with a matching start gives 9 and 4, while a
// differing start refuses and keeps the lines. A count of 2e9 gives 6e9, past 32 bits.
TEST_F(MatchTest, OwnPrizeLinesCountTheJadesForThePlayers) {
    auto& m = c.matches;
    m.AllMatch.resize(2);
    m.AllMatchNum = 1;
    m.AllMatch[1].id = 101;
    m.AllMatch[1].PrizeLines = matches::PrizeLinesOf("1;g:1000;1:3|2;g:500;1:1.5|3;g:200", {});
    auto& r = announce(101, "20:00:00");
    r.ConfigIndex = 1;
    r.PlayerCount = 7;
    struct Row {
        std::int32_t count;
        const char* start;
        bool ok;
        std::vector<std::string> prizes;
    } rows[] = {
        {20, "", true, {"1000金币+60个翡翠", "500金币+30个翡翠", "200金币"}},
        {0, "", true, {"1000金币+21个翡翠", "500金币+10个翡翠", "200金币"}},
        {3, "20:00:00", true, {"1000金币+9个翡翠", "500金币+4个翡翠", "200金币"}},
        {5, "21:00:00", false, {"1000金币+9个翡翠", "500金币+4个翡翠", "200金币"}},
        {2000000000,
         "",
         true,
         {"1000金币+6000000000个翡翠", "500金币+3000000000个翡翠", "200金币"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.count);
        EXPECT_EQ(matches::InitMatchPrize(m, 101, row.count, row.start), row.ok);
        EXPECT_EQ(m.CurMatch[1].PrizeLines[1], row.prizes);
    }
    // With no players from either source the jades are 0.
    m.CurMatch[1].PlayerCount = 0;
    EXPECT_TRUE(matches::InitMatchPrize(m, 101, 0, ""));
    EXPECT_EQ(m.CurMatch[1].PrizeLines[1][0], "1000金币+0个翡翠");
    // Refusals leave the lines.
    EXPECT_FALSE(matches::InitMatchPrize(m, 0, 5, ""));
    EXPECT_FALSE(matches::InitMatchPrize(m, 999, 5, ""));
    m.CurMatch[1].ConfigIndex = 2;
    EXPECT_FALSE(matches::InitMatchPrize(m, 101, 5, ""));
    EXPECT_EQ(m.CurMatch[1].PrizeLines[1][0], "1000金币+0个翡翠");
    // A multiplier beyond a double's range: no players win no jades, others the most there are.
    m.CurMatch[1].ConfigIndex = 1;
    m.AllMatch[1].PrizeLines = matches::PrizeLinesOf("1;1:1e400", {});
    EXPECT_TRUE(matches::InitMatchPrize(m, 101, 0, ""));
    EXPECT_EQ(m.CurMatch[1].PrizeLines[1][0], "0个翡翠");
    EXPECT_TRUE(matches::InitMatchPrize(m, 101, 3, ""));
    EXPECT_EQ(m.CurMatch[1].PrizeLines[1][0], "9200000000000000000个翡翠");
}

// Each current match yields a copy with RoundDone 0. One that has finished with a last start text
// also yields a finished copy right after it, with that start, and sign-up, state and count
// zeroed. Match 2, announced with an empty start, gets no entry, so ids read 1, 1, 3.
TEST_F(MatchTest, TheShownListHasTheCurrentAndTheFinishedRounds) {
    auto& m = c.matches;
    matches::splitMatchInfo(m);
    EXPECT_EQ(m.CurMatchShowNum, 0);
    auto& a = announce(1, "10:00:00", 1);
    a.SignedUp = 1;
    a.SignedCount = 12;
    a.LastStartText = "08:00:00";
    a.RoundDone = -1;
    announce(2, "");
    auto& cc = announce(3, "12:00:00");
    cc.RoundDone = -1;  // finished, but its start text is empty: no finished entry
    matches::splitMatchInfo(m);
    ASSERT_EQ(m.CurMatchShowNum, 3);
    EXPECT_EQ(m.CurMatchShow[1].CId, 1);
    EXPECT_EQ(m.CurMatchShow[1].RoundDone, 0);
    EXPECT_EQ(m.CurMatchShow[1].SignedCount, 12);
    EXPECT_EQ(m.CurMatchShow[2].CId, 1);
    EXPECT_EQ(m.CurMatchShow[2].StartText, "08:00:00");
    EXPECT_EQ(m.CurMatchShow[2].RoundDone, -1);
    EXPECT_EQ(m.CurMatchShow[2].SignedUp, 0);
    EXPECT_EQ(m.CurMatchShow[2].RoundState, 0);
    EXPECT_EQ(m.CurMatchShow[2].SignedCount, 0);
    EXPECT_EQ(m.CurMatchShow[3].CId, 3);
    // The copies are copies.
    m.CurMatch[1].SignedCount = 13;
    EXPECT_EQ(m.CurMatchShow[1].SignedCount, 12);
}

// Units run from days to seconds, and zero units are dropped, so 3600 gives one hour. A whole day
// still ends in "0秒", and zero or negative gives "0秒".
TEST(TimeText, DurationsInWords) {
    struct Row {
        std::int64_t seconds;
        const char* text;
    } rows[] = {
        {59, "59秒"},    {60, "1分"},    {90, "1分30秒"},   {3725, "1小时2分5秒"},
        {3600, "1小时"}, {3000, "50分"}, {86400, "1天0秒"}, {90061, "1天1小时1分1秒"},
        {0, "0秒"},      {-5, "0秒"},    {3, "3秒"},
    };
    for (const Row& r : rows) EXPECT_EQ(matches::DurationText(r.seconds), r.text) << r.seconds;
}

TEST_F(MatchTest, MomentsAreTimesOfDayInANormalRoom) {
    const std::int64_t t = 1765712096;  // 2025-12-14 11:34:56
    c.matches.G_MatchType = 1;
    // Type 1 prints only the time of day, and type 2 adds month and day. A false flag prints a
    // duration instead.
    EXPECT_EQ(matches::TimeNumToStr(c, t, true), "11:34:56");
    EXPECT_EQ(matches::TimeNumToStr(c, 3725, false), "1小时2分5秒");
    c.matches.G_MatchType = 2;
    EXPECT_EQ(matches::TimeNumToStr(c, t, true), "12-14 11:34:56");
    EXPECT_EQ(matches::DateTimeText(t), "2025-12-14 11:34:56");
    // The results are in UTC, and the last case checks a leap day.
    EXPECT_EQ(matches::DateTimeText(0), "1970-01-01 00:00:00");
    EXPECT_EQ(matches::DateTimeText(951782400), "2000-02-29 00:00:00");
}

}  // namespace
