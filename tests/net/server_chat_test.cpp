// The stand-in server's chat: the script's say, phrase and emoticon steps, the exact bytes of
// the stand-ins' chat frames, and the client's chat relayed to the table with its seat.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/gbk.h"
#include "platform/virtual_runtime.h"
#include "script.h"
#include "table_frames.h"
#include "table_run.h"

namespace {

using peer::TableFrame;

// Reads the script and fails the test with the line and message when it is refused.
peer::Script parsed(const std::string& text) {
    peer::Script s;
    peer::ScriptError e;
    EXPECT_TRUE(peer::parseScript(text, s, e)) << "line " << e.line << ": " << e.message;
    return s;
}

// A frame of zeros with the table's echo bytes, command 19 and the given bytes and GBK texts.
TableFrame chat(std::initializer_list<std::pair<std::size_t, int>> bytes,
                std::initializer_list<std::pair<std::size_t, std::string>> texts = {}) {
    // The bytes are written first and the GBK texts after them, so a text overwrites any byte pair
    // that overlaps it. The echo 7,9 matches the echo the tests pass in.
    TableFrame f{};
    f[3] = 19;
    f[260] = 7;
    f[261] = 9;
    for (auto [at, v] : bytes) f[at] = static_cast<std::uint8_t>(v);
    for (const auto& [at, utf8] : texts) {
        const std::string gbk = platform::toGbk(utf8);
        std::copy(gbk.begin(), gbk.end(), f.begin() + static_cast<std::ptrdiff_t>(at));
    }
    return f;
}

// Seat names map to bits: me is 1, left 2, across 4. A step without to= has to 0, and a quoted
// text keeps its space.
TEST(ChatScript, ReadsTheChatSteps) {
    const peer::Script s = parsed(
        "0ms seat\n"
        "100ms say seat=left text=\"大家 好\"\n"
        "0ms say seat=across text=快点 to=me\n"
        "0ms phrase seat=right number=2 text=快点吧\n"
        "0ms emoticon seat=left number=18 to=across\n");
    ASSERT_EQ(s.steps.size(), 5u);
    const peer::Step& say = s.steps[1];
    EXPECT_EQ(say.kind, peer::StepKind::Say);
    EXPECT_EQ(say.waitMs, 100);
    EXPECT_EQ(say.seat, 2);
    EXPECT_EQ(say.text, "大家 好");
    EXPECT_EQ(say.to, 0);
    EXPECT_EQ(s.steps[2].to, 1) << "the client";
    EXPECT_EQ(s.steps[3].kind, peer::StepKind::Phrase);
    EXPECT_EQ(s.steps[3].number, 2);
    EXPECT_EQ(s.steps[4].kind, peer::StepKind::Emoticon);
    EXPECT_EQ(s.steps[4].number, 18);
    EXPECT_EQ(s.steps[4].to, 4);
    EXPECT_STREQ(peer::stepName(peer::StepKind::Say), "say");
    EXPECT_STREQ(peer::stepName(peer::StepKind::Phrase), "phrase");
    EXPECT_STREQ(peer::stepName(peer::StepKind::Emoticon), "emoticon");
}

TEST(ChatScript, BadChatLines) {
    const std::pair<std::string, std::string> rows[] = {
        {"0ms say text=hi\n", "seat= is needed"},
        {"0ms say seat=left\n", "text= is needed"},
        {"0ms say seat=me text=hi\n", "the client chats for itself"},
        {"0ms say seat=left text=hi to=left\n", "whispers to somebody else"},
        {"0ms say seat=left text=hi number=1\n", "unknown key \"number\""},
        {"0ms phrase seat=left text=hi\n", "number= is needed"},
        {"0ms phrase seat=left number=0 text=hi\n", "number=0"},
        {"0ms emoticon seat=left\n", "number= is needed"},
        {"0ms emoticon seat=left number=19\n", "number=19"},
        {"0ms emoticon seat=left number=1 text=x\n", "unknown key \"text\""},
        {"0ms say seat=left text=" + std::string(201, 'a') + "\n", "its field 200"},
        {"0ms say seat=left text=" + std::string(195, 'a') + "\n", "the line takes 206 bytes"},
    };
    for (const auto& [text, why] : rows) {
        SCOPED_TRACE(text);
        peer::Script s;
        peer::ScriptError e;
        EXPECT_FALSE(peer::parseScript(text, s, e));
        EXPECT_EQ(e.line, 1);
        EXPECT_NE(e.message.find(why), std::string::npos) << e.message;
    }
    // A whisper carries the bare text: 200 bytes fit.
    parsed("0ms say seat=left to=me text=" + std::string(200, 'a') + "\n");
}

TEST(ChatFrames, TheStandInsFramesAsTheirClientsWriteThem) {
    const peer::Script s = parsed(
        "0ms say seat=left text=开始吧\n"
        "0ms say seat=across text=跟我来 to=me\n"
        "0ms phrase seat=right number=2 text=快点吧\n"
        "0ms emoticon seat=left number=5 to=right\n");
    const auto& zhou = s.others[0];
    const auto& mei = s.others[1];
    const auto& chen = s.others[2];
    const peer::Echo echo{7, 9};
    // A public say has a prefixed text at byte 16. The whisper puts its target 1 at byte 11 and a
    // bare text. Phrase and emoticon set byte 9 and put the number at byte 15 and the name at byte
    // 217; the emoticon's target 8 is at byte 11.
    const TableFrame want[] = {
        chat({{6, 2}}, {{16, "小周说道： 开始吧"}}),
        chat({{6, 4}, {11, 1}}, {{16, "跟我来"}}),
        chat({{6, 8}, {9, 1}, {15, 2}}, {{16, "老陈说道： 快点吧"}, {217, "chen03"}}),
        chat({{6, 2}, {9, 3}, {11, 8}, {15, 5}}, {{217, "zhou01"}}),
    };
    const peer::Player* from[] = {&zhou, &mei, &chen, &zhou};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(peer::chatFrame(*from[i], s.steps[static_cast<std::size_t>(i)], echo), want[i]);
    }
    EXPECT_EQ(peer::describeSent(want[2].data()),
              "cmd=19 seat=8 kind=1 to=0 number=2 name=chen03 text=\"老陈说道： 快点吧\"");
}

