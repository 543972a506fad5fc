/*
 * Checks the shared helpers. The flag helpers convert between a power of two and its index.
 * AddWrappedText wraps text into a list box by display columns, with two columns per Chinese
 * character. Padding and cutting count characters rather than bytes. The split and trim helpers
 * work on plain strings. The two centring helpers place a window over the main window or over its
 * table.
 */
#include "foundations/helpers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/test_client.h"

using namespace foundations;

namespace {

std::string repeat(const std::string& unit, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += unit;
    return s;
}

// n letters a, b, c ... running on from z back to a.
std::string letters(int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += static_cast<char>('a' + i % 26);
    return s;
}

// n distinct Chinese characters, taken in turn from a fixed list.
std::string chinese(int from, int to) {
    static const std::vector<std::string> pool = {"一", "二", "三", "四", "五",
                                                  "六", "七", "八", "九", "十"};
    std::string s;
    // The pool index wraps at ten, and from/to let a test take the tail of one sequence:
    // chinese(23, 30) continues where chinese(0, 23) stops.
    for (int i = from; i < to; ++i) s += pool[static_cast<std::size_t>(i) % pool.size()];
    return s;
}

// A continuation line: one blank, then the text.
std::string blank(const std::string& rest) {
    std::string line(1, ' ');
    line += rest;
    return line;
}

}  // namespace

// For positive values the result is the index of the highest set bit, so 3 gives 1 and 32767 gives
// 14. Zero and negative values give 0.
TEST(GetLog2, GivesTheFlagIndex) {
    const std::pair<std::int16_t, int> rows[] = {{1, 0},      {2, 1},     {4, 2},  {8, 3},
                                                 {0, 0},      {3, 1},     {-1, 0}, {-32768, 0},
                                                 {16384, 14}, {32767, 14}};
    for (auto [value, want] : rows) EXPECT_EQ(GetLog2(value), want) << value;
}

// Indexes 0 to 14 give 2 to that power, negative indexes give 1, and 15 or more give 0.
TEST(GetPow2, GivesTheFlagOfAnIndex) {
    const std::pair<std::int16_t, int> rows[] = {{0, 1},  {1, 2},    {3, 8},  {14, 16384},
                                                 {-1, 1}, {-100, 1}, {15, 0}, {200, 0}};
    for (auto [n, want] : rows) EXPECT_EQ(GetPow2(n), want) << n;
    for (std::int16_t i = 0; i < 4; ++i) EXPECT_EQ(GetLog2(GetPow2(i)), i);
}

