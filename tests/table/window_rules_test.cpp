// The pure rules around the cards: the chat line of the send button, the score board's name
// colours, the player card's values and places, the start countdown's steps, the Alt+C latch,
// the exit warnings and the rules text.
#include "table/window_rules.h"

#include <gtest/gtest.h>

#include "platform/gbk.h"

namespace {

using namespace table;

TEST(ToolbarChatLine, PublicWhisperAndNothing) {
    // The whisper prefix the box would hold for a picked seat; the rows vary where it sits in the
    // typed line.
    const std::string prefix = "你对Ann说 ：";
    struct Row {
        const char* what;
        std::string typed, whisper;
        std::int16_t seat;
        bool send;
        std::string text;
        std::int16_t target;
    };
    // Blank or prefix-only lines, after trimming, are not sent; a line that starts with the
    // current prefix sends the rest privately to seat, or, when seat is 0, sends the name, the
    // prefix and the rest publicly; any other line, even one holding the prefix later, goes out as
    // the name, 说道： and the line with target 0.
    const Row rows[] = {
        {"empty", "", "", 0, false, "", 0},
        {"blanks without a whisper", "   ", "", 0, false, "", 0},
        {"only the prefix", prefix, prefix, 2, false, "", 0},
        {"the prefix with blanks", "  " + prefix + " ", prefix, 2, false, "", 0},
        {"public", "hello", "", 0, true, "Li说道： hello", 0},
        {"public with a stale prefix", "hello", prefix, 2, true, "Li说道： hello", 0},
        {"whisper", prefix + "hi", prefix, 2, true, "hi", 2},
        {"whisper without a target", prefix + "hi", prefix, 0, true, "Li对Ann说 ：hi", 0},
        {"the prefix later in the line", "ok " + prefix + "hi", prefix, 2, true,
         "Li说道： ok " + prefix + "hi", 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        const ChatLine line = ToolbarChatLine(r.typed, r.whisper, r.seat, "Li");
        EXPECT_EQ(line.send, r.send);
        EXPECT_EQ(line.text, r.text);
        EXPECT_EQ(line.target, r.target);
    }
}

TEST(ScoreNameColor, RedForAPositiveNumberYellowOtherwise) {
    const ui::Color red = 255, yellow = 65535;
    struct Row {
        std::optional<std::string> entry;
        ui::Color colour;
    };
    // Red only for a number above zero; leading whitespace of any kind and trailing spaces are
    // allowed, but a trailing tab or other trailing text is not; an exponent is read, so 2.5e1 is
    // 25; a hex form is refused, and a missing entry is yellow.
    const Row rows[] = {{"500", red},         {"-300", yellow},       {"0", yellow},
                        {" 12 ", red},        {"", yellow},           {"abc", yellow},
                        {"12abc", yellow},    {std::nullopt, yellow}, {"\t\n 12 ", red},
                        {"\v\f\r2.5e1", red}, {"12\t", yellow},       {"0x10", yellow}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.entry.value_or("(missing)"));
        EXPECT_EQ(ScoreNameColor(r.entry), r.colour);
    }
}

TEST(PlayerCardRules, MemberLevelNamesAndSex) {
    // Levels 0..6 each have a name; 7, negatives and fractions give an empty text. Sex 0 gives 女
    // and the nonzero values 1 and 200 both give 男.
    const std::pair<double, const char*> levels[] = {
        {0, "非会员"},   {1, "初级会员"}, {2, "高级会员"}, {3, "白银会员"}, {4, "黄金会员"},
        {5, "铂金会员"}, {6, "钻石会员"}, {7, ""},         {-1, ""},        {2.5, ""}};
    for (auto [level, name] : levels) EXPECT_EQ(MemberLevelName(level), name) << level;
    EXPECT_EQ(SexText(0), "女");
    EXPECT_EQ(SexText(1), "男");
    EXPECT_EQ(SexText(200), "男");
}

TEST(PlayerCardRules, TheNineValues) {
    DetailRec d;
    d.username = "小周";
    d.sex = 1;
    d.area = "北京";
    d.gameScore = 1234;
    d.memberLevel = 3;
    d.logins = 10000;
    d.drops = 2;
    d.wins = 30;
    d.losses = -4;
    // The nine values come in the order name, sex, area, score, member level name, logins, drops,
    // wins, losses, with numbers printed without decimals and keeping their sign.
    const std::array<std::string, 9> want = {"小周",  "男", "北京", "1234", "白银会员",
                                             "10000", "2",  "30",   "-4"};
    EXPECT_EQ(PlayerCardValues(d), want);
}

TEST(PlayerCardRules, PlacePerSeatAtBothScales) {
    struct Row {
        int seat;
        double scale;
        ScreenRect window;
        double left, top;
    };
    const ScreenRect large{0, 0, 1040, 796}, small{0, 0, 800, 600}, moved{100, 50, 1024, 768};
    // Top is window top + top offset + a share of the height, 0.42 for seat 0 at scale 1, 0.3 at
    // 0.78125 and 0.11 for seats 1..3; left is window left + left offset, plus (n - 1) × width / 3
    // for seat n of 1..3. Seat 2 on the large window gives left 8 + 346.67 and top 20 + 87.56.
    const Row rows[] = {
        {0, 1.0, large, 8, 20 + 0.42 * 796},
        {1, 1.0, large, 8, 20 + 0.11 * 796},
        {2, 1.0, large, 8 + 1040 * 15 / 3 / 15.0, 20 + 0.11 * 796},
        {3, 1.0, large, 8 + 2 * 1040 * 15 / 3 / 15.0, 20 + 0.11 * 796},
        {0, 0.78125, small, 0, 0.3 * 600},
        {1, 0.78125, small, 0, 0.11 * 600},
        {2, 0.78125, small, 800 / 3.0, 0.11 * 600},
        {3, 0.78125, small, 1600 / 3.0, 0.11 * 600},
        {2, 1.0, moved, 100 + 5120 / 15.0, 50 + 0.11 * 768},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::to_string(r.seat) + " at " + std::to_string(r.scale));
        // Only the 1040-wide window is given frame offsets of 8 and 20; the others get 0.
        const bool framed = r.window.width == 1040;
        const CardPlace place =
            PlayerCardPlace(r.seat, r.window, framed ? 8 : 0, framed ? 20 : 0, r.scale);
        EXPECT_DOUBLE_EQ(place.left, r.left);
        EXPECT_DOUBLE_EQ(place.top, r.top);
    }
}

