// The rules window: rule.ini from the program folder, read once, shown as plain text.
#include <fstream>

#include "around_fixture.h"
#include "platform/gbk.h"
#include "protocol/leave.h"

namespace aroundtest {
namespace {

class RulesWindow : public AroundTest {
  protected:
    // Makes rule.ini live in a folder the test controls, reached through home.
    RulesWindow() { ownProgramFolder(); }
    void writeRules(const std::string& bytes) {
        // Binary mode writes the bytes exactly as given, so the \r\n pairs and the GBK bytes reach
        // the reader unchanged.
        std::ofstream(home + "/rule.ini", std::ios::binary) << bytes;
    }
};

TEST_F(RulesWindow, WithoutTheFileTheTitleAndNoText) {
    // Button 7 opens the rules window; with no file it shows only the title.
    table::AnNiu_Click(c, 7);
    auto& r = c.rule();
    ASSERT_TRUE(r.Visible);
    EXPECT_EQ(r.Label1.Caption, "规则");
    EXPECT_TRUE(r.Label2.Caption->empty());
    EXPECT_EQ(r.Width, 335);
    EXPECT_EQ(r.Height, 533);
    EXPECT_EQ(r.picture().resource, table::kRuleBackground);
    // Centred over the main window.
    EXPECT_DOUBLE_EQ(r.Top, 50 + (768 - 533) / 2.0);
    EXPECT_DOUBLE_EQ(r.Left, 100 + (1024 - 335) / 2.0);
    EXPECT_EQ(r.windowState, ui::WindowState::Normal);
}

TEST_F(RulesWindow, GbkTextWithItsLineBreaksAsPlainText) {
    // The markup and the CRLF pairs must come back unchanged, showing the text is neither parsed
    // nor reflowed.
    const std::string text = "一、<b>升级</b>规则\r\n二、拖拉机\r\n";
    writeRules(platform::toGbk(text));
    table::AnNiu_Click(c, 7);
    auto& r = c.rule();
    EXPECT_EQ(r.Label2.Caption, text);
    EXPECT_TRUE(r.Label2.WordWrap);
    EXPECT_EQ(r.Label2.Font.Name, "宋体");
    EXPECT_EQ(r.Label2.Font.Size, 9);
    EXPECT_EQ(r.Label2.Left, 16);
    EXPECT_EQ(r.Label2.Top, 56);
    EXPECT_EQ(r.Label2.Width, 302);
    EXPECT_EQ(r.Label2.Height, 460);
}

TEST_F(RulesWindow, ReadOnceAndKeptWhileHidden) {
    writeRules(platform::toGbk("旧规则"));
    table::AnNiu_Click(c, 7);
    // The second click hides the window; the third shows it again with the old text, even though
    // the file changed in between.
    table::AnNiu_Click(c, 7);
    EXPECT_FALSE(c.rule->Visible);
    writeRules(platform::toGbk("新规则"));
    table::AnNiu_Click(c, 7);
    EXPECT_TRUE(c.rule->Visible);
    EXPECT_EQ(c.rule->Label2.Caption, "旧规则");
}

TEST_F(RulesWindow, ALargeFileIsCutBetweenCharacters) {
    // A run of kMaxRulesBytes - 1 single-byte characters is followed by two-byte GBK characters.
    std::string big(table::kMaxRulesBytes - 1, 'a');
    big += platform::toGbk("规则规则");
    writeRules(big);
    table::AnNiu_Click(c, 7);
    const std::string shown = c.rule->Label2.Caption;
    // Only the ASCII run survives: the first GBK character would cross the limit, so none of its
    // bytes are shown.
    EXPECT_EQ(shown.size(), table::kMaxRulesBytes - 1);
    // The check is that no U+FFFD replacement character appears, which would mark a half-decoded
    // character.
    EXPECT_EQ(shown.find("\xEF\xBF\xBD"), std::string::npos) << "no broken character";
}

TEST_F(RulesWindow, OpaqueWhileThePlayerCardIsTranslucent) {
    table::AnNiu_Click(c, 7);
    EXPECT_EQ(c.rule->Alpha, 255);
    c.foundations.Detail[1].username = "Ann";
    table::Tou_MouseMove(c, 1);
    EXPECT_EQ(c.Information->Alpha, 200);
}

TEST_F(RulesWindow, DraggedByTheLeftButtonOnItsBackground) {
    table::AnNiu_Click(c, 7);
    auto& r = c.rule();
    // A right-button press never asks for a drag; one left press asks exactly once.
    r.MouseDown(ui::kRightButton, 0, 5, 5);
    EXPECT_EQ(r.dragRequests(), 0);
    r.MouseDown(ui::kLeftButton, 0, 5, 5);
    EXPECT_EQ(r.dragRequests(), 1);
    EXPECT_FALSE(r.Label2.MouseDown) << "a press on the text does not drag";
}

TEST_F(RulesWindow, ClosedByTheTableTheKeysAndLeaving) {
    using Close = std::function<void()>;
    const std::pair<const char*, Close> closers[] = {
        {"a click on the table", [&] { table::Pic1_Click(c); }},
        {"the table's boss key", [&] { table::Pic1_KeyDown(c, table::kKeyF1, 0); }},
        {"leaving the table", [&] { protocol::ResetOnLeave(c); }},
    };
    // Each way of closing hides the window but keeps it loaded, so the text read once is still
    // there when it is shown again.
    for (const auto& [what, close] : closers) {
        SCOPED_TRACE(what);
        c.rule().Show();
        close();
        EXPECT_FALSE(c.rule->Visible);
        EXPECT_TRUE(c.rule.loaded());
    }
}

}  // namespace
}  // namespace aroundtest
