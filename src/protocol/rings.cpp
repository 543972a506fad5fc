/*
 * Two byte rings of kRingSize hold incoming and outgoing frames, with read and write positions
 * kept in p.ring; equal positions mean an empty ring, so one byte always stays free. Outgoing
 * frames pass through SendCommand, QueueEchoed and QueueFrame and wait for the main timer to send
 * them. Socket data enters through Winsock1_DataArrival, which hands it to the proxy handshake
 * while the connection is not yet linked.
 */
#include "protocol/rings.h"

#include <algorithm>
#include <cstring>

#include "app/client.h"
#include "platform/gbk.h"
#include "protocol/login.h"
#include "protocol/socks5.h"

namespace protocol {

using foundations::Frame;
using foundations::FrameBuilder;
using foundations::FrameReader;
using foundations::kFrameSize;

namespace {

constexpr std::int32_t kFrame = static_cast<std::int32_t>(kFrameSize);

std::int32_t waiting(std::int32_t read, std::int32_t write) {
    // Adding kRingSize keeps the difference non-negative after the write position wraps: read 10
    // and write 4 give kRingSize - 6 bytes waiting.
    return (write - read + kRingSize) % kRingSize;
}

// Copies `size` bytes into a ring at `pos`, wrapping at its end; returns the new position.
std::int32_t put(std::vector<std::uint8_t>& ring, std::int32_t pos, const std::uint8_t* data,
                 std::size_t size) {
    // The first copy runs up to the ring's end and the second puts any remainder at the start.
    // Example: pos = kRingSize - 3 and size 8 copy 3 bytes at the end and 5 at the start, and the
    // function returns 5.
    std::size_t first = std::min<std::size_t>(size, static_cast<std::size_t>(kRingSize - pos));
    std::memcpy(ring.data() + pos, data, first);
    std::memcpy(ring.data(), data + first, size - first);
    return static_cast<std::int32_t>((pos + size) % kRingSize);
}

constexpr std::size_t kChatTextChars = 100;
constexpr std::size_t kChatTextAt = 16;
constexpr std::size_t kChatNameAt = 217;
constexpr std::size_t kChatNameEnd = 233;  // the receiver reads the 16 bytes 217..232

}  // namespace

std::int32_t RecvWaiting(const State& p) {
    return waiting(p.ring.g_RecvRead, p.ring.g_RecvWrite);
}

std::int32_t SendWaiting(const State& p) {
    return waiting(p.ring.g_SendRead, p.ring.g_SendWrite);
}

bool QueueFrame(State& p, const Frame& frame) {
    // One slot stays free: equal positions mean an empty ring.
    if (SendWaiting(p) + kFrame >= kRingSize)
        return false;
    p.ring.g_SendWrite = put(p.SendRing, p.ring.g_SendWrite, frame.data(), frame.size());
    p.pump.g_bSendPending = true;
    p.pump.g_SendTicks = 0;
    return true;
}

bool QueueEchoed(app::Client& c, Frame& frame) {
    State& p = c.protocol;
    FrameBuilder b(frame);
    b.byte(260, p.link.EchoBytes[0]).byte(261, p.link.EchoBytes[1]);
    frame = b.frame();
    return QueueFrame(p, frame);
}

bool WriteChatPayload(app::Client& c, FrameBuilder& b, bool withName) {
    std::string& text = c.chat.g_ChatText;
    if (text.empty())
        return false;
    // The limit counts characters rather than bytes.
    if (platform::charCount(text) > kChatTextChars)
        text = platform::leftChars(text, kChatTextChars);
    std::size_t end = b.text(kChatTextAt, kFrameSize, text);
    if (withName)
        end = b.text(kChatNameAt, kChatNameEnd, c.cards.custom[0].name);
    b.zeroFrom(end);
    // Clearing the text stops it going out twice; a later command 19 that needs a payload then
    // finds no text and is not queued.
    text.clear();
    return true;
}

void SendCommand(app::Client& c, Frame& frame) {
    State& p = c.protocol;
    FrameBuilder b(frame);
    if (frame[3] == 19) {
        FrameReader r(frame);
        std::uint32_t marker = r.be32(236);
        // A big-endian marker of 260 or 272 at byte 236 skips the chat payload. Otherwise a kind
        // of 1 to 3 at byte 9 also writes the name, and a missing text drops the frame.
        if (marker != 260 && marker != 272) {
            const std::uint8_t kind = frame[9];
            if (!WriteChatPayload(c, b, kind >= 1 && kind <= 3))
                return;
        }
    }
    if (b.frame()[3] == 7)
        b.byte(7, p.link.optcheck);
    frame = b.frame();
    QueueEchoed(c, frame);
}

void ResetRingBuffers(State& p) {
    p.ring = {};
}

void DropPartialFrame(State& p) {
    // Example: 2 whole frames plus 30 bytes waiting gives partial = 30, so the write position
    // moves back 30 bytes.
    std::int32_t partial = RecvWaiting(p) % kFrame;
    p.ring.g_RecvWrite = (p.ring.g_RecvWrite - partial + kRingSize) % kRingSize;
}

void Winsock1_DataArrival(app::Client& c, const std::uint8_t* data, std::size_t size) {
    State& p = c.protocol;
    // While the proxy handshake runs, its replies go to the proxy's own buffer.
    if (Sock5Active(c) && !p.link.g_bLinked) {
        Sock5OnData(c, data, size);
        return;
    }
    // Only a connection that carries game frames feeds the ring.
    if (!p.link.g_bLinked || size == 0)
        return;
    // One byte less than the free space, so the write position never meets the read position.
    const std::size_t room = static_cast<std::size_t>(kRingSize - 1 - RecvWaiting(p));
    if (size > room) {
        // The byte that would make the write position meet the read position fills the ring.
        p.ring.g_RecvWrite = put(p.RecvRing, p.ring.g_RecvWrite, data, room);
        RestoreHall(c);
        c.runtime().endProgram(1, "the receive ring is full");
    }
    p.ring.g_RecvWrite = put(p.RecvRing, p.ring.g_RecvWrite, data, size);
    p.pump.g_bRecvPending = true;
    // Resetting the counter makes ReceiveStep wait again for the incoming burst to finish.
    p.pump.g_RecvTicks = 0;
}

void Winsock1_Close(app::Client& c) {
    c.svc.socket.Close();
}

}  // namespace protocol
