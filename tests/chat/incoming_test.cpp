// Chat frames from the server: lines, whispers, quick phrases with their voices and bubbles,
// emoticons over the seats, and frames that cannot be shown.
#include <gtest/gtest.h>

#include "chat/huifu_form.h"
#include "chat_fixture.h"

namespace {

using namespace chattest;

// Every test feeds a relayed chat frame through the fixture's receive, which decodes it into the
// table of four seats.
class Incoming : public ChatTest {};

// A plain line carries its own speaker prefix. A whisper's byte 11 holds the target's seat flag,
// and the shown line is built from both seats' names.
TEST_F(Incoming, LinesAndWhispers) {
    struct Row {
        const char* name;
        In in;
        std::string line;
        bool blink;
    };
    // Seat flag 4 is the player, so own lines are rewritten to start with 你 and do not blink.
    // Lines from other seats blink the chat.
    const Row rows[] = {
        {"a line of the player on the left",
         {.seat = 8, .text = "小周说道： 开始吧"},
         "小周说道： 开始吧",
         true},
        {"the own line comes back with 你",
         {.seat = 4, .text = "李雷说道： 好的"},
         "你说道： 好的",
         false},
        {"the own name inside someone else's line stays",
         {.seat = 1, .text = "阿梅说道： 李雷快出"},
         "阿梅说道： 李雷快出",
         true},
        {"a whisper to the player",
         {.seat = 1, .text = "跟我来", .whisper = 4},
         "阿梅对你说道： 跟我来",
         true},
        {"the player's own whisper comes back",
         {.seat = 4, .text = "出大王", .whisper = 2},
         "你对老陈说道： 出大王",
         false},
        {"the own name in an own whisper's text",
         {.seat = 4, .text = "李雷来了", .whisper = 8},
         "你对小周说道： 你来了",
         false},
        {"a whisper between two others",
         {.seat = 8, .text = "嘘", .whisper = 2},
         "小周对老陈说道： 嘘",
         true},
        {"the name field names the sender before byte 6",
         {.seat = 8, .text = "李雷说道： 哈", .name = "li"},
         "你说道： 哈",
         false},
        {"a name of nobody at the table leaves byte 6",
         {.seat = 2, .text = "x", .name = "ghost"},
         "x",
         true},
        {"an unfiltered line is filtered when shown",
         {.seat = 2, .text = "老陈说道： 他妈的shit"},
         "老陈说道： ",
         true},
    };
    // Each row starts with an empty history, an empty strip and no blink, so its checks see only
    // its own frame.
    for (const Row& row : rows) {
        c.Talk().Text1.Clear();
        c.MainForm().Sysmsg[0].Clear();
        c.MainForm().Sysmsg[1].Clear();
        p.blink = {};
        receive(row.in);
        ASSERT_EQ(history(), std::vector<std::string>{row.line}) << row.name;
        EXPECT_EQ(strip(0), row.line) << row.name;
        EXPECT_EQ(blinking(), row.blink) << row.name;
        EXPECT_EQ(c.Talk().Text1.TopIndex, 0) << row.name;
        EXPECT_FALSE(c.Talk().Visible) << "the history fills while hidden";
    }
}

TEST_F(Incoming, TheStripShowsTheNewestLineBelowTheOneBefore) {
    receive({.seat = 8, .text = "一"});
    EXPECT_EQ(strip(0), "一");
    EXPECT_EQ(c.MainForm().Sysmsg[1].ListCount(), 0);
    receive({.seat = 8, .text = "二"});
    EXPECT_EQ(strip(0), "一");
    EXPECT_EQ(strip(1), "二");
    // This line has sixty characters. The strip keeps 45 of them, while the history splits them
    // into two lines at 44 columns, giving four history lines in all.
    receive({.seat = 8, .text = std::string(60, 'a')});
    EXPECT_EQ(strip(0), "二");
    EXPECT_EQ(strip(1), std::string(45, 'a')) << "the strip takes 45 characters";
    const auto lines = history();
    ASSERT_EQ(lines.size(), 4u) << "the history wraps the long line at 44 columns";
    EXPECT_EQ(c.Talk().Text1.TopIndex, 3) << "the newest line is in view";
}

// With an empty own username, a seat-4 line is not rewritten to start with 你 and is shown as it
// came.
TEST_F(Incoming, TheOwnNameIsKeptWhenItIsEmpty) {
    c.foundations.Detail[0].username.clear();
    receive({.seat = 4, .text = "说道： hi"});
    EXPECT_EQ(history(), std::vector<std::string>{"说道： hi"});
}

// The text field runs from byte 16 to byte 215, which is 200 bytes read as GBK. It ends at the
// first zero or at the field's end.
TEST_F(Incoming, TextField) {
    struct Row {
        const char* name;
        std::vector<std::pair<std::size_t, std::uint8_t>> bytes;
        std::string text;
    };
    std::vector<std::pair<std::size_t, std::uint8_t>> full;
    // Letters cycle through the alphabet by offset, so the expected text is the same 200 letters,
    // and the Z at byte 216 must not appear.
    for (std::size_t i = 16; i < 216; ++i) full.emplace_back(i, 'a' + i % 26);
    full.emplace_back(216, 'Z');  // beyond the field
    std::string fullText;
    for (std::size_t i = 16; i < 216; ++i) fullText += static_cast<char>('a' + i % 26);
    std::vector<std::pair<std::size_t, std::uint8_t>> pairs;
    // Bytes 16 to 213 hold 99 two-byte characters, and byte 214 holds a single x.
    for (std::size_t i = 16; i < 214; i += 2) {
        pairs.emplace_back(i, 0xC4);  // 哪 in GBK is C4 C4
        pairs.emplace_back(i + 1, 0xC4);
    }
    pairs.emplace_back(214, 'x');
    pairs.emplace_back(215, 0xC4);  // a lead byte whose trail would be byte 216
    pairs.emplace_back(216, 0xC4);
    std::string pairText;
    for (int i = 0; i < 99; ++i) pairText += "哪";
    pairText += "x";
    // A lead byte is kept only when its trail byte lies inside the field and is not zero.
    // Otherwise the lead byte is left out of the text.
    const Row rows[] = {
        {"200 single bytes end at byte 215", full, fullText},
        {"a zero at byte 16 is an empty text", {{16, 0}, {17, 'a'}}, ""},
        {"a lead byte at 215 is left out", pairs, pairText},
        {"a lead byte before a zero is left out", {{16, 'a'}, {17, 0xC4}, {18, 0}}, "a"},
    };
    for (const Row& row : rows) {
        Frame f = linktest::MakeFrame(19);
        for (auto [at, v] : row.bytes) f[at] = v;
        const auto m = chat::ReadChatMsg(f);
        ASSERT_TRUE(m) << row.name;
        EXPECT_EQ(m->text, row.text) << row.name;
    }
}

// The name field holds 16 bytes. 张三 takes four GBK bytes and twelve letters fill the rest, so the
// tail from m to p is cut.
TEST_F(Incoming, TheNameIsReadAsGbkUpToSixteenBytes) {
    Frame f = ChatFrame({.seat = 8, .name = "张三abcdefghijklmnop"});
    const auto m = chat::ReadChatMsg(f);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->name, "张三abcdefghijkl");
}

