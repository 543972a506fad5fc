/*
 * Implements the frame's text fields and its diagnostic dump. GBK fields are converted to UTF-8
 * when read and back to GBK when built. Single-byte fields map each byte to the character of that
 * code. The dump prints the frame as hex, 16 bytes to a line.
 */
#include "foundations/frame.h"

#include <cstdio>

#include "platform/gbk.h"

namespace foundations {

std::string FrameReader::text(std::size_t at, std::size_t size) {
    if (!within(at, size))
        return {};
    return platform::fromGbkField(f_.data() + at, size);
}

std::string FrameReader::byteText(std::size_t at, std::size_t size) {
    if (!within(at, size))
        return {};
    std::string out;
    for (std::size_t i = at; i < at + size && f_[i] != 0; ++i) {
        out += platform::encodeUtf8(static_cast<char32_t>(f_[i]));
    }
    return out;
}

std::size_t FrameBuilder::text(std::size_t at, std::size_t end, std::string_view utf8) {
    if (end > kFrameSize)
        end = kFrameSize;
    std::size_t pos = at;
    for (char32_t cp : platform::toCodePoints(utf8)) {
        std::string gbk = platform::toGbk(platform::encodeUtf8(cp));
        // The codec writes '?' for a character it cannot encode; such a character is left out.
        if (gbk.empty() || gbk.size() > 2 || (gbk == "?" && cp != U'?'))
            continue;
        // A character that would cross `end` ends the text instead of being split, so a two-byte
        // code never has only its first byte written.
        if (pos + gbk.size() > end)
            break;
        for (char ch : gbk) f_[pos++] = static_cast<std::uint8_t>(ch);
    }
    return pos;
}

std::string DumpFrame(const Frame& frame) {
    const bool secret = frame[3] == 18 || frame[3] == 28;
    std::string out;
    char buf[4];
    for (std::size_t i = 0; i < kFrameSize; ++i) {
        if (i % 16 == 0) {
            char head[8];
            // Each 16-byte line starts with its zero-padded offset, e.g. "016:", and every line
            // after the first starts on a new line.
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

}  // namespace foundations
