/*
 * Checks how ShowSysMsg fills the main form's two-line strip (Sysmsg[0] above Sysmsg[1]) and
 * appends to the history list Text1 of the Talk window. The strip fills top then bottom, and after
 * that scrolls up one line per message; text of only blanks changes nothing. Long text is cut to
 * 45 characters in the strip, while the history wraps it onto further lines that begin with a
 * space.
 */
#include "foundations/sysmsg.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gbk.h"
#include "support/test_client.h"

using namespace foundations;

namespace {

// The defaulted == compares both lines' item lists, so one EXPECT_EQ checks the whole strip.
struct Strip {
    std::vector<std::string> upper, lower;
    bool operator==(const Strip&) const = default;
};

Strip strip(app::Client& c) {
    return {c.MainForm().Sysmsg[0].items(), c.MainForm().Sysmsg[1].items()};
}

}  // namespace

TEST(ShowSysMsg, StripFillsFromTheTopThenScrolls) {
    TestClient tc;
    app::Client& c = tc.client;
    struct Step {
        const char* text;
        Strip after;
    };
    const Step steps[] = {
        {"one", {{"one"}, {}}},
        {"two", {{"one"}, {"two"}}},
        {"three", {{"two"}, {"three"}}},
        {"   ", {{"two"}, {"three"}}},  // blanks only: nothing changes
        {"", {{"two"}, {"three"}}},
        {" four ", {{"three"}, {" four "}}},  // blanks are kept
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.text);
        ShowSysMsg(c, s.text);
        EXPECT_EQ(strip(c), s.after);
    }
    // The history keeps every message that was not all blanks, in order, and TopIndex 3 shows the
    // last of the four.
    const std::vector<std::string> history = {"one", "two", "three", " four "};
    EXPECT_EQ(c.Talk().Text1.items(), history);
    EXPECT_EQ(c.Talk().Text1.TopIndex, 3);
    EXPECT_FALSE(c.Talk().Visible);  // the history window is created hidden
}

TEST(ShowSysMsg, LongTextIsCutInTheStripAndWrappedInTheHistory) {
    TestClient tc;
    std::string text;
    // 60 letters cycling a to z.
    for (int i = 0; i < 60; ++i) text += static_cast<char>('a' + i % 26);
    ShowSysMsg(tc.client, text);
    EXPECT_EQ(strip(tc.client), (Strip{{text.substr(0, 45)}, {}}));
    // The history takes the first 45 characters, then a space and the other 15, so TopIndex ends
    // at 1.
    const std::vector<std::string> history = {text.substr(0, 45),
                                              std::string(" ").append(text, 45)};
    EXPECT_EQ(tc.client.Talk().Text1.items(), history);
    EXPECT_EQ(tc.client.Talk().Text1.TopIndex, 1);

    // Characters, not bytes: 50 Chinese characters put 45 of them in the strip.
    std::string chinese;
    // Each iteration appends one multi-byte character, so byte and character counts differ.
    for (int i = 0; i < 50; ++i) chinese += "金";
    ShowSysMsg(tc.client, chinese);
    EXPECT_EQ(platform::charCount(tc.client.MainForm().Sysmsg[1].List(0)), 45u);
    // The two earlier lines plus three new ones make 5, and TopIndex 4 is the last.
    EXPECT_EQ(tc.client.Talk().Text1.ListCount(), 5);  // lines of 23, 21 and 6 characters
    EXPECT_EQ(tc.client.Talk().Text1.TopIndex, 4);
}