// Kind 1 is a quick phrase. Byte 15 picks the phrase from chat.ini, the phrase is shown in the
// sender's bubble, and the sender's voice plays on the channel of its relative seat.
TEST_F(Incoming, QuickPhrasesShowABubbleAndPlayTheVoice) {
    writeThreePhrases();
    struct Row {
        const char* name;
        std::uint8_t seat;
        int relative;
        std::string voice;  // the voice file
    };
    // Each voice file is built from the sender's voice and sex with phrase number 2. For example,
    // voice 30 with sex 1 gives v3010102.
    const Row rows[] = {
        {"left", 8, 1, "/pk/v3010102.mp3"},
        {"across, a woman", 1, 2, "/pk/v1000102.mp3"},
        {"right", 2, 3, "/pk/v4010102.mp3"},
        {"the own phrase", 4, 0, "/pk/v2010102.mp3"},
    };
    for (const Row& row : rows) {
        p.blink = {};
        c.Talk().Text1.Clear();
        // The line is built from the Detail entry of the relative seat, which the fixture filled
        // in seat order.
        const std::string line =
            c.foundations.Detail[static_cast<std::size_t>(row.relative)].username +
            "说道： 快出牌吧，时间不等人";
        receive({.seat = row.seat, .kind = 1, .text = line, .number = 2});
        chat::SpeakBox* box = chat::FindSpeakBox(c, row.relative);
        ASSERT_NE(box, nullptr) << row.name;
        EXPECT_TRUE(box->Visible) << row.name;
        EXPECT_TRUE(box->TopMost) << row.name;
        EXPECT_EQ(box->Caption, "speakbox");
        EXPECT_EQ(box->labPhrase.Caption, "快出牌吧，时间不等人") << row.name;
        EXPECT_TRUE(box->tmrFadeIn.Enabled()) << row.name;
        // The voice plays on the mp3 channel indexed by the relative seat, so the four phrases use
        // four channels.
        const auto& channel = tc.audio.mp3[static_cast<std::size_t>(row.relative)];
        EXPECT_EQ(channel.file, row.voice) << row.name;
        EXPECT_TRUE(channel.playing) << row.name;
        EXPECT_EQ(channel.volume, 0) << row.name;
        // Only the own phrase comes back rewritten with 你, and only the own phrase gives no blink.
        const std::string shown = row.relative == 0 ? "你说道： 快出牌吧，时间不等人" : line;
        EXPECT_EQ(history(), std::vector<std::string>{shown}) << row.name;
        EXPECT_EQ(blinking(), row.relative != 0) << row.name;
        EXPECT_EQ(c.MainForm().FocusedControl, "Chat") << row.name;
    }
    // Each seat gets one bubble window, and four seats have spoken, so four windows exist.
    EXPECT_EQ(c.chat.speakBoxes.size(), 4u);
    // A second phrase of a seat reuses its window.
    receive({.seat = 8, .kind = 1, .text = "小周说道： 你好", .number = 1});
    EXPECT_EQ(c.chat.speakBoxes.size(), 4u);
    EXPECT_EQ(chat::FindSpeakBox(c, 1)->labPhrase.Caption, "你好");
}

