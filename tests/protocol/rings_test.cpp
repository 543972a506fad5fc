/*
 * Tests for the receive and send rings of 272-byte frames. Incoming frames must dispatch in the
 * same order however the bytes are chunked, wrap cleanly past the ring's end, and end the program
 * with the lobby restored when the receive ring overflows. Bytes that arrive while unlinked are
 * never stored. On the send side, SendCommand stamps echo bytes and check bytes, drops a frame
 * that does not fit whole, and lays out chat payloads by fixed rules.
 */
#include <gtest/gtest.h>

#include "link_fixture.h"
#include "protocol/login.h"

namespace {

using namespace linktest;

// Three frames whose handlers leave a trace, in the order they must be dispatched.
std::vector<Frame> ThreeFrames() {
    return {MakeFrame(3), MakeFrame(4), MakeFrame(6)};
}
const std::vector<int> kThreeCommands = {3, 4, 6};

class Rings : public LinkFixture {};

TEST_F(Rings, SameFramesWhateverTheChunking) {
    struct Row {
        const char* name;
        std::vector<std::size_t> chunks;  // sizes; the rest goes in one last chunk
    };
    const Row rows[] = {
        {"one byte at a time", std::vector<std::size_t>(815, 1)},
        {"271 then 273", {271, 273}},
        {"three frames at once", {}},
        {"odd chunks", {5, 300, 1, 266}},
    };
    for (const auto& row : rows) {
        // Each row gets its own client, so ring positions and dispatch records left by one
        // chunking cannot affect the next.
        RestingClient fresh;
        auto& c2 = fresh.client;
        c2.protocol.link.g_HallCaption = kHall;
        fresh.lobby.windows = {kHall};
        protocol::WireLink(c2);
        std::vector<int> dispatched2;
        RecordDispatch(c2, dispatched2);
        // Without the linked flag and the running main timer, delivered bytes would never enter
        // the ring or be dispatched.
        c2.protocol.link.g_bLinked = true;
        c2.MainForm().TimerBong.setEnabled(true);
        const auto bytes = Bytes(ThreeFrames());
        std::size_t at = 0;
        for (std::size_t n : row.chunks) {
            fresh.socket.deliver({bytes.begin() + static_cast<std::ptrdiff_t>(at),
                                  bytes.begin() + static_cast<std::ptrdiff_t>(at + n)});
            at += n;
        }
        fresh.socket.deliver({bytes.begin() + static_cast<std::ptrdiff_t>(at), bytes.end()});
        // Ten ticks leave room for all three frames to be dispatched whatever the chunking.
        fresh.rt.advance(10 * kTickMs);
        EXPECT_EQ(dispatched2, kThreeCommands) << row.name;
    }
}

TEST_F(Rings, FramesWrapAtTheRingsEnd) {
    startPump();
    // 138,992 + 272 = 139,264, so the first frame exactly fills the ring's tail and the second
    // must start at index 0.
    p.ring.g_RecvRead = p.ring.g_RecvWrite = 138'992;
    deliver({MakeFrame(3), MakeFrame(4)});
    EXPECT_EQ(p.RecvRing[138'992 + 3], 3);  // the first frame ends on byte 139,263
    EXPECT_EQ(p.RecvRing[3], 4);            // the next starts at 0
    ticks(4);
    EXPECT_EQ(dispatched, (std::vector<int>{3, 4}));
    // After the wrap, both positions sit at the end of the second frame: 0 + 272.
    EXPECT_EQ(p.ring.g_RecvRead, 272);
    EXPECT_EQ(p.ring.g_RecvWrite, 272);
}

TEST_F(Rings, FullReceiveRingRestoresTheLobbyAndEnds) {
    startPump();
    // The ring holds one byte less than its 139,264 bytes, so 139,263 unread bytes fit and one
    // more overflows it.
    tc.socket.deliver(std::vector<std::uint8_t>(139'263, 0));
    EXPECT_FALSE(restoredHall()) << "139,263 unread bytes still fit";
    EXPECT_THROW(tc.socket.deliver({1}), platform::ProgramEnded);
    EXPECT_TRUE(restoredHall());
}

TEST_F(Rings, BytesWhileNotLinkedNeverReachTheRing) {
    c.MainForm().TimerBong.setEnabled(true);
    deliver({MakeFrame(3)});
    ticks(5);
    EXPECT_EQ(p.ring.g_RecvWrite, 0);
    EXPECT_FALSE(p.pump.g_bRecvPending);
    EXPECT_TRUE(dispatched.empty());
}

TEST_F(Rings, SendRingDropsAFrameThatDoesNotFit) {
    // 511 frames × 272 = 138,992 bytes fill the send ring as far as it can go, since one more
    // frame would need 139,264.
    for (int i = 0; i < 511; ++i) {
        Frame f = MakeFrame(24, {{10, static_cast<std::uint8_t>(i)}});
        protocol::SendCommand(c, f);
    }
    EXPECT_EQ(protocol::SendWaiting(p), 511 * 272);
    Frame extra = MakeFrame(24, {{10, 0xEE}});
    protocol::SendCommand(c, extra);
    EXPECT_EQ(protocol::SendWaiting(p), 511 * 272) << "the 512th frame is dropped";
    // Byte 10 of the first queued frame (i = 0) still reads 0, so the dropped frame overwrote
    // nothing.
    EXPECT_EQ(p.SendRing[10], 0) << "the oldest unsent frame is intact";
}

TEST_F(Rings, CommandSevenCarriesTheCheckByteAndEveryFrameTheEchoBytes) {
    p.link.optcheck = 0x5A;
    p.link.EchoBytes = {0xAB, 0xCD};
    Frame f = MakeFrame(7, {{7, 1}});
    protocol::SendCommand(c, f);
    EXPECT_EQ(f[7], 0x5A);
    EXPECT_EQ(f[260], 0xAB);
    EXPECT_EQ(f[261], 0xCD);
    EXPECT_EQ(p.SendRing[7], 0x5A);
    EXPECT_TRUE(p.pump.g_bSendPending);
}

TEST_F(Rings, KeepAliveCarriesTheEchoBytesOfTheLastFrameReceived) {
    startPump();
    deliver({MakeFrame(3, {{260, 0x12}, {261, 0x34}})});
    ticks(2);
    ASSERT_EQ(p.link.EchoBytes[0], 0x12);
    protocol::TimerKeepAlive_Timer(c);
    // The keep-alive is a command-24 frame with byte 6 set to 4, and it reuses the echo bytes
    // recorded from the frame just received.
    EXPECT_EQ(p.SendRing[3], 24);
    EXPECT_EQ(p.SendRing[6], 4);
    EXPECT_EQ(p.SendRing[260], 0x12);
    EXPECT_EQ(p.SendRing[261], 0x34);
}

// The chat payload that SendCommand writes into a command-19 frame.
struct ChatRow {
    const char* name;
    std::uint8_t kind;
    std::string text;
    std::string ownName;
    std::uint32_t marker;
    bool queued;
    void (*expect)(const Frame& f);
};

TEST_F(Rings, ChatFrameRules) {
    const ChatRow rows[] = {
        {"text of 100 double-byte characters", 0,
         [] {
             std::string s;
             for (int i = 0; i < 100; ++i) s += "中";
             return s;
         }(),
         "Li", 0, true,
         [](const Frame& f) {
             EXPECT_EQ(f[16], 0xD6);
             EXPECT_EQ(f[215], 0xD0);
             for (int i = 216; i < 272; ++i)
                 if (i != 260 && i != 261) {
                     EXPECT_EQ(f[i], 0) << i;
                 }
         }},
        {"quick phrase with the own name", 2, "ab", "Li", 0, true,
         [](const Frame& f) {
             EXPECT_EQ(f[16], 0x61);
             EXPECT_EQ(f[17], 0x62);
             for (int i = 18; i <= 216; ++i) EXPECT_EQ(f[i], 0xEE) << i;
             // The own name starts at byte 217 after the quick phrase; bytes 18–216 keep the 0xEE
             // fill, so SendCommand does not touch them.
             EXPECT_EQ(f[217], 0x4C);
             EXPECT_EQ(f[218], 0x69);
             for (int i = 219; i < 272; ++i)
                 if (i != 260 && i != 261) {
                     EXPECT_EQ(f[i], 0) << i;
                 }
         }},
        {"101 characters send the first 100", 0, std::string(101, 'a'), "Li", 0, true,
         [](const Frame& f) {
             EXPECT_EQ(f[115], 'a');
             EXPECT_EQ(f[116], 0);
         }},
        {"a long name is cut to its 16 bytes", 3, "x", "ABCDEFGHIJKLMNOPQRST", 0, true,
         [](const Frame& f) {
             // The name starts at 217 and is cut to 16 bytes, so bytes 217–232 hold 'A'–'P' and
             // byte 233 is zero.
             EXPECT_EQ(f[232], 'P');
             EXPECT_EQ(f[233], 0);
         }},
        {"plug-in marker 260: unchanged but the echo bytes", 0, "hello", "Li", 260, true,
         [](const Frame& f) {
             EXPECT_EQ(f[16], 0xEE);
             // 260 is 0x00000104, so byte 239 keeps its 0x04 and the text is not written at byte
             // 16.
             EXPECT_EQ(f[239], 0x04);
         }},
        {"no chat text: nothing queued", 0, "", "Li", 0, false, nullptr},
    };
    for (const auto& row : rows) {
        RestingClient fresh;
        auto& c2 = fresh.client;
        c2.protocol.link.EchoBytes = {0xAB, 0xCD};
        c2.chat.g_ChatText = row.text;
        c2.cards.custom[0].name = row.ownName;
        Frame f{};
        // The 0xEE fill makes every byte that SendCommand leaves alone stand out from the zeros it
        // writes.
        f.fill(0xEE);
        f[2] = 0;
        f[3] = 19;
        f[9] = row.kind;
        // The marker is stored big-endian in bytes 236–239.
        f[236] = static_cast<std::uint8_t>(row.marker >> 24);
        f[237] = static_cast<std::uint8_t>(row.marker >> 16);
        f[238] = static_cast<std::uint8_t>(row.marker >> 8);
        f[239] = static_cast<std::uint8_t>(row.marker);
        protocol::SendCommand(c2, f);
        EXPECT_EQ(c2.protocol.pump.g_bSendPending, row.queued) << row.name;
        if (!row.queued) {
            EXPECT_EQ(protocol::SendWaiting(c2.protocol), 0) << row.name;
            continue;
        }
        Frame q;
        // The send ring starts empty, so the frame just queued sits at its start.
        std::copy_n(c2.protocol.SendRing.begin(), q.size(), q.begin());
        EXPECT_TRUE(SameFrame(q, f)) << row.name;
        EXPECT_EQ(q[260], 0xAB) << row.name;
        EXPECT_EQ(q[261], 0xCD) << row.name;
        // When no marker is set, sending consumes the chat text.
        if (row.marker == 0) {
            EXPECT_EQ(c2.chat.g_ChatText, "") << row.name;
        }
        row.expect(q);
    }
}

}  // namespace
