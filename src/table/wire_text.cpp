/*
 * Decodes GBK text fields of a fixed-size frame into UTF-8, one character or pair at a time; every
 * end is clamped to the frame size so reads stay inside it.
 */
#include "table/wire_text.h"

#include <algorithm>
#include <string_view>

#include "platform/gbk.h"

namespace table {

namespace {

std::string decode(const foundations::Frame& f, std::size_t at, std::size_t size) {
    return platform::fromGbk(std::string_view(reinterpret_cast<const char*>(f.data() + at), size));
}

}  // namespace

std::string DbcsText(const foundations::Frame& f, std::size_t from, std::size_t end,
                     bool trailPastEnd) {
    end = std::min(end, foundations::kFrameSize);
    std::string out;
    std::size_t pos = from;
    while (pos < end && f[pos] != 0) {
        std::size_t size = 1;
        if (f[pos] >= 0x80) {
            const bool last = pos + 1 >= end;
            // For example, from 16 to end 48 with a lead byte at 47: with trailPastEnd, bytes 47
            // and 48 decode together, and pos 49 ends the loop.
            if (!last || (trailPastEnd && pos + 1 < foundations::kFrameSize))
                size = 2;
        }
        out += decode(f, pos, size);
        pos += size;
    }
    return out;
}

std::string PairText(const foundations::Frame& f, std::size_t from, std::size_t end) {
    end = std::min(end, foundations::kFrameSize);
    std::string out;
    for (std::size_t pos = from; pos < end && f[pos] != 0; pos += 2)
        out += decode(f, pos, std::min<std::size_t>(2, end - pos));
    return out;
}

}  // namespace table