TEST(PlayerCardRules, WealthTooltip) {
    EXPECT_EQ(WealthTooltip("2"), "财富加倍 ×2");
}

TEST(StartCountdownRules, StepsFromTheTag) {
    struct Row {
        const char* tag;
        int frame;
        bool show;
    };
    // The next frame is tag + 1 and is visible only for frames 1 and 2; an empty or non-numeric
    // tag counts as 0.
    const Row rows[] = {{"0", 1, true},  {"1", 2, true}, {"2", 3, false},
                        {"3", 4, false}, {"", 1, true},  {"x", 1, true}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.tag);
        const AniStep step = NextAniStep(r.tag);
        EXPECT_EQ(step.frame, r.frame);
        EXPECT_EQ(step.show, r.show);
    }
}

TEST(AltC, TheLatch) {
    struct Row {
        std::vector<int> keys;
        bool fires;  // on the last key
    };
    // Alt and C in either order fire; another key between them clears the marks, a repeated Alt
    // keeps them, and firing clears them so a second C does not fire again.
    const Row rows[] = {
        {{kKeyAlt, kKeyC}, true},         {{kKeyC, kKeyAlt}, true},
        {{kKeyAlt, 88, kKeyC}, false},    {{kKeyAlt, kKeyAlt, kKeyC}, true},
        {{kKeyAlt, kKeyC, kKeyC}, false},  // a completed shortcut clears the marks
    };
    for (const Row& r : rows) {
        std::array<std::int16_t, 2> state{};
        bool fired = false;
        for (int key : r.keys) fired = LatchAltC(state, key);
        EXPECT_EQ(fired, r.fires) << r.keys.size();
    }
}

