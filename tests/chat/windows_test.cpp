// The chat windows: the history window, the quick-phrase window with its phrases from chat.ini,
// the emoticon picker with its pages and its coin rule, and the buttons that open them.
#include <gtest/gtest.h>

#include "chat/biaoqing_form.h"
#include "chat/chat_text.h"
#include "chat/huifu_form.h"
#include "chat/talk_form.h"
#include "chat_fixture.h"
#include "table/main_window.h"

namespace {

using namespace chattest;

// The helpers switch the table to 800 x 600, read what the picker's eight cells show, and
// double-click a phrase.
class Windows : public ChatTest {
  protected:
    void reduced() {
        // Both scales are 0.78125, the ratio of 800 x 600 to 1024 x 768.
        c.foundations.g_ScaleX = 800.0 / 1024;
        c.foundations.g_ScaleY = 600.0 / 768;
        c.MainForm().Move(100, 50, 800, 600);
        c.MainForm().Pic1.Move(0, 0, 800, 600);
    }
    chat::HuifuForm& phrases() { return c.huifu(); }
    chat::BiaoqingForm& faces() { return c.frmBiaoqing(); }
    // The emoticon number each picker cell shows (its width less 10), 0 for an empty cell.
    std::vector<int> page() {
        std::vector<int> shown;
        for (int i = 0; i < 8; ++i) {
            const auto& cell = faces().ucAni_DBQ[i];
            shown.push_back(cell.AnimatedGIF().isNull() ? 0 : cell.state().ImageWidth - 10);
        }
        return shown;
    }
    void dblClick(int index) {
        // ListIndex is set first, so the double-click acts on that phrase.
        phrases().List1.ListIndex = index;
        phrases().List1.DblClick();
    }
};

// ---- the history window

TEST_F(Windows, TheHistoryLabelOpensAndClosesTheWindowBesideTheTable) {
    auto& label = c.MainForm().Lbchat;
    label.Click();
    auto& talk = c.Talk();
    EXPECT_TRUE(talk.Visible);
    EXPECT_TRUE(talk.TopMost);
    EXPECT_EQ(talk.Alpha, 200);
    // The window sits at fractions of the main form's size from its corner: 0.661 down and 0.3
    // across at 1024 x 768, and 0.601 and 0.22 once reduced.
    EXPECT_DOUBLE_EQ(talk.Top, 50 + 0.661 * 768);
    EXPECT_DOUBLE_EQ(talk.Left, 100 + 0.3 * 1024);
    label.Click();
    EXPECT_FALSE(talk.Visible);
    reduced();
    label.Click();
    EXPECT_DOUBLE_EQ(talk.Top, 50 + 0.601 * 600);
    EXPECT_DOUBLE_EQ(talk.Left, 100 + 0.22 * 800);
    talk.Label1.Click();
    EXPECT_FALSE(talk.Visible) << "the top strip closes it";
}

TEST_F(Windows, AltAndCInTheListHideTheHistory) {
    struct Row {
        const char* name;
        std::vector<int> keys;
        bool hidden;
    };
    // Alt (18) and C (67) hide the window in either order, but only as consecutive keys. Pressing
    // C twice is not enough.
    const Row rows[] = {
        {"Alt then C", {18, 67}, true},
        {"C then Alt", {67, 18}, true},
        {"Alt, another key, C", {18, 65, 67}, false},
        {"C alone", {67, 67}, false},
    };
    for (const Row& row : rows) {
        auto& talk = c.Talk();
        talk.Show();
        // The key state starts cleared for each row. After a hide, both of its entries are back to
        // 0.
        c.chat.g_KeyState = {};
        for (int k : row.keys) talk.Text1.KeyDown(k, 0);
        EXPECT_EQ(!talk.Visible, row.hidden) << row.name;
        if (row.hidden) {
            EXPECT_EQ(c.chat.g_KeyState, (std::array<std::int16_t, 2>{0, 0})) << row.name;
        }
    }
}

// ---- the quick-phrase window

TEST_F(Windows, PhraseCounts) {
    // The count is the leading numeric part rounded half to even (2.5 to 2, 3.5 to 4), then held
    // within 0 to 255. This covers negatives, huge exponents and tiny ones.
    const std::pair<const char*, int> rows[] = {
        {"3", 3},
        {"2.5", 2},
        {"3.5", 4},
        {" 7 ", 7},
        {"4abc", 4},
        {"abc", 0},
        {"", 0},
        {"-3", 0},
        {"300", 255},
        {"1e2", 100},
        {"70000", 255},
        // The leading numeric part only: no &H or &O forms, nothing after a blank or a line end.
        {"&H10", 0},
        {"&O7", 0},
        {"1 2", 1},
        {"2\n3", 2},
        {"1e400", 255},
        {"1e-400", 0}};
    for (auto [text, n] : rows) EXPECT_EQ(chat::PhraseCount(text), n) << text;
}

// The chat's tags are read as the phrase count is: their leading numeric part, 0 when none.
TEST(ChatNumbers, TheLeadingNumericPartOfTheText) {
    // Blanks before the number are skipped, but a tab or a line end is not. An exponent is read,
    // so 1e1 is 10.
    const std::pair<const char*, double> rows[] = {
        {"1", 1},   {" 1", 1},  {"1abc", 1}, {"-2.5", -2.5}, {"1e1", 10}, {"&H1", 0}, {"&O1", 0},
        {"\n1", 0}, {"\t1", 0}, {"1\n2", 1}, {"1 2", 1},     {"", 0},     {"x", 0},
    };
    for (auto [text, n] : rows) EXPECT_EQ(chat::LeadingNumber(text), n) << text;
}

TEST_F(Windows, ThePhrasesComeFromAGbkChatIni) {
    struct Row {
        const char* name;
        const char* file;  // nullptr: no file
        std::vector<std::string> list;
    };
    // A missing key leaves an empty entry in its place. A count of 1.5 rounds to 2 entries. No
    // count, or no file, gives an empty list.
    const Row rows[] = {
        {"three phrases",
         "[Phrase1]\r\nnum=3\r\n1=你好\r\n2=快点吧\r\n3=再见\r\n",
         {"你好", "快点吧", "再见"}},
        {"a key missing", "[Phrase1]\r\nnum=3\r\n1=一\r\n3=三\r\n", {"一", "", "三"}},
        {"a count of halves", "[Phrase1]\r\nnum=1.5\r\n1=一\r\n2=二\r\n3=三\r\n", {"一", "二"}},
        {"no count", "[Phrase1]\r\n1=一\r\n", {}},
        {"no file", nullptr, {}},
    };
    for (const Row& row : rows) {
        // The file is removed first so the no-file row really has none.
        std::filesystem::remove(platform::joinPath(home, "chat.ini"));
        if (row.file)
            writePhrases(row.file);
        // After the unload, phrases() gets a form that reads the file just written.
        c.huifu.unload();
        auto& w = phrases();
        EXPECT_EQ(w.List1.items(), row.list) << row.name;
        EXPECT_FALSE(w.Visible) << row.name;
        EXPECT_EQ(w.Alpha, 200) << row.name;
    }
}

// A phrase of megabytes is read only as far as a value is kept: its first 1023 bytes; the
// phrases behind it still come.
TEST_F(Windows, APhraseOfMegabytesIsCutAt1023Bytes) {
    // The first value is 3 MiB, followed by 254 short phrases. A count of 255 is the top of the
    // count's range.
    std::string file = "[Phrase1]\r\nnum=255\r\n1=" + std::string(3 << 20, 'x') + "\r\n";
    for (int i = 2; i <= 255; ++i) file += std::to_string(i) + "=短语" + std::to_string(i) + "\r\n";
    writePhrases(file);
    auto& w = phrases();
    ASSERT_EQ(w.List1.ListCount(), 255);
    // Only 1023 bytes of the long value reach the list, and the last phrase still arrives at index
    // 254.
    EXPECT_EQ(w.List1.List(0), std::string(1023, 'x'));
    EXPECT_EQ(w.List1.List(254), "短语255");
}

// imgword2 toggles the phrase window, and opening it hides the history and the picker.
TEST_F(Windows, ThePhraseButtonOpensTheWindowAndClosesTheOthers) {
    auto& f = c.MainForm();
    c.Talk().Show();
    faces().Show();
    f.imgword2.Click();
    auto& w = phrases();
    EXPECT_TRUE(w.Visible);
    EXPECT_TRUE(w.TopMost);
    EXPECT_FALSE(c.Talk().Visible);
    EXPECT_FALSE(faces().Visible);
    EXPECT_DOUBLE_EQ(w.Left, 100 + 0.3 * 1024);
    EXPECT_DOUBLE_EQ(w.Top, 50 + 0.62 * 768);
    f.imgword2.Click();
    EXPECT_FALSE(w.Visible);
    reduced();
    f.imgword2.Click();
    // Once reduced, the phrase window moves to 0.22 across and 0.52 down, instead of 0.3 and 0.62.
    EXPECT_DOUBLE_EQ(w.Left, 100 + 0.22 * 800);
    EXPECT_DOUBLE_EQ(w.Top, 50 + 0.52 * 600);
    w.Label1.Click();
    EXPECT_FALSE(w.Visible);
}

// Key 2 is missing from this file, so phrase index 1 is an empty phrase.
TEST_F(Windows, SendingAPhrase) {
    writePhrases("[Phrase1]\r\nnum=3\r\n1=你好\r\n3=快点吧\r\n");
    struct Row {
        const char* name;
        int avatar;                   // -1: no whisper
        std::uint8_t targetSeat = 0;  // the target's seat flag
        int index;
        std::uint8_t byte11;
        std::string text;  // empty: nothing queued
    };
    // A phrase goes as kind 1, with number set to index + 1 and the own account at byte 217.
    // Whispers follow the typed rules, except that an empty whispered phrase sends nothing.
    const Row rows[] = {
        {"to everybody", -1, 0, 2, 0, "李雷说道： 快点吧"},
        {"an empty phrase to everybody", -1, 0, 1, 0, "李雷说道： "},
        {"a whisper to a seated player", 1, 8, 0, 8, "你好"},
        {"a whisper to a target without a seat flag", 3, 0, 2, 0, "李雷对老陈说 ：快点吧"},
        {"an empty phrase whispered queues nothing", 1, 8, 1, 8, ""},
    };
    for (const Row& row : rows) {
        auto& box = c.MainForm().Chat;
        // The box holds text before each row, so the row shows that sending a phrase empties it.
        box.Text = "typed";
        if (row.avatar >= 0) {
            auto& target = c.cards.custom[static_cast<std::size_t>(row.avatar)];
            target.seat = row.targetSeat;
            box.Text = "";
            table::Tou_Click(c, row.avatar);
            // The seat flag is restored before the double-click, so the whisper byte comes from
            // the flag as it was at the avatar click.
            target.seat = kSeats[row.avatar].flag;
        }
        phrases().Show();
        const std::size_t before = queued().size();
        dblClick(row.index);
        const auto frames = queued();
        if (row.text.empty()) {
            EXPECT_EQ(frames.size(), before) << row.name;
        } else {
            ASSERT_EQ(frames.size(), before + 1) << row.name;
            const auto number = static_cast<std::uint8_t>(row.index + 1);
            EXPECT_TRUE(linktest::SameFrame(frames.back(),
                                            expectedFrame(1, row.byte11, number, row.text, true)))
                << row.name;
        }
        // Whatever was sent, the box and the whisper are cleared, the window hides, and the focus
        // goes back to the chat box.
        EXPECT_EQ(box.Text, "") << row.name;
        EXPECT_EQ(c.chat.g_WhisperName, "") << row.name;
        EXPECT_FALSE(phrases().Visible) << row.name;
        EXPECT_EQ(c.MainForm().FocusedControl, "Chat") << row.name;
    }
}

// Once the box no longer starts with the prefix, the phrase goes to everyone. Only the prefix is
// dropped; the seat stays 8.
TEST_F(Windows, APendingWhisperNoLongerInTheBoxIsDropped) {
    writeThreePhrases();
    table::Tou_Click(c, 1);
    c.MainForm().Chat.Text = "别的";
    dblClick(0);
    ASSERT_EQ(queued().size(), 1u);
    EXPECT_TRUE(linktest::SameFrame(queued()[0], expectedFrame(1, 0, 1, "李雷说道： 你好", true)));
    EXPECT_EQ(c.chat.g_WhisperSeat, 8) << "only the prefix goes";
}

// Outside the room the double-click does nothing. Back inside, the list is still empty, because it
// was read when the window was shown, before chat.ini existed.
TEST_F(Windows, APhraseNeedsTheRoomAndAList) {
    phrases().Show();
    p.link.g_bInRoom = false;
    writeThreePhrases();
    dblClick(0);
    EXPECT_TRUE(queued().empty());
    EXPECT_TRUE(phrases().Visible);
    p.link.g_bInRoom = true;
    dblClick(0);
    EXPECT_TRUE(queued().empty()) << "the list was read before the file was written";
    EXPECT_TRUE(phrases().Visible);
}

// Hovering sets Tag to 1 and swaps in a hover picture. The numbers are resource ids the fixture
// added.
TEST_F(Windows, ThePhraseButtonsHoverPicture) {
    auto& f = c.MainForm();
    f.imgword2.MouseMove(0, 0, 1, 1);
    EXPECT_EQ(f.imgword2.Tag, "1");
    EXPECT_EQ(f.imgword2.pictureNumber(), 788);
    f.imgword1.MouseMove(0, 0, 1, 1);
    EXPECT_EQ(f.imgword1.pictureNumber(), 784);
    // Moving over imgLocation resets both word buttons and the bank hover to their plain pictures.
    f.bBankHover = true;
    f.imgLocation.MouseMove(0, 0, 1, 1);
    EXPECT_EQ(f.imgword2.Tag, "0");
    EXPECT_EQ(f.imgword2.pictureNumber(), 786);
    EXPECT_EQ(f.imgword1.Tag, "0");
    EXPECT_EQ(f.imgword1.pictureNumber(), 782);
    EXPECT_FALSE(f.bBankHover);
    EXPECT_EQ(f.Bank.pictureNumber(), 450);
    f.imgword2.Enabled = false;
    f.imgword2.MouseMove(0, 0, 1, 1);
    EXPECT_EQ(f.imgword2.Tag, "0") << "a disabled button shows no hover";
}

// ---- the emoticon picker

TEST_F(Windows, TheEmoticonButtonOpensThePickerOnItsFirstPage) {
    // imgword1 toggles the picker, and opening it hides the history and the phrase window.
    auto& f = c.MainForm();
    c.Talk().Show();
    phrases().Show();
    f.imgword1.Click();
    auto& w = faces();
    EXPECT_TRUE(w.Visible);
    EXPECT_TRUE(w.TopMost);
    EXPECT_EQ(w.Alpha, 200);
    EXPECT_FALSE(c.Talk().Visible);
    EXPECT_FALSE(phrases().Visible);
    EXPECT_DOUBLE_EQ(w.Left, 100 + 0.3 * 1024);
    EXPECT_DOUBLE_EQ(w.Top, 50 + 0.62 * 768);
    // The first page shows emoticons 1 to 8 and the previous-page button is off. The dd picture
    // and the static panel stay hidden.
    EXPECT_EQ(page(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(w.Lbl_Dcp.Caption, "1");
    EXPECT_FALSE(w.Cmd_Dpp.Enabled);
    EXPECT_EQ(w.Cmd_Dpp.pictureNumber(), 885);
    EXPECT_EQ(w.Cmd_Dnp.pictureNumber(), 886);
    EXPECT_EQ(w.Label_tishi.Caption, "使用一次动态表情，扣除50金币");
    EXPECT_EQ(w.Img_dd.pictureNumber(), 768);
    EXPECT_FALSE(w.Img_dd.Enabled);
    EXPECT_FALSE(w.Img_dd.Visible);
    EXPECT_FALSE(w.Pic_staticBQ.Visible);
    EXPECT_DOUBLE_EQ(w.ucAni_DBQ[5].Left, 1100 / 15.0);
    EXPECT_DOUBLE_EQ(w.ucAni_DBQ[5].Top, 1390 / 15.0);
    f.imgword1.Click();
    EXPECT_FALSE(w.Visible);
    reduced();
    f.imgword1.Click();
    // Once reduced, the picker moves to 0.27 across, not the phrase window's 0.22.
    EXPECT_DOUBLE_EQ(w.Left, 100 + 0.27 * 800);
    EXPECT_DOUBLE_EQ(w.Top, 50 + 0.52 * 600);
}

// Eighteen emoticons make three pages. The third page shows 17 and 18 with six empty cells, and
// paging past either end changes nothing.
TEST_F(Windows, PagesOfEight) {
    auto& w = faces();
    struct Step {
        bool next;
        std::vector<int> shown;
        const char* label;
        bool previousOn, nextOn;
        int previousPicture, nextPicture;
    };
    const Step steps[] = {
        {true, {9, 10, 11, 12, 13, 14, 15, 16}, "2", true, true, 882, 886},
        {true, {17, 18, 0, 0, 0, 0, 0, 0}, "3", true, false, 882, 889},
        {true, {17, 18, 0, 0, 0, 0, 0, 0}, "3", true, false, 882, 889},  // no next page
        {false, {9, 10, 11, 12, 13, 14, 15, 16}, "2", true, true, 882, 886},
        {false, {1, 2, 3, 4, 5, 6, 7, 8}, "1", false, true, 885, 886},
        {false, {1, 2, 3, 4, 5, 6, 7, 8}, "1", false, true, 885, 886},  // no previous page
    };
    for (const Step& s : steps) {
        (s.next ? w.Cmd_Dnp : w.Cmd_Dpp).Click();
        EXPECT_EQ(page(), s.shown) << s.label;
        EXPECT_EQ(w.Lbl_Dcp.Caption, s.label);
        EXPECT_EQ(w.Cmd_Dpp.Enabled, s.previousOn) << s.label;
        EXPECT_EQ(w.Cmd_Dnp.Enabled, s.nextOn) << s.label;
        EXPECT_EQ(w.Cmd_Dpp.pictureNumber(), s.previousPicture) << s.label;
        EXPECT_EQ(w.Cmd_Dnp.pictureNumber(), s.nextPicture) << s.label;
    }
}

// A disabled previous button gets no hover. On page 2 it does hover, and moving over Pic_dynamicBQ
// resets both buttons to their plain pictures.
TEST_F(Windows, PageButtonsHover) {
    auto& w = faces();
    w.Cmd_Dpp.MouseMove(0, 0, 1, 1);
    EXPECT_EQ(w.Cmd_Dpp.Tag, "0") << "the previous button is off on page 1";
    w.Cmd_Dnp.MouseMove(0, 0, 1, 1);
    EXPECT_EQ(w.Cmd_Dnp.Tag, "1");
    EXPECT_EQ(w.Cmd_Dnp.pictureNumber(), 888);
    w.Cmd_Dnp.Click();
    w.Cmd_Dpp.MouseMove(0, 0, 1, 1);
    EXPECT_EQ(w.Cmd_Dpp.pictureNumber(), 884);
    w.Pic_dynamicBQ.MouseMove(0, 0, 1, 1);
    EXPECT_EQ(w.Cmd_Dnp.Tag, "0");
    EXPECT_EQ(w.Cmd_Dnp.pictureNumber(), 886);
    EXPECT_EQ(w.Cmd_Dpp.Tag, "0");
    EXPECT_EQ(w.Cmd_Dpp.pictureNumber(), 882);
}

// Cell 2 of page 1 is emoticon 3. The frame is kind 3 with number 3, no text and the account at
// byte 217, and the picker closes.
TEST_F(Windows, AnEmoticonShowsAtOnceAndGoesToTheTable) {
    auto& w = faces();
    w.Show();
    w.ucAni_DBQ.Click(2);
    const auto frames = queued();
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_TRUE(linktest::SameFrame(frames[0], expectedFrame(3, 0, 3, "", true)));
    EXPECT_FALSE(w.Visible);
    // The own emoticon plays at once in slot 0, 13 pixels wide, at 510, 441. The click time is
    // noted for the gap.
    auto& own = c.MainForm().ucAni_BBQS[0];
    EXPECT_TRUE(own.Visible);
    EXPECT_EQ(own.state().ImageWidth, 13);
    EXPECT_EQ(own.Left, 510);
    EXPECT_EQ(own.Top, 441);
    EXPECT_EQ(own.Height, 65);
    EXPECT_TRUE(c.chat.DBQS_flag);
    EXPECT_EQ(c.chat.DBQ_click_time, tc.rt.nowMs());
    EXPECT_TRUE(history().empty()) << "the cost note comes with the frame's return";
}

// At the reduced size, the own slot's place is scaled by 0.78125.
TEST_F(Windows, TheOwnEmoticonAtTheReducedScale) {
    reduced();
    faces().ucAni_DBQ.Click(0);
    auto& own = c.MainForm().ucAni_BBQS[0];
    EXPECT_DOUBLE_EQ(own.Left, 510 * 0.78125);
    EXPECT_DOUBLE_EQ(own.Top, 441 * 0.78125);
}

// More than 1000 coins are needed. At 1000 the note is added, the picker stays open, and no click
// time is recorded.
TEST_F(Windows, CoinsAndTheSevenSecondGap) {
    auto& w = faces();
    c.foundations.Detail[0].coin = 1000;
    w.Show();
    w.ucAni_DBQ.Click(0);
    EXPECT_TRUE(queued().empty());
    EXPECT_EQ(history(), std::vector<std::string>{"您的金币低于1000，不能发送表情!"});
    EXPECT_TRUE(w.Visible);
    EXPECT_EQ(c.chat.DBQ_click_time, 0);

    c.foundations.Detail[0].coin = 1001;
    w.ucAni_DBQ.Click(0);
    EXPECT_EQ(queued().size(), 1u);
    w.Show();
    // Seven seconds must pass after a sent emoticon: a click 6999 ms later is ignored, and one
    // 7000 ms later sends.
    tc.rt.advance(6999);
    w.ucAni_DBQ.Click(1);
    EXPECT_EQ(queued().size(), 1u);
    EXPECT_TRUE(w.Visible) << "a click within the gap does nothing";
    tc.rt.advance(1);
    w.ucAni_DBQ.Click(1);
    EXPECT_EQ(queued().size(), 2u);
}

// Page 3 cell 5 is empty, so nothing is sent and the picker stays. The click time is still set, so
// the next click within the gap is refused.
TEST_F(Windows, AnEmptyPlaceOfTheLastPageStartsTheGap) {
    auto& w = faces();
    w.Cmd_Dnp.Click();
    w.Cmd_Dnp.Click();
    w.Show();
    w.ucAni_DBQ.Click(5);
    EXPECT_TRUE(queued().empty());
    EXPECT_TRUE(w.Visible);
    EXPECT_EQ(c.chat.DBQ_click_time, tc.rt.nowMs());
    w.ucAni_DBQ.Click(0);
    EXPECT_TRUE(queued().empty()) << "the gap runs";
}

// Unlike a phrase, the emoticon still whispers to flag 2 even though the box no longer holds the
// prefix. Only the pending whisper is cleared.
TEST_F(Windows, AnEmoticonEndsAPendingWhisper) {
    table::Tou_Click(c, 3);
    c.MainForm().Chat.Text = "其他";
    faces().ucAni_DBQ.Click(7);
    ASSERT_EQ(queued().size(), 1u);
    EXPECT_TRUE(linktest::SameFrame(queued()[0], expectedFrame(3, 2, 8, "", true)));
    EXPECT_EQ(c.chat.g_WhisperName, "");
    EXPECT_EQ(c.MainForm().Chat.Text, "其他") << "the chat box keeps its text";
}

TEST_F(Windows, TheOwnNameTakesSixteenBytesWithoutSplittingACharacter) {
    struct Row {
        std::string name, written;
    };
    // A GBK character takes two bytes. Nine characters therefore keep eight (16 bytes), and a plus
    // eight characters keep seven (15 bytes), rather than splitting one.
    const Row rows[] = {{"一二三四五六七八九", "一二三四五六七八"},
                        {"a一二三四五六七八", "a一二三四五六七"},
                        {"abcdefghijklmnopqrst", "abcdefghijklmnop"}};
    for (const Row& row : rows) {
        // Clearing the click time lets each row send without waiting out the gap.
        c.chat.DBQ_click_time = 0;
        c.cards.custom[0].name = row.name;
        const std::size_t before = queued().size();
        faces().ucAni_DBQ.Click(0);
        ASSERT_EQ(queued().size(), before + 1) << row.name;
        const Frame f = queued().back();
        const std::string gbk = platform::toGbk(row.written);
        EXPECT_EQ(std::string(f.begin() + 217, f.begin() + 217 + gbk.size()), gbk) << row.name;
        // The bytes after the name, up to byte 239, stay zero.
        for (std::size_t i = 217 + gbk.size(); i < 240; ++i)
            EXPECT_EQ(f[i], 0) << row.name << " byte " << i;
    }
}

TEST_F(Windows, PickerRules) {
    // The number is (page - 1) * 8 + cell + 1. Page 3 cell 1 is 18, and cell 2 is 19, one past the
    // last emoticon.
    EXPECT_EQ(chat::EmoticonNumber(3, 1), 18);
    EXPECT_EQ(chat::EmoticonNumber(3, 2), 19);
    // The coin test is strictly greater than 1000, so 1000.5 passes.
    EXPECT_FALSE(chat::CoinsAllowEmoticon(1000));
    EXPECT_TRUE(chat::CoinsAllowEmoticon(1000.5));
    // A last click time of 0 counts as no click. Otherwise the gap ends 7000 ms after the last
    // click, for example at 17000 for a click at 10000.
    EXPECT_TRUE(chat::EmoticonGapOver(0, 5));
    EXPECT_FALSE(chat::EmoticonGapOver(10'000, 16'999));
    EXPECT_TRUE(chat::EmoticonGapOver(10'000, 17'000));
    // Weeks of uptime change nothing.
    const std::int64_t weeks = std::int64_t{60} * 24 * 3600 * 1000;
    // Sixty days in milliseconds is more than 32 bits can hold, and the same 7000 ms rule still
    // holds there.
    EXPECT_FALSE(chat::EmoticonGapOver(weeks, weeks + 6999));
    EXPECT_TRUE(chat::EmoticonGapOver(weeks, weeks + 7000));
}

}  // namespace
