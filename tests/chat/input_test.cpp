// The chat box: lines and whispers typed and sent, the 800 ms gate, the history's limit.
#include <gtest/gtest.h>

#include "chat/chat_input.h"
#include "chat_fixture.h"
#include "table/main_window.h"

namespace {

using namespace chattest;

// This is the note the history gets when Enter comes while the gate is closed.
constexpr const char* kTooFast = "（发送消息太快！）";

class Input : public ChatTest {
  protected:
    ui::TextBox& box() { return c.MainForm().Chat; }
    void type(const std::string& text) { box().Text = text; }
    void press(int key) { box().KeyPress(key); }
    void enter() { press(13); }
    // Backspace at the caret position `at`: the key, then the text it leaves.
    void backspace(int at, const std::string& after) {
        box().SelStart = at;
        press(8);
        // The key reaches the box while the old text and caret are still in place. Only afterwards
        // does the text change to what Backspace leaves.
        box().setText(after);
    }
};

// Enter sends kind 0 with the own username and 说道： in front of the text, then empties both the box
// and g_ChatText.
TEST_F(Input, ALineGoesWithTheOwnNameInFront) {
    type("大家好");
    enter();
    const auto frames = queued();
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_TRUE(linktest::SameFrame(frames[0], expectedFrame(0, 0, 0, "李雷说道： 大家好", false)));
    EXPECT_EQ(box().Text, "");
    EXPECT_EQ(c.chat.g_ChatText, "");
    EXPECT_TRUE(history().empty()) << "the line shows when the server sends it back";
}

TEST_F(Input, TheLineIsCutToOneHundredCharactersOnACharacterBoundary) {
    std::string typed;
    // Every third character is a one-byte a and the rest are two-byte 好, so cutting by bytes could
    // split a character.
    for (int i = 0; i < 120; ++i) typed += i % 3 == 0 ? "a" : "好";
    type(typed);
    enter();
    const auto frames = queued();
    ASSERT_EQ(frames.size(), 1u);
    const std::string sent = platform::leftChars("李雷说道： " + typed, 100);
    EXPECT_TRUE(linktest::SameFrame(frames[0], expectedFrame(0, 0, 0, sent, false)));
    const auto read = chat::ReadChatMsg(frames[0]);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->text, sent);
    // Read back from the frame, the text has exactly 100 characters, counting the prefix.
    EXPECT_EQ(platform::charCount(read->text), 100u);
}

// Enter at a closed gate sends nothing, adds the too-fast note and empties the box. TimerChat
// reopens the gate after 800 ms.
TEST_F(Input, TheGateLetsOneLineThroughEvery800Ms) {
    type("一");
    enter();
    EXPECT_FALSE(c.chat.g_bCanChat);
    EXPECT_TRUE(c.MainForm().TimerChat.Enabled());
    type("二");
    enter();
    EXPECT_EQ(queued().size(), 1u);
    EXPECT_EQ(history(), std::vector<std::string>{kTooFast});
    EXPECT_EQ(c.Talk().Text1.TopIndex, 0);
    EXPECT_EQ(box().Text, "") << "the line typed too fast is dropped";
    // At 799 ms the gate is still closed, so 三 adds a second note instead of a frame.
    tc.rt.advance(799);
    type("三");
    enter();
    EXPECT_EQ(queued().size(), 1u);
    EXPECT_EQ(history().size(), 2u);
    tc.rt.advance(1);
    EXPECT_TRUE(c.chat.g_bCanChat);
    EXPECT_FALSE(c.MainForm().TimerChat.Enabled()) << "the timer stops at its first tick";
    type("四");
    enter();
    ASSERT_EQ(queued().size(), 2u);
    EXPECT_EQ(chat::ReadChatMsg(queued()[1])->text, "李雷说道： 四");
}

