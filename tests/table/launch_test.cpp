/*
 * Checks the launch parsers: splitting on '$', trimming blanks, 16-bit numbers that round halves
 * to even, ports with a lower bound, and a leading-number reader that skips blanks.
 */
#include "table/launch.h"

#include <gtest/gtest.h>

#include "foundations/helpers.h"

namespace {

TEST(Launch, PiecesBetweenDollars) {
    using V = std::vector<std::string>;
    // A trailing '$' gives a final empty piece and two '$' in a row an empty middle one; text
    // without '$' stays one piece.
    EXPECT_EQ(table::splitPieces("a$b$"), (V{"a", "b", ""}));
    EXPECT_EQ(table::splitPieces("a$$b"), (V{"a", "", "b"}));
    EXPECT_EQ(table::splitPieces("x"), (V{"x"}));
    EXPECT_EQ(foundations::trimBlanks("  a b  "), "a b");
}

TEST(Launch, SixteenBitNumbers) {
    // Halves round to even: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2.
    struct Row {
        const char* text;
        int value;
    } ok[] = {{"0", 0},   {" 12 ", 12}, {"-32768", -32768}, {"32767", 32767},
              {"2.5", 2}, {"3.5", 4},   {"-2.5", -2},       {"+7", 7}};
    for (const auto& r : ok) EXPECT_EQ(table::toInt16(r.text), r.value) << r.text;
    for (const char* bad : {"", " ", "x", "1x", "32768", "-32769", "1e3", "."})
        EXPECT_THROW(table::toInt16(bad), table::LaunchError) << bad;
}

TEST(Launch, Ports) {
    // The second argument is the lowest port allowed: "0" passes with 0 and fails with 1.
    EXPECT_EQ(table::toPort("40000", 1), 40000);
    EXPECT_EQ(table::toPort("65535", 1), 65535);
    EXPECT_EQ(table::toPort("0", 0), 0);
    for (const char* bad : {"0", "65536", "-1", "1.5", "", "123456", "8o"})
        EXPECT_THROW(table::toPort(bad, 1), table::LaunchError) << bad;
}

TEST(Launch, LeadingValueIgnoresBlanks) {
    struct Row {
        const char* text;
        double value;
    } rows[] = {{"1", 1},   {" 1", 1}, {"1 2", 12},    {"1abc", 1},
                {"abc", 0}, {"", 0},   {"-3.5x", -3.5}};
    // Blanks anywhere are skipped, so "1 2" reads 12; reading stops at the first other character,
    // and no leading number gives 0.
    for (const auto& r : rows) EXPECT_EQ(table::leadingValue(r.text), r.value) << r.text;
}

}  // namespace