// Each row is a phrase that adds only its chat line: the other kind, number 0, a number past the
// count of 3, or the main window minimised.
TEST_F(Incoming, PhrasesThatOnlyAddTheirLine) {
    writeThreePhrases();
    struct Row {
        const char* name;
        std::uint8_t kind, number;
        bool minimised;
    };
    const Row rows[] = {
        {"the second kind", 2, 1, false},
        {"number 0", 1, 0, false},
        {"a number beyond the list", 1, 4, false},
        {"the window minimised", 1, 1, true},
    };
    for (const Row& row : rows) {
        c.Talk().Text1.Clear();
        c.MainForm().windowState =
            row.minimised ? ui::WindowState::Minimized : ui::WindowState::Normal;
        receive({.seat = 8, .kind = row.kind, .text = "小周说道： 嗯", .number = row.number});
        EXPECT_EQ(history(), std::vector<std::string>{"小周说道： 嗯"}) << row.name;
        EXPECT_TRUE(c.chat.speakBoxes.empty()) << row.name;
        // No bubble is made, and channel 1, the left seat's, never loads a voice.
        EXPECT_TRUE(tc.audio.argumentsOf("loadMp3", 1).empty()) << row.name;
    }
}

// A voice needs sound to be on and a numeric voice value. A voice of x gives an empty file name,
// yet the bubble still appears for both seats.
TEST_F(Incoming, NoVoiceWithoutSoundOrWithoutAVoiceNumber) {
    writeThreePhrases();
    c.media.g_bSound = false;
    receive({.seat = 8, .kind = 1, .text = "a", .number = 1});
    c.media.g_bSound = true;
    c.foundations.Detail[2].voice = "x";
    receive({.seat = 1, .kind = 1, .text = "b", .number = 1});
    EXPECT_TRUE(tc.audio.argumentsOf("loadMp3", 1).empty());
    EXPECT_TRUE(tc.audio.argumentsOf("loadMp3", 2).empty());
    EXPECT_NE(chat::FindSpeakBox(c, 1), nullptr) << "the bubble shows all the same";
    EXPECT_NE(chat::FindSpeakBox(c, 2), nullptr);
}

TEST_F(Incoming, VoiceFileNames) {
    struct Row {
        std::string voice;
        int sex, number;
        std::string file;
    };
    // Traced on the first row: voice 23, sex 1 and number 5 give v, the voice's tens digit 2, then
    // 0, the sex 1, 01, and the number as 05. Voice 9 has tens digit 0. An empty or non-numeric
    // voice gives an empty name.
    const Row rows[] = {{"23", 1, 5, "d/v2010105.mp3"},
                        {"10", 0, 12, "d/v1000112.mp3"},
                        {"9", 1, 1, "d/v0010101.mp3"},
                        {"", 1, 1, ""},
                        {"2x", 1, 1, ""}};
    for (const Row& row : rows)
        EXPECT_EQ(chat::PhraseVoiceFile("d/", row.voice, row.sex, row.number), row.file)
            << row.voice;
}