// An empty Enter sends nothing but still closes the gate. While the gate is closed, an empty box
// adds no note, but a typed x does.
TEST_F(Input, AnEmptyEnterClosesTheGateToo) {
    enter();
    EXPECT_TRUE(queued().empty());
    EXPECT_FALSE(c.chat.g_bCanChat);
    enter();
    EXPECT_TRUE(history().empty()) << "an empty box reports nothing";
    type("x");
    enter();
    EXPECT_EQ(history(), std::vector<std::string>{kTooFast});
    EXPECT_TRUE(queued().empty());
}

// A spectator, or a player outside the room, sends nothing and leaves both the gate and the box as
// they were.
TEST_F(Input, NothingGoesForASpectatorOrOutsideTheRoom) {
    c.table.g_bSpectator = true;
    type("x");
    enter();
    EXPECT_TRUE(queued().empty());
    EXPECT_TRUE(c.chat.g_bCanChat) << "the gate is untouched";
    EXPECT_EQ(box().Text, "x");
    c.table.g_bSpectator = false;
    p.link.g_bInRoom = false;
    // Inside the room, a key would clear a history of 101 lines, so the unchanged count shows the
    // key was ignored.
    for (int i = 0; i < 101; ++i) c.Talk().Text1.AddItem("l");
    enter();
    EXPECT_TRUE(queued().empty());
    EXPECT_EQ(c.Talk().Text1.ListCount(), 101) << "nothing at all happens outside the room";
}

// The limit is more than 100 lines: a key at 100 lines keeps them, and a key at 101 empties the
// list.
TEST_F(Input, TheHistoryIsClearedAtTheFirstKeyAfterItPassedOneHundredLines) {
    auto& list = c.Talk().Text1;
    for (int i = 0; i < 100; ++i) list.AddItem("l");
    press('a');
    EXPECT_EQ(list.ListCount(), 100);
    list.AddItem("l");
    press('a');
    EXPECT_EQ(list.ListCount(), 0);
}

// Avatar 1 is the left seat, flag 8. Clicking it fills the box with 你对小周说 ： and puts the caret
// after those seven characters.
TEST_F(Input, AWhisperGoesToTheSeatWhoseAvatarWasClicked) {
    table::Tou_Click(c, 1);
    EXPECT_EQ(box().Text, "你对小周说 ：");
    EXPECT_EQ(box().SelStart, 7);
    EXPECT_EQ(c.MainForm().FocusedControl, "Chat");
    type(box().Text + "过来");
    enter();
    const auto frames = queued();
    ASSERT_EQ(frames.size(), 1u);
    // A whisper goes as kind 0, with byte 11 set to the target's seat flag and only the text after
    // the prefix.
    EXPECT_TRUE(linktest::SameFrame(frames[0], expectedFrame(0, 8, 0, "过来", false)));
    EXPECT_EQ(c.chat.g_WhisperName, "") << "a whisper covers one line";
    EXPECT_EQ(c.chat.g_WhisperSeat, 8) << "the seat is kept";

    // Back from the server it reads as the player's own whisper.
    protocol::MsgDecode(c, frames[0]);
    // Decoding that same frame as if the server relayed it shows the player's own whisper to the
    // left seat.
    EXPECT_EQ(history(), std::vector<std::string>{"你对小周说道： 过来"});
}

