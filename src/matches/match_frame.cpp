/*
 * Decodes GBK text fields out of fixed-size frames and reads the time of day at the end of round
 * start texts, so two rounds can be ordered within one day. A text stops at a zero byte or at its
 * field's last lead position. A start text whose time does not parse gives -1, and LaterInDay
 * never calls such a text later.
 */
#include "matches/match_frame.h"

#include <string_view>

#include "platform/gbk.h"

namespace matches {

FrameText DecodeFrameText(const foundations::Frame& frame, std::size_t first, std::size_t last) {
    FrameText out;
    // A last position past the frame is pulled back to its final byte.
    if (last >= foundations::kFrameSize)
        last = foundations::kFrameSize - 1;
    std::size_t i = first;
    while (i <= last) {
        const std::uint8_t b = frame[i];
        if (b == 0)
            break;
        if (b >= 0x80) {
            // A lead byte at the last position is dropped, and end moves one past it.
            if (i == last) {
                i = last + 1;
                break;
            }
            out.text += platform::fromGbk(
                std::string_view(reinterpret_cast<const char*>(frame.data() + i), 2));
            i += 2;
        } else {
            out.text += static_cast<char>(b);
            ++i;
        }
    }
    out.end = i;
    return out;
}

std::int32_t SecondsOfDay(const std::string& startText) {
    // The last three colon-separated numbers: "hh:mm:ss", also after a date.
    const std::size_t space = startText.rfind(' ');
    const std::string_view t =
        std::string_view(startText).substr(space == std::string::npos ? 0 : space + 1);
    std::int32_t parts[3] = {0, 0, 0};
    int n = 0;
    bool digit = false;
    for (char ch : t) {
        if (ch >= '0' && ch <= '9') {
            // Checked before each digit, so a part stays at most 1009 and the sum cannot overflow.
            if (parts[n] > 100)
                return -1;
            parts[n] = parts[n] * 10 + (ch - '0');
            digit = true;
        } else if (ch == ':' && digit && n < 2) {
            ++n;
            digit = false;
        } else {
            return -1;
        }
    }
    // Needs exactly three non-empty parts, so "12:05" and "12:05:" both give -1.
    if (n != 2 || !digit)
        return -1;
    return parts[0] * 3600 + parts[1] * 60 + parts[2];
}

bool LaterInDay(const std::string& a, const std::string& b) {
    const std::int32_t sa = SecondsOfDay(a);
    const std::int32_t sb = SecondsOfDay(b);
    return sa >= 0 && sb >= 0 && sa - sb > 0;
}

}  // namespace matches