// Kind 3 sends byte 15 as the emoticon number. Another seat's emoticon plays in the ucAni_BBQS
// slot of its relative seat; here flag 1 is slot 2.
TEST_F(Incoming, AnotherPlayersEmoticonPlaysOverTheSeatForThreeSeconds) {
    // A blink already running with count 2 shows that an emoticon resets the count without
    // switching the blink on.
    p.blink = {.g_bChatBlink = false, .g_ChatBlinkTicks = 0, .g_ChatBlinkCount = 2};
    receive({.seat = 1, .kind = 3, .name = "mei02", .number = 5});
    auto& f = c.MainForm();
    auto& face = f.ucAni_BBQS[2];
    EXPECT_TRUE(face.Visible);
    // In the fixture emoticon n is 10 + n pixels wide, so width 15 shows that emoticon 5 was
    // loaded.
    EXPECT_EQ(face.state().ImageWidth, 15) << "emoticon 5";
    EXPECT_GT(face.FrameCount(), 1);
    EXPECT_EQ(face.Left, 452);
    EXPECT_EQ(face.Top, 165);
    EXPECT_EQ(face.Height, 65);
    EXPECT_LE(face.Width, 65) << "the 15 x 20 face fits the 65 x 65 place";
    EXPECT_EQ(f.ucAni_BBQS[3].Left, 752) << "all four are laid out";
    EXPECT_TRUE(c.chat.DBQS_flag);
    EXPECT_TRUE(history().empty()) << "an emoticon gives no chat line";
    EXPECT_EQ(p.blink.g_ChatBlinkCount, 8) << "a running blink restarts";
    EXPECT_FALSE(p.blink.g_bChatBlink) << "none starts";

    // The main timer clears the seats' emoticons 60 ticks later.
    startPump();
    // After 59 ticks the animation is still there. The 60th tick clears it and DBQS_flag together.
    ticks(59);
    EXPECT_FALSE(face.AnimatedGIF().isNull());
    ticks(1);
    EXPECT_TRUE(face.AnimatedGIF().isNull());
    EXPECT_FALSE(c.chat.DBQS_flag);
}

// Numbers outside 1 to 18, or an unknown own seat (flag 0), show no emoticon for the left or the
// across seat and add no line.
TEST_F(Incoming, EmoticonsThatShowNothing) {
    struct Row {
        const char* name;
        std::uint8_t number;
        std::uint8_t ownSeat;
    };
    const Row rows[] = {{"number 0", 0, 4}, {"number 19", 19, 4}, {"own seat unknown", 3, 0}};
    for (const Row& row : rows) {
        // The own seat flag is set for each row and never put back, so only the last row runs with
        // it unknown.
        c.cards.custom[0].seat = row.ownSeat;
        receive({.seat = 8, .kind = 3, .number = row.number});
        receive({.seat = 1, .kind = 3, .number = row.number});
        for (int s = 0; s < 4; ++s)
            EXPECT_TRUE(c.MainForm().ucAni_BBQS[s].AnimatedGIF().isNull()) << row.name;
        EXPECT_FALSE(c.chat.DBQS_flag) << row.name;
        EXPECT_TRUE(history().empty()) << row.name;
    }
}

// The own emoticon coming back from the server only adds the cost note. Its animation was placed
// by the picker, not by the decoder.
TEST_F(Incoming, TheOwnEmoticonComingBackNotesItsCost) {
    receive({.seat = 4, .kind = 3, .name = "li", .number = 7});
    EXPECT_EQ(history(), std::vector<std::string>{"您使用动态表情，消耗50金币!"});
    EXPECT_TRUE(c.MainForm().ucAni_BBQS[0].AnimatedGIF().isNull())
        << "the picker showed it when it was sent";
    EXPECT_FALSE(blinking());
}

// With own flag 0, a phrase from flag 2 is handled as another player's line: it keeps its text and
// blinks, but opens no bubble.
TEST_F(Incoming, BeforeTheOwnSeatIsKnownOnlySeatIndexZeroIsOwn) {
    writeThreePhrases();
    c.cards.custom[0].seat = 0;
    receive({.seat = 2, .kind = 1, .text = "老陈说道： 你好", .number = 1});
    EXPECT_EQ(history(), std::vector<std::string>{"老陈说道： 你好"});
    EXPECT_TRUE(c.chat.speakBoxes.empty()) << "no bubble for another seat";
    EXPECT_TRUE(blinking());
}

}  // namespace
