/*
 * Tests that SendCommandRec lays a command record into the client's send ring as one frame and
 * marks a send pending. Ready records, big-endian parameters and chat records are checked; for
 * chat, the text, its cut length and the name depend on the chat text and the first parameter.
 */
#include "protocol/command_rec.h"

#include <gtest/gtest.h>

#include "link_fixture.h"

namespace {

using namespace linktest;
using protocol::CommandRec;

class CommandRecSender : public LinkFixture {
  protected:
    // Copies one frame's worth from the start of the send ring, where the record just sent is
    // expected to sit.
    Frame queued() const {
        Frame f;
        std::copy_n(p.SendRing.begin(), f.size(), f.begin());
        return f;
    }
};

TEST_F(CommandRecSender, ReadyRecord) {
    p.link.EchoBytes = {0x31, 0x32};
    protocol::SendCommandRec(c, CommandRec{16, 0, 4, 0, {0, 0, 0, 1}});
    Frame expected{};
    expected[3] = 16;
    expected[6] = 4;
    expected[15] = 1;
    expected[260] = 0x31;
    expected[261] = 0x32;
    EXPECT_TRUE(SameFrame(queued(), expected));
    EXPECT_TRUE(p.pump.g_bSendPending);
    EXPECT_EQ(p.pump.g_SendTicks, 0);
}

TEST_F(CommandRecSender, ParametersAreBigEndianTwosComplement) {
    // 258 is 0x0102, so bytes 8 and 9 read 01 02; -1 in sixteen-bit two's complement gives FF FF
    // in bytes 10 and 11.
    protocol::SendCommandRec(c, CommandRec{24, 0, 1, 0, {258, -1, 0, 0}});
    const Frame f = queued();
    EXPECT_EQ(f[8], 0x01);
    EXPECT_EQ(f[9], 0x02);
    EXPECT_EQ(f[10], 0xFF);
    EXPECT_EQ(f[11], 0xFF);
}

TEST_F(CommandRecSender, ChatRecords) {
    struct Row {
        const char* name;
        std::int16_t kind;
        std::string text;
        bool queued;
        std::size_t textEnd;  // first zero byte after the text
        bool named;
    };
    std::string longText;
    for (int i = 0; i < 120; ++i) longText += "中";
    // Text starts at byte 16 ("hi" ends at 18), so 100 characters ending at 216 take two bytes
    // each.
    const Row rows[] = {
        {"no chat text queues nothing", 1, "", false, 0, false},
        {"120 characters send 100", 0, longText, true, 216, false},
        {"phrase with the name", 2, "hi", true, 18, true},
        {"kind 0 writes no name", 0, "hi", true, 18, false},
    };
    for (const auto& row : rows) {
        // A fresh client per row keeps one row's pending send or cleared chat text from reaching
        // the next.
        RestingClient fresh;
        auto& c2 = fresh.client;
        c2.chat.g_ChatText = row.text;
        c2.cards.custom[0].name = "Li";
        protocol::SendCommandRec(c2, CommandRec{19, 0, 4, 0, {row.kind, 2, 0, 7}});
        EXPECT_EQ(c2.protocol.pump.g_bSendPending, row.queued) << row.name;
        if (!row.queued)
            continue;
        Frame f;
        std::copy_n(c2.protocol.SendRing.begin(), f.size(), f.begin());
        EXPECT_EQ(f[9], row.kind) << row.name;
        EXPECT_EQ(f[11], 2) << row.name;
        EXPECT_EQ(f[15], 7) << row.name;
        // A non-zero byte before textEnd and a zero at it pin the text's exact length.
        EXPECT_NE(f[row.textEnd - 1], 0) << row.name;
        EXPECT_EQ(f[row.textEnd], 0) << row.name;
        // With kind 2 the name "Li" starts at byte 217; with kind 0 that byte stays zero.
        EXPECT_EQ(f[217], row.named ? 'L' : 0) << row.name;
        EXPECT_EQ(c2.chat.g_ChatText, "") << row.name;
    }
}

}  // namespace