// At width 44 a first line holds 45 letters or 23 Chinese characters, and every continuation line
// starts with one blank. Text ends at the first NUL, and empty text adds no line.
TEST(AddWrappedText, BreaksLinesByColumns) {
    struct Row {
        std::string name;
        std::string text;
        int width;
        std::vector<std::string> lines;
    };
    const Row rows[] = {
        {"three letters", "abc", 44, {"abc"}},
        {"45 letters fit one line", letters(45), 44, {letters(45)}},
        {"46 letters", letters(46), 44, {letters(45), blank(letters(46).substr(45))}},
        {"50 letters", letters(50), 44, {letters(45), blank(letters(50).substr(45))}},
        {"100 letters",
         letters(100),
         44,
         {letters(45), blank(letters(100).substr(45, 43)), blank(letters(100).substr(88))}},
        {"30 Chinese characters", chinese(0, 30), 44, {chinese(0, 23), blank(chinese(23, 30))}},
        {"width 2", "abcdef", 2, {"abc", " d", " ef"}},
        {"one character", "x", 44, {"x"}},
        {"mixed columns", "ab" + chinese(0, 3), 4, {"ab" + chinese(0, 2), blank(chinese(2, 3))}},
        {"euro sign is one column", repeat("€", 46), 44, {repeat("€", 45), " €"}},
        {"empty", "", 44, {}},
        {"NUL first", std::string("\0ab", 3), 44, {}},
        {"stops at NUL", std::string("ab\0cd", 5), 44, {"ab"}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        ui::ListBox list;
        // The item added first must survive, because wrapping only appends lines.
        list.AddItem("kept");
        AddWrappedText(list, r.text, r.width);
        std::vector<std::string> want = {"kept"};
        want.insert(want.end(), r.lines.begin(), r.lines.end());
        EXPECT_EQ(list.items(), want);
        EXPECT_EQ(list.TopIndex, 0);  // the list is not scrolled
    }
}

// PadSpaces adds spaces in front up to n characters and never shortens. CutString keeps the first
// n characters, so n = 0 gives empty text.
TEST(PadSpacesAndCutString, CountCharacters) {
    struct Row {
        std::string text;
        int n;
        std::string padded, cut;
    };
    const Row rows[] = {
        {"7", 3, "  7", "7"},
        {"abcd", 3, "abcd", "abc"},
        {"abc", 3, "abc", "abc"},
        {"abcdef", 3, "abcdef", "abc"},
        {"ab", 3, " ab", "ab"},
        {"中文", 3, " 中文", "中文"},  // a Chinese character counts one
        {"中文字符", 3, "中文字符", "中文字"},
        {"", 2, "  ", ""},
        {"ab", 0, "ab", ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text + "/" + std::to_string(r.n));
        EXPECT_EQ(PadSpaces(r.text, r.n), r.padded);
        EXPECT_EQ(CutString(r.text, r.n), r.cut);
    }
}

// n separators give n + 1 pieces. Empty pieces are kept, so empty text gives one empty piece.
TEST(SplitOn, CutsAtEverySeparator) {
    using V = std::vector<std::string>;
    struct Row {
        std::string text;
        char sep;
        V pieces;
    };
    const Row rows[] = {
        {"", ';', {""}},
        {"a", ';', {"a"}},
        {"a;b", ';', {"a", "b"}},
        {"a;", ';', {"a", ""}},
        {";a", ';', {"", "a"}},
        {";", ';', {"", ""}},
        {"a;;b", ';', {"a", "", "b"}},
        {"a;b", ',', {"a;b"}},
        {" a | b ", '|', {" a ", " b "}},  // blanks stay
        {"中文$字$", '$', {"中文", "字", ""}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text + " at " + r.sep);
        EXPECT_EQ(splitOn(r.text, r.sep), r.pieces);
    }
}

// Only spaces are dropped. Tabs and line ends at the ends stay, as do any blanks inside.
TEST(TrimBlanks, DropsSpacesAtBothEnds) {
    const std::pair<std::string, std::string> rows[] = {
        {"", ""},     {"   ", ""},         {"a", "a"},         {"  a b  ", "a b"}, {"a  ", "a"},
        {"  a", "a"}, {"\ta\t ", "\ta\t"}, {" 中文 ", "中文"}, {"\n x", "\n x"},
    };
    for (const auto& [text, trimmed] : rows) EXPECT_EQ(trimBlanks(text), trimmed) << text;
}

// The window's left is the main window's left plus half the width difference: 100 + (1040 - 320) /
// 2 = 460, and 50 + (796 - 179) / 2 = 358.5 with no rounding. Over the table the table's offset is
// added: 100 + 8 + (1024 - 320) / 2 = 460, and 50 + 20 + (768 - 179) / 2 = 364.5. A larger window
// or a main window off the corner gives negative positions unchanged.
TEST(CentreOver, TheMainWindowAndTheTable) {
    struct Rect {
        double left, top, width, height;
    };
    struct Row {
        const char* name;
        Rect main, table;
        double width, height;
        double overMainLeft, overMainTop, overTableLeft, overTableTop;
    };
    const Row rows[] = {
        {"smaller, odd height",
         {100, 50, 1040, 796},
         {8, 20, 1024, 768},
         320,
         179,
         460,
         358.5,
         460,
         364.5},
        {"the same size", {10, 10, 500, 400}, {0, 0, 500, 400}, 500, 400, 10, 10, 10, 10},
        {"larger than the main window",
         {0, 0, 800, 600},
         {0, 0, 800, 600},
         1000,
         700,
         -100,
         -50,
         -100,
         -50},
        {"the main window off the screen's corner",
         {-30, -40, 1040, 796},
         {8, 20, 1024, 768},
         278,
         200,
         351,
         258,
         351,
         264},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        TestClient tc;
        app::Client& c = tc.client;
        auto& main = c.MainForm();
        main.Move(r.main.left, r.main.top, r.main.width, r.main.height);
        main.Pic1.Move(r.table.left, r.table.top, r.table.width, r.table.height);
        ui::Form window(c.desktop, "window");
        // The start position 7, 9 plays no part in the result.
        window.Move(7, 9, r.width, r.height);
        CentreOverMainWindow(c, window);
        EXPECT_EQ(window.Left, r.overMainLeft);
        EXPECT_EQ(window.Top, r.overMainTop);
        EXPECT_EQ(window.Width, r.width) << "the size stays";
        EXPECT_EQ(window.Height, r.height);
        CentreOverTable(c, window);
        EXPECT_EQ(window.Left, r.overTableLeft);
        EXPECT_EQ(window.Top, r.overTableTop);
    }
}
