/*
 * Implements the frame's bounds-checked reader and builder. Every reader access goes through
 * within(), which latches ok_ false on the first out-of-range read. Callers can therefore read
 * every field and check ok() once. The builder drops bytes past 271 and marks itself failed. The
 * text helpers convert between GBK or single-byte fields and UTF-8, and DumpFrame renders a frame
 * as hex.
 */
#include "protocol/frame.h"

#include <cstdio>

#include "platform/gbk.h"

namespace protocol {

bool FrameReader::within(std::size_t at, std::size_t size) {
    // Comparing size with kFrameSize - at avoids overflow in at + size. At 270 with size 4, 4 > 2
    // rejects the read, while at 268 with size 4 is accepted.
    if (at > kFrameSize || size > kFrameSize - at) {
        ok_ = false;
        return false;
    }
    return true;
}

std::uint8_t FrameReader::byte(std::size_t at) {
    return within(at, 1) ? f_[at] : 0;
}

std::uint16_t FrameReader::be16(std::size_t at) {
    if (!within(at, 2))
        return 0;
    // Bytes 0x01 0x02 yield 0x0102.
    return static_cast<std::uint16_t>(f_[at] << 8 | f_[at + 1]);
}

std::uint32_t FrameReader::be32(std::size_t at) {
    if (!within(at, 4))
        return 0;
    return std::uint32_t{f_[at]} << 24 | std::uint32_t{f_[at + 1]} << 16 |
           std::uint32_t{f_[at + 2]} << 8 | std::uint32_t{f_[at + 3]};
}

std::uint32_t FrameReader::le32(std::size_t at) {
    if (!within(at, 4))
        return 0;
    // The same four bytes in reverse order: 0x01 0x02 0x03 0x04 yield 0x04030201.
    return std::uint32_t{f_[at + 3]} << 24 | std::uint32_t{f_[at + 2]} << 16 |
           std::uint32_t{f_[at + 1]} << 8 | std::uint32_t{f_[at]};
}

std::int32_t FrameReader::card(std::size_t at) {
    return static_cast<std::int32_t>(le32(at));
}

std::string FrameReader::text(std::size_t at, std::size_t size) {
    if (!within(at, size))
        return {};
    return platform::fromGbkField(f_.data() + at, size);
}

std::string FrameReader::byteText(std::size_t at, std::size_t size) {
    if (!within(at, size))
        return {};
    std::string out;
    // Each byte up to the first zero becomes the character of that code, so 0xE9 turns into two
    // UTF-8 bytes.
    for (std::size_t i = at; i < at + size && f_[i] != 0; ++i) {
        out += platform::encodeUtf8(static_cast<char32_t>(f_[i]));
    }
    return out;
}

FrameBuilder& FrameBuilder::byte(std::size_t at, std::uint8_t v) {
    if (at < kFrameSize) {
        f_[at] = v;
    } else {
        ok_ = false;
    }
    return *this;
}

FrameBuilder& FrameBuilder::be16(std::size_t at, std::uint16_t v) {
    byte(at, static_cast<std::uint8_t>(v >> 8));
    return byte(at + 1, static_cast<std::uint8_t>(v & 0xFF));
}

FrameBuilder& FrameBuilder::le32(std::size_t at, std::uint32_t v) {
    for (std::size_t i = 0; i < 4; ++i) byte(at + i, static_cast<std::uint8_t>(v >> (8 * i)));
    return *this;
}

std::size_t FrameBuilder::text(std::size_t at, std::size_t end, std::string_view utf8) {
    // end is clamped to the frame, so the direct writes below cannot overrun. No zero terminator
    // is written.
    if (end > kFrameSize)
        end = kFrameSize;
    std::size_t pos = at;
    for (char32_t cp : platform::toCodePoints(utf8)) {
        std::string gbk = platform::toGbk(platform::encodeUtf8(cp));
        // The codec writes '?' for a character it cannot encode; such a character is left out.
        if (gbk.empty() || gbk.size() > 2 || (gbk == "?" && cp != U'?'))
            continue;
        // A two-byte character that would cross end stops the copy rather than being split.
        if (pos + gbk.size() > end)
            break;
        for (char ch : gbk) f_[pos++] = static_cast<std::uint8_t>(ch);
    }
    return pos;
}

FrameBuilder& FrameBuilder::zeroFrom(std::size_t from) {
    for (std::size_t i = from; i < kFrameSize; ++i) f_[i] = 0;
    return *this;
}

std::string DumpFrame(const Frame& frame) {
    // Commands 18 and 28 have bytes 16–259 replaced by "**".
    const bool secret = frame[3] == 18 || frame[3] == 28;
    std::string out;
    char buf[4];
    for (std::size_t i = 0; i < kFrameSize; ++i) {
        if (i % 16 == 0) {
            char head[8];
            // Each row of 16 bytes starts with its three-digit offset, e.g. "016:". The buffer
            // fits "\n271:" and its terminator.
            std::snprintf(head, sizeof head, "%s%03zu:", i == 0 ? "" : "\n", i);
            out += head;
        }
        if (secret && i >= 16 && i <= 259) {
            out += " **";
        } else {
            std::snprintf(buf, sizeof buf, " %02X", frame[i]);
            out += buf;
        }
    }
    return out;
}

}  // namespace protocol