TEST_F(Input, WhisperCases) {
    struct Row {
        const char* name;
        int avatar;
        std::uint8_t targetSeat;  // the target's seat flag
        std::string typed;        // after the prefix; a leading '!' puts the text first
        std::uint8_t byte11;
        std::string sent;
    };
    // A target without a seat flag is sent an ordinary line in which 你 is replaced by the own
    // username. A prefix placed after other text makes an ordinary line that holds both.
    const Row rows[] = {
        {"a seated target", 3, 2, "出大王", 2, "出大王"},
        {"a target without a seat flag", 2, 0, "嗯", 0, "李雷对阿梅说 ：嗯"},
        {"the prefix not at the start is no whisper", 1, 8, "!先说", 0,
         "李雷说道： 先说你对小周说 ："},
    };
    for (const Row& row : rows) {
        // Every row sends, so the gate is reopened by hand before each one.
        c.chat.g_bCanChat = true;
        auto& target = c.cards.custom[static_cast<std::size_t>(row.avatar)];
        target.seat = row.targetSeat;
        const std::size_t before = queued().size();
        type("");
        table::Tou_Click(c, row.avatar);
        if (row.typed[0] == '!')
            type(row.typed.substr(1) + box().Text);
        else
            type(box().Text + row.typed);
        enter();
        const auto frames = queued();
        ASSERT_EQ(frames.size(), before + 1) << row.name;
        EXPECT_TRUE(
            linktest::SameFrame(frames.back(), expectedFrame(0, row.byte11, 0, row.sent, false)))
            << row.name;
        // The target's seat flag is put back so later rows see the fixture's table.
        target.seat = kSeats[row.avatar].flag;
    }
}

// Only blanks after the prefix count as nothing to send. Enter still shuts the gate, and the
// whisper and the box text stay.
TEST_F(Input, ThePrefixAloneSendsNothingAndKeepsTheWhisper) {
    table::Tou_Click(c, 1);
    type(box().Text + "  ");
    enter();
    EXPECT_TRUE(queued().empty());
    EXPECT_EQ(c.chat.g_WhisperName, "你对小周说 ：");
    EXPECT_EQ(box().Text, "你对小周说 ：  ");
    EXPECT_FALSE(c.chat.g_bCanChat) << "the gate closes all the same";
}

// The own avatar, a seat with an empty username, and any avatar clicked outside the room all leave
// the box and the whisper untouched.
TEST_F(Input, AvatarsThatPrepareNoWhisper) {
    type("abc");
    table::Tou_Click(c, 0);
    c.foundations.Detail[2].username.clear();
    table::Tou_Click(c, 2);
    p.link.g_bInRoom = false;
    table::Tou_Click(c, 1);
    EXPECT_EQ(box().Text, "abc");
    EXPECT_EQ(c.chat.g_WhisperName, "");
}

// A second avatar swaps only the prefix. g_ChatBody holds the text typed after the prefix, and
// that text is put back behind the new prefix.
TEST_F(Input, ASecondAvatarReplacesThePrefix) {
    table::Tou_Click(c, 1);
    type(box().Text + "hi");
    c.MainForm().Tou.Click(3);
    EXPECT_EQ(box().Text, "你对老陈说 ：hi");
    EXPECT_EQ(c.chat.g_WhisperSeat, 2);
    EXPECT_EQ(c.chat.g_ChatBody, "hi");
}

TEST_F(Input, BackspaceIntoThePrefixDropsTheWhisper) {
    table::Tou_Click(c, 1);
    type(box().Text + "hey");
    // Behind the text: an ordinary Backspace.
    backspace(10, "你对小周说 ：he");
    EXPECT_EQ(c.chat.g_WhisperName, "你对小周说 ：");
    // Right behind the prefix: the whole prefix goes, the rest stays as it was.
    backspace(7, "你对小周说 he");
    EXPECT_EQ(box().Text, "he");
    EXPECT_EQ(box().SelStart, 2);
    EXPECT_EQ(c.chat.g_WhisperName, "");
    EXPECT_EQ(c.chat.g_WhisperSeat, 0);
    EXPECT_EQ(c.chat.g_ChatBody, "");
    type("x");
    enter();
    // With the whisper gone, the next Enter sends an ordinary line.
    EXPECT_EQ(chat::ReadChatMsg(queued()[0])->text, "李雷说道： x");
}

TEST_F(Input, TheBoxSaysWhenItHasTheFocus) {
    box().GotFocus();
    EXPECT_TRUE(c.chat.g_bChatFocus);
    box().LostFocus();
    EXPECT_FALSE(c.chat.g_bChatFocus);
}

}  // namespace
