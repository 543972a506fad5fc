// Reading the match, item, coin and prize frames: numbers at their true width inside the frame,
// texts decoded within their fields, and the start texts of match rounds compared by time of day.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "foundations/frame.h"

namespace matches {

// A text field and where it stopped: at its zero byte, or one past its last lead position
// when it ran to the end of its field.
struct FrameText {
    std::string text;
    std::size_t end = 0;
};

// GBK text from `first` up to the last lead position `last`: a byte of 0x80 or more leads a
// two-byte character with the byte after it, a zero byte ends the text. A lead byte at `last`
// would take its trail from the next field, so it is dropped and the text ends there.
FrameText DecodeFrameText(const foundations::Frame& frame, std::size_t first, std::size_t last);

// Reads a match frame through the bounds-checked reader. The server's 32-bit numbers are
// non-negative: a field with its top bit set makes the frame invalid, as does a 16-bit
// field read as signed that is above 32767.
class MatchReader {
  public:
    explicit MatchReader(const foundations::Frame& frame) : frame_(frame), r_(frame) {}

    std::uint8_t byte(std::size_t at) { return r_.byte(at); }
    std::uint16_t le16(std::size_t at) {
        return static_cast<std::uint16_t>(r_.byte(at) | r_.byte(at + 1) << 8);
    }
    std::int16_t le16Signed(std::size_t at) {
        const std::uint16_t v = le16(at);
        if (v > 0x7FFF) {
            ok_ = false;
            return 0;
        }
        return static_cast<std::int16_t>(v);
    }
    // ReadLE32: 0 .. 2147483647.
    std::int32_t le32(std::size_t at) {
        const std::uint32_t v = r_.le32(at);
        if (v > 0x7FFFFFFFu) {
            ok_ = false;
            return 0;
        }
        return static_cast<std::int32_t>(v);
    }
    // A round's start time, where a top bit set means there is none (-1).
    std::int32_t startOrNone(std::size_t at) {
        const std::uint32_t v = r_.le32(at);
        return v > 0x7FFFFFFFu ? -1 : static_cast<std::int32_t>(v);
    }
    std::uint32_t le32Unsigned(std::size_t at) { return r_.le32(at); }
    std::string text(std::size_t first, std::size_t last) {
        return DecodeFrameText(frame_, first, last).text;
    }

    bool ok() const { return ok_ && r_.ok(); }

  private:
    const foundations::Frame& frame_;
    foundations::FrameReader r_;
    bool ok_ = true;
};

// The match and the round that most match frames open with: the match's id at byte 16 and the
// round's start at byte 20.
struct RoundFrame {
    std::int32_t id = 0;
    std::int32_t start = 0;
};

// Reads a frame that opens with a match and a round into its struct `F` (a RoundFrame): those
// two, then the frame's own fields through `fields(reader, s)`; nothing when a field fails its
// check.
template <class F, class Fields>
std::optional<F> ReadRoundFrame(const foundations::Frame& frame, Fields fields) {
    MatchReader r(frame);
    F s;
    s.id = r.le32(16);
    s.start = r.le32(20);
    fields(r, s);
    if (!r.ok())
        return std::nullopt;
    return s;
}

// Seconds since midnight of a start text's trailing "h:m:s"; -1 when it has none.
std::int32_t SecondsOfDay(const std::string& startText);
// Whether the round of start text `a` lies later in the day than that of `b`; texts without
// a time of day are never later.
bool LaterInDay(const std::string& a, const std::string& b);

}  // namespace matches