TEST(ExitWarnings, ToolbarAndEsc) {
    // With the first flag alone set, Playing; with a count of 2 and the last flag set,
    // NotYetLevel, also when the first two flags are set; a count of 1 or a false last flag gives
    // None.
    EXPECT_EQ(ToolbarExitWarning(true, false, 0, false), ExitWarning::Playing);
    EXPECT_EQ(ToolbarExitWarning(true, true, 2, true), ExitWarning::NotYetLevel);
    EXPECT_EQ(ToolbarExitWarning(false, false, 2, true), ExitWarning::NotYetLevel);
    EXPECT_EQ(ToolbarExitWarning(false, false, 2, false), ExitWarning::None);
    EXPECT_EQ(ToolbarExitWarning(false, false, 1, true), ExitWarning::None);
    EXPECT_EQ(NotYetLevelWarning(7), "还没有打到7级！退出将扣分！");

    struct Row {
        bool startAni, playing, spectator, roundDone;
        int juNum;
        bool onTable;
        ExitWarning warning;
    };
    // Esc warns StartSoon during the start animation, Playing for a player in a hand, and
    // Unfinished for a spectator in a hand or for a seated player with a positive juNum and the
    // round not done; off the table, with the round done or with juNum of zero or less, there is
    // no warning.
    const Row rows[] = {
        {true, true, false, false, 3, true, ExitWarning::StartSoon},
        {false, true, false, false, 3, true, ExitWarning::Playing},
        {false, true, true, false, 3, true, ExitWarning::Unfinished},
        {false, false, false, false, 2, true, ExitWarning::Unfinished},
        {false, false, false, false, 2, false, ExitWarning::None},
        {false, false, false, true, 2, true, ExitWarning::None},
        {false, false, false, false, 0, true, ExitWarning::None},
        {false, false, false, false, -3, true, ExitWarning::None},
    };
    for (const Row& r : rows)
        EXPECT_EQ(
            EscExitWarning(r.startAni, r.playing, r.spectator, r.roundDone, r.juNum, r.onTable),
            r.warning);
}

TEST(RulesText, ShownUnchangedAndCutBetweenCharacters) {
    const std::string text = "第一条\r\n第二条";
    const std::string gbk = platform::toGbk(text);
    EXPECT_EQ(RulesText({reinterpret_cast<const std::uint8_t*>(gbk.data()), gbk.size()}), text);

    // 65,535 single bytes and a double-byte character across the cap: the character goes.
    std::vector<std::uint8_t> big(kMaxRulesBytes - 1, 'a');
    const std::string han = platform::toGbk("规");
    big.insert(big.end(), han.begin(), han.end());
    const std::string cut = RulesText(big);
    // The character would take the bytes at kMaxRulesBytes - 1 and kMaxRulesBytes, one past the
    // cap, so it is dropped whole and the text ends on the last a.
    EXPECT_EQ(cut.size(), kMaxRulesBytes - 1);
    EXPECT_EQ(cut.back(), 'a');
    // Double-byte characters to the cap: every one whole.
    std::vector<std::uint8_t> wide;
    while (wide.size() < kMaxRulesBytes + 2) wide.insert(wide.end(), han.begin(), han.end());
    const std::string all = RulesText(wide);
    // The input runs past the cap in pairs and the cap falls between pairs, so exactly
    // kMaxRulesBytes / 2 whole characters remain.
    EXPECT_EQ(platform::charCount(all), kMaxRulesBytes / 2);
}

TEST(ToolbarPictures, NormalAndHoverEntries) {
    struct Row {
        int index;
        std::int32_t juNum;
        bool noClickYet;
        int normal;
    };
    // Button n's normal picture is 2n and its hover picture 2n + 1; button 2 uses picture 6 once
    // juNum is nonzero or noClickYet is false; index 9 has neither and gives -1.
    const Row rows[] = {{0, 0, true, 0},  {1, 0, true, 2},  {2, 0, true, 4},  {2, 1, true, 6},
                        {2, 0, false, 6}, {3, 0, true, 8},  {4, 0, true, 10}, {5, 0, true, 12},
                        {6, 0, true, 14}, {7, 0, true, 16}, {8, 0, true, 18}, {9, 0, true, -1}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.index);
        EXPECT_EQ(ToolbarNormalPicture(r.index, r.juNum, r.noClickYet), r.normal);
        EXPECT_EQ(ToolbarHoverPicture(r.index, r.juNum, r.noClickYet),
                  r.normal < 0 ? -1 : r.normal + 1);
    }
}

}  // namespace
