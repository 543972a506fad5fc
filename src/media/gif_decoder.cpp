#include "media/gif_decoder.h"

#include <array>

namespace media {

namespace {

constexpr int kMaxCodes = 4096;

// The bits of the data sub-blocks, least significant first, across the sub-block boundaries.
class BitReader {
  public:
    BitReader(std::span<const std::uint8_t> d, std::size_t at) : d_(d), pos_(at) {}

    // The next code of `width` bits; -1 when the data ends first.
    int code(int width) {
        while (bits_ < width) {
            if (blockLeft_ == 0) {
                if (pos_ >= d_.size() || d_[pos_] == 0)
                    return -1;  // the image data's terminator, or the end of the data
                blockLeft_ = d_[pos_++];
            }
            if (pos_ >= d_.size())
                return -1;
            acc_ |= static_cast<std::uint32_t>(d_[pos_++]) << bits_;
            --blockLeft_;
            bits_ += 8;
        }
        const int c = static_cast<int>(acc_ & ((1u << width) - 1));
        acc_ >>= width;
        bits_ -= width;
        return c;
    }

  private:
    std::span<const std::uint8_t> d_;
    std::size_t pos_;
    std::size_t blockLeft_ = 0;
    std::uint32_t acc_ = 0;
    int bits_ = 0;
};

// Where the decoded pixels go: rows in sequence, or in the four passes of an interlaced image
// (every 8th row from 0, every 8th from 4, every 4th from 2, every 2nd from 1).
class PixelSink {
  public:
    PixelSink(std::uint8_t* pixels, int width, int height, bool interlaced)
        : px_(pixels), width_(width), height_(height), interlaced_(interlaced) {
        done_ = width <= 0 || height <= 0;
        row_ = px_;
    }
    bool done() const { return done_; }
    std::size_t written() const { return written_; }

    // Writes n pixels; false once the image is full.
    bool put(const std::uint8_t* s, int n) {
        for (int i = 0; i < n; ++i) {
            if (done_)
                return false;
            row_[x_] = s[i];
            ++written_;
            if (++x_ == width_) {
                x_ = 0;
                nextRow();
            }
        }
        return !done_;
    }

  private:
    void nextRow() {
        static constexpr int kStart[4] = {0, 4, 2, 1};
        static constexpr int kStep[4] = {8, 8, 4, 2};
        if (!interlaced_) {
            ++y_;
        } else {
            y_ += kStep[pass_];
            while (y_ >= height_ && pass_ < 3) {
                ++pass_;
                y_ = kStart[pass_];
            }
        }
        if (y_ >= height_) {
            done_ = true;
            return;
        }
        row_ = px_ + static_cast<std::size_t>(y_) * static_cast<std::size_t>(width_);
    }

    std::uint8_t* px_;
    std::uint8_t* row_;
    int width_, height_;
    bool interlaced_;
    int x_ = 0, y_ = 0, pass_ = 0;
    bool done_ = false;
    std::size_t written_ = 0;
};

struct Entry {
    std::uint16_t prefix;
    std::uint8_t suffix;
    std::uint8_t first;
    std::uint16_t length;
};

}  // namespace

std::size_t DecodeGifImage(std::span<const std::uint8_t> image, int width, int height,
                           std::uint8_t* pixels) {
    // Descriptor: introducer, left, top, width, height (2 bytes each), packed byte.
    if (image.size() < 11 || !pixels)
        return 0;
    const std::uint8_t packed = image[9];
    std::size_t at = 10;
    if (packed & 0x80)
        at += 3 * (std::size_t{1} << ((packed & 7) + 1));
    if (at >= image.size())
        return 0;
    const int minSize = image[at++];
    if (minSize < 2 || minSize > 8)
        return 0;

    PixelSink sink(pixels, width, height, (packed & 0x40) != 0);
    if (sink.done())
        return 0;
    BitReader bits(image, at);

    const int clear = 1 << minSize;
    const int end = clear + 1;
    std::array<Entry, kMaxCodes> table;
    for (int i = 0; i < clear; ++i)
        table[static_cast<std::size_t>(i)] = {0, static_cast<std::uint8_t>(i),
                                              static_cast<std::uint8_t>(i), 1};
    std::array<std::uint8_t, kMaxCodes> out;
    int codeWidth = minSize + 1;
    int next = clear + 2;
    int prev = -1;

    for (;;) {
        const int code = bits.code(codeWidth);
        if (code < 0 || code == end)
            break;
        if (code == clear) {
            codeWidth = minSize + 1;
            next = clear + 2;
            prev = -1;
            continue;
        }
        if (prev < 0) {
            // The first code after a clear must be a colour.
            if (code >= clear)
                break;
            const std::uint8_t v = static_cast<std::uint8_t>(code);
            if (!sink.put(&v, 1))
                break;
            prev = code;
            continue;
        }
        int length;
        std::uint8_t first;
        if (code < next && (code < clear || code > end)) {
            const Entry& e = table[static_cast<std::size_t>(code)];
            length = e.length;
            first = e.first;
            // The string, written from its end.
            int c = code;
            for (int i = length - 1; i >= 0; --i) {
                const Entry& k = table[static_cast<std::size_t>(c)];
                out[static_cast<std::size_t>(i)] = k.suffix;
                c = k.prefix;
            }
        } else if (code == next && next < kMaxCodes) {
            // The string being defined: the previous one and its own first colour.
            const Entry& p = table[static_cast<std::size_t>(prev)];
            length = p.length + 1;
            first = p.first;
            int c = prev;
            for (int i = p.length - 1; i >= 0; --i) {
                const Entry& k = table[static_cast<std::size_t>(c)];
                out[static_cast<std::size_t>(i)] = k.suffix;
                c = k.prefix;
            }
            out[static_cast<std::size_t>(length - 1)] = first;
        } else {
            break;  // a code the table does not hold
        }
        // A full table stays as it is until the encoder clears it.
        if (next < kMaxCodes) {
            const Entry& p = table[static_cast<std::size_t>(prev)];
            table[static_cast<std::size_t>(next)] = {static_cast<std::uint16_t>(prev), first,
                                                     p.first,
                                                     static_cast<std::uint16_t>(p.length + 1)};
            ++next;
            if (next == (1 << codeWidth) && codeWidth < 12)
                ++codeWidth;
        }
        if (!sink.put(out.data(), length))
            break;
        prev = code;
    }
    return sink.written();
}

}  // namespace media