TEST(ChatFrames, TheClientsFrameIsRelayedWithItsSeat) {
    TableFrame sent{};
    sent[3] = 19;
    sent[9] = 3;
    sent[15] = 4;
    sent[217] = 'p';
    sent[260] = 0x55;
    // The relayed frame gets seat 4 at byte 6 and the echo 7,9 in place of the sent 0x55; bytes 9,
    // 15 and 217 pass through.
    const TableFrame relayed = peer::relayedChat(sent.data(), 4, {7, 9});
    EXPECT_EQ(relayed, chat({{6, 4}, {9, 3}, {15, 4}, {217, 'p'}}));
}

struct ChatTable : ::testing::Test {
    platform::VirtualRuntime rt;
    std::vector<TableFrame> sent;
    std::vector<std::string> log;
    std::unique_ptr<peer::TableRun> table;

    void start(const std::string& text) {
        auto script = std::make_shared<peer::Script>(parsed(text));
        // Sent frames and log lines are collected in `sent` and `log`; start() sends the seat
        // step's frames at once.
        table = std::make_unique<peer::TableRun>(
            rt, script, "player7", peer::Echo{7, 9},
            [this](const TableFrame& f) { sent.push_back(f); },
            [this](const std::string& l) { log.push_back(l); });
        table->start();
    }
    bool logged(const std::string& part) const {
        return std::any_of(log.begin(), log.end(),
                           [&](const std::string& l) { return l.find(part) != std::string::npos; });
    }
};

TEST_F(ChatTable, StandInsChatOnScheduleAndTheClientsLinesComeBack) {
    start(
        "0ms seat\n"
        "500ms say seat=left text=你好\n"
        "200ms phrase seat=across number=1 text=你好\n"
        "0ms emoticon seat=right number=3\n");
    // The seat step gives four frames at time 0. The say is due at 500 ms, so nothing comes at 499
    // and one frame at 500.
    ASSERT_EQ(sent.size(), 4u);
    rt.advance(499);
    EXPECT_EQ(sent.size(), 4u);
    rt.advance(1);
    ASSERT_EQ(sent.size(), 5u);
    EXPECT_EQ(sent[4], chat({{6, 2}}, {{16, "小周说道： 你好"}}));
    // The phrase is 200 ms after the say and the emoticon 0 ms after that, so both arrive at 700
    // ms.
    rt.advance(200);
    ASSERT_EQ(sent.size(), 7u);
    EXPECT_EQ(sent[5][9], 1);
    EXPECT_EQ(sent[6][9], 3);
    EXPECT_TRUE(table->finished());

    // The client's line to everybody, then its whisper to the player across.
    TableFrame line = chat({}, {{16, "player7说道： 好"}});
    // The client's frame has zero echo bytes; the relayed copy has 7,9 and seat 1.
    line[260] = line[261] = 0;
    table->onFrame(line.data());
    ASSERT_EQ(sent.size(), 8u);
    EXPECT_EQ(sent[7], chat({{6, 1}}, {{16, "player7说道： 好"}}));
    EXPECT_TRUE(
        logged("client chat line to all number=0 heard by seat=2,4,8 text=\"player7说道： 好\""));
    TableFrame whisper = chat({{11, 4}}, {{16, "嘘"}});
    table->onFrame(whisper.data());
    ASSERT_EQ(sent.size(), 9u);
    // The whisper to seat 4 gives one relayed frame, sent as from seat 1.
    EXPECT_EQ(sent[8][6], 1);
    EXPECT_TRUE(logged("client chat line to seat=4 number=0 heard by seat=4 text=\"嘘\""));
    TableFrame face = chat({{9, 3}, {15, 9}});
    table->onFrame(face.data());
    EXPECT_TRUE(logged("client chat emoticon to all number=9 heard by seat=2,4,8"));
    // The client's emoticon to everybody adds one more frame, the tenth.
    EXPECT_EQ(sent.size(), 10u);
}

}  // namespace
