// The score sheet's text, line by line, for a table of frames.
#include "result/score_sheet.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "result_frames.h"

namespace {

using namespace resulttest;
using result::BuildScoreSheet;
using result::ScoreSheet;
using result::SheetContext;
using Lines = std::vector<std::string>;

// The rule line that follows the initial coins in every sheet header.
const std::string kSheetRule = " -------------------  ";
// Hyphen rules: 22 follows the point block, 23 a winner's total and 24 a loser's total or the
// base-coins line.
const std::string k22 = std::string(22, '-');
const std::string k23 = std::string(23, '-');
const std::string k24 = std::string(24, '-');

// The coins are indexed by relative seat 0–3. The own seat flag 4 makes seat flags 4, 8, 1 and 2
// relative seats 0 to 3. Wealth odds "0" keep the subtotal line off.
SheetContext context() {
    SheetContext ctx;
    ctx.coins = {1000, 2000, 3000, 4000};
    ctx.ownSeatFlag = 4;
    ctx.dealText = "第3局 庄家打2";
    ctx.wealthOdds = "0";
    return ctx;
}

// Five header lines, so any plug-in lines start at index 5 and the point lines follow them.
Lines header(const std::string& coins, const std::string& base = "200") {
    return {"   初始：" + coins, kSheetRule, "", "房间底金：" + base + "金币", k24};
}

// Eight lines: each of the four point values followed by a blank.
Lines points(int table, int kitty, int multiplier, int total) {
    return {
        "面 上 分：" + std::to_string(table),      "", "底 牌 分：" + std::to_string(kitty), "",
        "扣底倍数：" + std::to_string(multiplier), "", "总 得 分：" + std::to_string(total), ""};
}

// Takes the left list by value and appends to it, so the golden sheets can be built by chaining.
Lines operator+(Lines a, const Lines& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

Lines empty(int n) {
    return Lines(static_cast<std::size_t>(n), "");
}

struct Row {
    const char* name;
    Hand hand;
    SheetContext ctx;
    int seat;     // relative seat looked at
    Lines sheet;  // State(seat)
    Lines last;   // State(4 + seat)
    result::Colour colour;
};

// Only record 0 is set, and its seat is forced to the own flag 4. The other three keep the Hand
// defaults, so every golden row looks at relative seat 0.
Hand oneRecord(Rec rec, std::uint8_t mode = 1, std::uint8_t cap = 0) {
    Hand h;
    h.mode = mode;
    h.cap = cap;
    h.recs[0] = rec;
    h.recs[0].seat = 4;
    return h;
}

std::vector<Row> rows() {
    std::vector<Row> out;
    // Odds "2" print "财富加倍 ×2" and add a subtotal of half the amount. With odds "0" the rate 3
    // still leaves only the ×0 line.
    SheetContext wealth = context();
    wealth.wealthOdds = "2";
    wealth.wealthRate = 3;
    SheetContext oddsZero = context();
    oddsZero.wealthRate = 3;
    SheetContext plug = context();
    plug.propText[0] = "Bonus00000255";
    plug.propChip[0] = 20;

    // A loser's amount is written with "- " and a space; the total line is repeated after the k24
    // rule, and the final line goes to State(4+seat).
    out.push_back(
        {"no plug-in, no role: a loser of 300",
         oneRecord(
             {.tablePoints = 20, .kittyPoints = 5, .multiplier = 2, .total = 45, .amount = 300}),
         context(),
         0,
         header("1000") + points(20, 5, 2, 45) + Lines{k22} + empty(3) +
             Lines{"", "总分：- 300金币", k24} + Lines{"", "总分：- 300金币"},
         {"最终分：- 300金币"},
         0});
    // Nothing lost still prints as a loss, with a space in place of the minus.
    out.push_back({"a loser of nothing",
                   oneRecord({.total = 7}),
                   context(),
                   0,
                   header("1000") + points(0, 0, 0, 7) + Lines{k22} + empty(3) +
                       Lines{"", "总分： 0金币", k24} + Lines{"", "总分： 0金币"},
                   {"最终分： 0金币"},
                   0});
    out.push_back({"result 2 counts as lost",
                   oneRecord({.amount = 300, .result = 2}),
                   context(),
                   0,
                   header("1000") + points(0, 0, 0, 0) + Lines{k22} + empty(3) +
                       Lines{"", "总分：- 300金币", k24} + Lines{"", "总分：- 300金币"},
                   {"最终分：- 300金币"},
                   0});
    // The banker line plus seven blanks replace the eight point lines, so the separator stays at
    // index 13. A winner gets the level line and a k23 rule. Role 1 sets colour 255.
    out.push_back(
        {"role 1: the banker wins, rebuilt red",
         oneRecord({.tablePoints = 30, .role = 1, .amount = 500, .result = 1, .level = 2}),
         context(),
         0,
         header("1000") + Lines{"本局庄家"} + empty(7) + Lines{k22} +
             Lines{"", "本局升2级", "", "", "总分：500金币", k23} + Lines{"", "", "总分：500金币"},
         {"最终分：500金币"},
         255});
    // 下庄 adds two lines before the blanks, so the separator moves to index 15.
    out.push_back({"role 2: the banker gives up the bank",
                   oneRecord({.role = 2, .amount = 40}),
                   context(),
                   0,
                   header("1000") + Lines{"本局庄家", " ", "下庄"} + empty(7) + Lines{k22} +
                       empty(3) + Lines{"", "总分：- 40金币", k24} + Lines{"", "总分：- 40金币"},
                   {"最终分：- 40金币"},
                   255});
    out.push_back({"role 3: the partner",
                   oneRecord({.role = 3}),
                   context(),
                   0,
                   header("1000") + empty(8) + Lines{k22} + empty(3) +
                       Lines{"", "总分： 0金币", k24} + Lines{"", "总分： 0金币"},
                   {"最终分： 0金币"},
                   255});
    // With no table points, role 4 writes blanks and the next-banker line and takes colour 255.
    // With points (next row) the point lines stay, the colour stays 0, and the next-banker line
    // still follows them.
    out.push_back({"role 4 with no table points: rebuilt red",
                   oneRecord({.role = 4}),
                   context(),
                   0,
                   header("1000") + empty(7) + Lines{"下局庄家", k22} + empty(3) +
                       Lines{"", "总分： 0金币", k24} + Lines{"", "总分： 0金币"},
                   {"最终分： 0金币"},
                   255});
    out.push_back({"role 4 with table points: the point lines stay",
                   oneRecord({.tablePoints = 60, .role = 4}),
                   context(),
                   0,
                   header("1000") + points(60, 0, 0, 0) + Lines{"下局庄家", k22} + empty(3) +
                       Lines{"", "总分： 0金币", k24} + Lines{"", "总分： 0金币"},
                   {"最终分： 0金币"},
                   0});
    // The failed-throws count takes the first line after the separator, where a winner otherwise
    // has a blank.
    out.push_back({"failed throws",
                   oneRecord({.throws = 3, .amount = 10, .result = 1, .level = 1}),
                   context(),
                   0,
                   header("1000") + points(0, 0, 0, 0) +
                       Lines{k22, "甩牌失败：3次", "", "", "本局升1级", "", "", "总分：10金币", k23,
                             "", "", "总分：10金币"},
                   {"最终分：10金币"},
                   0});
    // Mode 0 with cap 1 adds the cap line and the deal text. The second amount 500, not 480,
    // becomes the final total.
    out.push_back({"mode 0 winner: settlement text, second amount, coin cap",
                   oneRecord({.amount = 480, .result = 1, .level = 1, .second = 500}, 0, 1),
                   context(),
                   0,
                   header("1000") + points(0, 0, 0, 0) +
                       Lines{k22, "", "本局升1级", "", "", "总分：480金币", k23, "", "金币封顶",
                             "第3局 庄家打2", "", "总分：500金币"},
                   {"最终分：500金币"},
                   0});
    // The final is 500 + 20 = 520 because seat 0 has a plug-in text. The text's eight trailing
    // digits give colour 255, and its line sits right after the header.
    out.push_back({"mode 0 winner with the plug-in: cigarette score and colour",
                   oneRecord({.amount = 480, .result = 1, .level = 1, .second = 500}, 0),
                   plug,
                   0,
                   header("1000") + Lines{"Bonus", ""} + points(0, 0, 0, 0) +
                       Lines{k22, "", "本局升1级", "", "", "总分：480金币", k23, "", "",
                             "第3局 庄家打2", "", "总分：500金币", "香烟得分：20金币"},
                   {"最终分：520金币"},
                   255});
    // A mode 0 loser gets three blanks where a winner has the cap and deal lines.
    out.push_back({"mode 0 loser",
                   oneRecord({.amount = 300}, 0),
                   context(),
                   0,
                   header("1000") + points(0, 0, 0, 0) + Lines{k22} + empty(3) +
                       Lines{"", "总分：- 300金币", k24} + empty(3) + Lines{"总分：- 300金币"},
                   {"最终分：- 300金币"},
                   0});
    // The subtotal is 1001/2 = 500.5, rounded to 500, the even neighbour.
    out.push_back({"wealth: a loser's subtotal, ties to even",
                   oneRecord({.amount = 1001}),
                   wealth,
                   0,
                   header("1000") + points(0, 0, 0, 0) + Lines{k22} + empty(3) +
                       Lines{"小计: - 500金币", "财富加倍 ×2", "", "总分：- 1001金币", k24} +
                       Lines{"", "总分：- 1001金币"},
                   {"最终分：- 1001金币"},
                   0});
    // The subtotal is 1003/2 = 501.5, rounded to 502, the even neighbour; a winner's subtotal has
    // no space before the number.
    out.push_back({"wealth: a winner's subtotal",
                   oneRecord({.amount = 1003, .result = 1, .level = 3}),
                   wealth,
                   0,
                   header("1000") + points(0, 0, 0, 0) +
                       Lines{k22, "", "本局升3级", "", "小计:502金币", "财富加倍 ×2", "",
                             "总分：1003金币", k23, "", "", "总分：1003金币"},
                   {"最终分：1003金币"},
                   0});
    out.push_back({"wealth: nothing lost",
                   oneRecord({}),
                   wealth,
                   0,
                   header("1000") + points(0, 0, 0, 0) + Lines{k22} + empty(3) +
                       Lines{"小计:0金币", "财富加倍 ×2", "", "总分： 0金币", k24} +
                       Lines{"", "总分： 0金币"},
                   {"最终分： 0金币"},
                   0});
    out.push_back({"wealth odds 0: only the multiplier line",
                   oneRecord({.amount = 8}),
                   oddsZero,
                   0,
                   header("1000") + points(0, 0, 0, 0) + Lines{k22} + empty(3) +
                       Lines{"财富加倍 ×0", "", "总分：- 8金币", k24} + Lines{"", "总分：- 8金币"},
                   {"最终分：- 8金币"},
                   0});
    return out;
}

TEST(ScoreSheet, GoldenSheets) {
    for (const Row& row : rows()) {
        SCOPED_TRACE(row.name);
        const ScoreSheet sheet =
            BuildScoreSheet(result::ReadHandResult(ResultFrame(row.hand)).value(), row.ctx);
        EXPECT_EQ(sheet.lists[static_cast<std::size_t>(row.seat)], row.sheet);
        EXPECT_EQ(sheet.lists[static_cast<std::size_t>(4 + row.seat)], row.last);
        EXPECT_EQ(sheet.colours[static_cast<std::size_t>(row.seat)], row.colour);
    }
}

// The separator sits at index 13 (5 header + 8 point lines), or 15 after the two 下庄 lines; a
// failed-throws line comes right after it.
TEST(ScoreSheet, LineCountsBeforeTheResultBlock) {
    struct Count {
        Rec rec;
        std::size_t separatorAt;  // index of the 22-hyphen line
    } counts[] = {{{}, 13}, {{.throws = 1}, 13}, {{.role = 1}, 13}, {{.role = 2}, 15}};
    for (const Count& n : counts) {
        const ScoreSheet sheet = BuildScoreSheet(
            result::ReadHandResult(ResultFrame(oneRecord(n.rec))).value(), context());
        EXPECT_EQ(sheet.lists[0].at(n.separatorAt), k22);
        EXPECT_EQ(sheet.lists[0].at(n.separatorAt + 1) == "甩牌失败：1次", n.rec.throws == 1);
    }
}

// Each '|' part becomes one line, with one blank after the last. Eight trailing digits are cut off
// and give the colour. Without them, a text that reads as a number gives that number rounded
// ("1.5" to 2), any other text gives 0, and 99999999 gives 0.
TEST(ScoreSheet, PlugInPartsAndTheirColours) {
    struct Row {
        const char* text;
        Lines lines;  // the plug-in lines written
        result::Colour colour;
    } rows[] = {
        {"Bonus00000255", {"Bonus", ""}, 255},
        {"12", {"12", ""}, 12},
        {"Bonus99999999", {"Bonus", ""}, 0},
        {"a00000001|b00000002|c", {"a", "b", "c", ""}, 2},
        {"00000007|", {"", "", ""}, 7},
        {"奖励00065535|x", {"奖励", "x", ""}, 65535},
        {"1.5", {"1.5", ""}, 2},
        {"abc", {"abc", ""}, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        SheetContext ctx = context();
        ctx.propText[1] = row.text;
        const ScoreSheet sheet =
            BuildScoreSheet(result::ReadHandResult(ResultFrame(Hand{})).value(), ctx);
        const Lines& lines = sheet.lists[1];
        EXPECT_EQ(Lines(lines.begin() + 5, lines.begin() + 5 + static_cast<long>(row.lines.size())),
                  row.lines);
        EXPECT_EQ(sheet.colours[1], row.colour);
        EXPECT_TRUE(sheet.hadPropText[1]);
        EXPECT_FALSE(sheet.hadPropText[0]);
    }
}

// Seat 0's three parts plus a blank take four lines, so every sheet is padded to four plug-in
// lines and the points start at index 9 on each.
TEST(ScoreSheet, PlugInLinesAreFilledSoThatEverySheetReachesItsPointsTogether) {
    SheetContext ctx = context();
    ctx.propText[0] = "a00000001|b00000002|c00000003";
    ctx.propText[2] = "one";
    const ScoreSheet sheet =
        BuildScoreSheet(result::ReadHandResult(ResultFrame(Hand{})).value(), ctx);
    for (std::size_t s = 0; s < 4; ++s) {
        SCOPED_TRACE(s);
        EXPECT_EQ(sheet.lists[s].at(9), "面 上 分：0");
    }
    EXPECT_EQ(Lines(sheet.lists[1].begin() + 5, sheet.lists[1].begin() + 9), empty(4));
    EXPECT_EQ(Lines(sheet.lists[2].begin() + 5, sheet.lists[2].begin() + 9),
              (Lines{"one", "", "", ""}));
}

// The chip score is ignored without a text, so the final amount stays at the second amount of 500.
TEST(ScoreSheet, ACigaretteScoreCountsOnlyWithAPlugInText) {
    SheetContext ctx = context();
    ctx.propChip[0] = 20;  // no text on seat 0
    const ScoreSheet sheet = BuildScoreSheet(
        result::ReadHandResult(ResultFrame(oneRecord({.result = 1, .second = 500}, 0))).value(),
        ctx);
    EXPECT_EQ(sheet.lists[4], Lines{"最终分：500金币"});
    EXPECT_EQ(sheet.records[0].finalAmount, 500);
}

// With no role, the banker is the own seat 0 and its partner the opposite seat 2. Role 1 at seat 1
// gives partner 3. The rows also fix the outcome when roles 1 and 2 both appear.
TEST(ScoreSheet, BankerAndPartnerSeats) {
    struct Row {
        const char* name;
        std::array<std::uint8_t, 4> roles;  // of relative seats 0..3
        int banker, partner;
    } rows[] = {
        {"no banker: the own seat and its partner", {0, 0, 0, 0}, 0, 2},
        {"role 1 names the banker", {0, 1, 0, 0}, 1, 3},
        {"role 2 after role 1 wins", {0, 1, 0, 2}, 3, 3},
        {"role 2 before role 1 wins", {2, 0, 1, 0}, 0, 2},
        {"role 3 names the partner", {3, 0, 0, 0}, 0, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Hand h;
        for (std::size_t r = 0; r < 4; ++r) h.recs[r].role = row.roles[r];
        const ScoreSheet sheet =
            BuildScoreSheet(result::ReadHandResult(ResultFrame(h)).value(), context());
        EXPECT_EQ(sheet.bankerSeat, row.banker);
        EXPECT_EQ(sheet.partnerSeat, row.partner);
    }
}

// Record 1 also names flag 4: seat 0 gets its points line after record 0's and two final lines,
// while relative seat 1 gets no final line.
TEST(ScoreSheet, TwoRecordsOfOneSeatBothWriteToIt) {
    Hand h;
    h.recs[1].tablePoints = 9;
    h.recs[1].seat = 4;
    const result::HandResult hand = result::ReadHandResult(ResultFrame(h)).value();
    const ScoreSheet sheet = BuildScoreSheet(hand, context());
    EXPECT_EQ(sheet.lists[0].at(5), "面 上 分：0");
    EXPECT_EQ(std::count(sheet.lists[0].begin(), sheet.lists[0].end(), "面 上 分：9"), 1);
    EXPECT_EQ(sheet.lists[4].size(), 2u);
    EXPECT_TRUE(sheet.lists[5].empty());
}

// The last value is each record's coins after the hand: 1000−500=500, 2000−2500 floored to 0,
// 3000+700=3700, and 4000 unchanged for result 2.
TEST(ScoreSheet, CoinsOfEachRecord) {
    Hand h;
    h.recs[0] = {.seat = 4, .amount = 500, .result = 0};   // 1000 coins lose 500
    h.recs[1] = {.seat = 8, .amount = 2500, .result = 0};  // 2000 coins: none left
    h.recs[2] = {.seat = 1, .amount = 700, .result = 1};   // 3000 win 700
    h.recs[3] = {.seat = 2, .amount = 900, .result = 2};   // neither: unchanged
    const ScoreSheet sheet =
        BuildScoreSheet(result::ReadHandResult(ResultFrame(h)).value(), context());
    EXPECT_EQ(sheet.records[0], (result::RecordOutcome{0, 0, 0, 500, 500}));
    EXPECT_EQ(sheet.records[1], (result::RecordOutcome{1, 0, 0, 2500, 0}));
    EXPECT_EQ(sheet.records[2], (result::RecordOutcome{2, 1, 0, 700, 3700}));
    EXPECT_EQ(sheet.records[3], (result::RecordOutcome{3, 2, 0, 900, 4000}));
}

TEST(ScoreSheet, AMalformedFrameIsReadSafely) {
    Frame f = ResultFrame(Hand{});
    // The high byte 0xFF over base 200 (0xC8) gives 0xFF0000C8, printed in full as 4278190280.
    f[8] = 0xFF;       // base coins above 2^31
    f[16] = 200;       // kitty count beyond eight
    f[36 + 3] = 0xFF;  // total points above 32767
    f[36 + 4] = 0xFF;
    // The count 200 is cut down to 8, and the total bytes 0xFFFF are read unsigned as 65535.
    const result::HandResult hand = result::ReadHandResult(f).value();
    EXPECT_EQ(hand.kittyCount, 8);
    EXPECT_EQ(hand.baseCoins, 0xFF0000C8u);
    EXPECT_EQ(hand.records[0].totalPoints, 65535);
    const ScoreSheet sheet = BuildScoreSheet(hand, context());
    EXPECT_EQ(sheet.lists[0].at(3), "房间底金：4278190280金币");
    EXPECT_EQ(sheet.lists[0].at(11), "总 得 分：65535");
}

// AmountText prints -0 as "0", large whole numbers without an exponent, and fractions as they are.
// LevelName names 1 to 40 only. HeroEntry is signed as a win only for result 1.
TEST(ScoreSheet, NumbersAndNames) {
    EXPECT_EQ(result::AmountText(500), "500");
    EXPECT_EQ(result::AmountText(-300), "-300");
    EXPECT_EQ(result::AmountText(-0.0), "0");
    EXPECT_EQ(result::AmountText(123456789012345.0), "123456789012345");
    EXPECT_EQ(result::AmountText(2.5), "2.5");
    struct Level {
        int n;
        const char* name;
    } levels[] = {{0, ""},          {1, "第一级"},      {9, "第九级"},    {10, "第十级"},
                  {11, "第十一级"}, {19, "第十九级"},   {20, "第二十级"}, {21, "第二十一级"},
                  {30, "第三十级"}, {39, "第三十九级"}, {40, "第四十级"}, {41, ""}};
    for (const auto& l : levels) EXPECT_EQ(result::LevelName(l.n), l.name) << l.n;
    EXPECT_EQ(result::HeroEntry(1, 500), "500");
    EXPECT_EQ(result::HeroEntry(0, 300), "-300");
    EXPECT_EQ(result::HeroEntry(2, 300), "-300");
    EXPECT_EQ(result::HeroEntry(0, 0), "0");
    struct Number {
        const char* text;
        std::optional<double> value;
    } numbers[] = {{"12", 12},  {" 2 ", 2},  {"-3.5", -3.5}, {"1e3", 1000}, {"", {}},
                   {"abc", {}}, {"inf", {}}, {"0x10", {}},   {"1e999", {}}, {"2.", 2},
                   {".5", 0.5}, {"+4", 4},   {"1e-400", 0},  {"0e-400", 0}};
    // ParseNumber trims spaces and accepts a sign, a leading or trailing dot and exponents;
    // underflow gives 0. Empty text, words, "inf", hex and overflow give nothing.
    for (const auto& n : numbers) EXPECT_EQ(result::ParseNumber(n.text), n.value) << n.text;
    // KittyPictureCode gives 0 for a face or suit flag it does not accept, such as suit 4 on a
    // joker or flag 128.
    EXPECT_EQ(result::KittyPictureCode(14, 1), 14);
    EXPECT_EQ(result::KittyPictureCode(2, 8), 63);
    EXPECT_EQ(result::KittyPictureCode(15, 0), 16);
    EXPECT_EQ(result::KittyPictureCode(16, 0), 17);
    EXPECT_EQ(result::KittyPictureCode(0, 0), 0);
    EXPECT_EQ(result::KittyPictureCode(16, 4), 0);
    EXPECT_EQ(result::KittyPictureCode(14, 128), 0);
}

}  // namespace
