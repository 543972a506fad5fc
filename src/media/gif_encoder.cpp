/*
 * Writes GIF89a byte streams from indexed pixels. Every path writes a header with a 256-entry
 * global table, then per image an optional graphic control extension, an image descriptor and LZW
 * data from LzwWriter, then the trailer. RowView lets one writer read both the bottom-up strip
 * bitmaps used by EncodeGifBytes and the top-down images used by encodeGifAnimation.
 * encodeGifImage flips a top-down image into a one-frame strip and hands it to EncodeGifBytes.
 * Each putImage uses a fresh LzwWriter, so its bit accumulator and sub-block buffer start empty.
 */
#include "media/gif_encoder.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>

namespace media {

namespace {

constexpr int kHashSize = 5003;  // prime
constexpr int kClearCode = 256;
constexpr int kEndCode = 257;
constexpr int kMaxCodes = 4096;
// 5003 doubled until it reaches 65536 takes 4 steps; the pixel is shifted by 8 - 4.
constexpr int kHashShift = 4;
// Full sub-blocks carry 254 data bytes.
constexpr int kBlockData = 254;

// Low byte first, as GIF stores 16-bit fields; only the low 16 bits survive, so 70000 would write
// 4464.
void putLe16(std::vector<std::uint8_t>& out, int v) {
    out.push_back(static_cast<std::uint8_t>(v & 255));
    out.push_back(static_cast<std::uint8_t>((v >> 8) & 255));
}

// A frame's pixels as rows from the top: row y starts at top + y * stride (stride may be
// negative for bottom-up bitmaps).
struct RowView {
    const std::uint8_t* top;
    std::ptrdiff_t stride;
    int width;
    int height;
    std::uint8_t at(int x, int y) const { return top[y * stride + x]; }
};

// Variable-length-code LZW with the string table in an open-addressing hash, bits packed
// least significant first into sub-blocks.
class LzwWriter {
  public:
    explicit LzwWriter(std::vector<std::uint8_t>& out) : out_(out) {}

    // Each call restarts at a 9-bit width with an empty hash, and the stream opens with a clear
    // code.
    void encode(const RowView& px) {
        width_ = 9;
        maxCode_ = (1 << width_) - 1;
        nextCode_ = kEndCode + 1;
        keys_.fill(-1);
        blockLen_ = 0;
        putCode(kClearCode);

        // The first pixel seeds the current string, so row 0 starts at x = 1; the callers' size
        // checks guarantee that pixel exists.
        std::int32_t prefix = px.at(0, 0);
        for (int y = 0; y < px.height; ++y) {
            for (int x = (y == 0 ? 1 : 0); x < px.width; ++x) {
                std::int32_t c = px.at(x, y);
                // The key puts the pixel above the 12 bits of the prefix code, so each (prefix,
                // pixel) pair gets its own key; the slot is at most 4080 XOR 4095, which stays
                // under 4096 and inside the 5003 slots.
                std::int32_t key = (c << 12) + prefix;
                int slot = (c << kHashShift) ^ prefix;
                if (keys_[slot] == key) {
                    prefix = codes_[slot];
                    continue;
                }
                if (keys_[slot] >= 0) {
                    // Subtracting kHashSize - slot modulo kHashSize moves forward by the first
                    // slot each step (slot 10 probes 20, 30, ...); a first slot of 0 would never
                    // move, hence a step of 1.
                    int disp = slot == 0 ? 1 : kHashSize - slot;
                    bool found = false;
                    for (;;) {
                        slot -= disp;
                        if (slot < 0)
                            slot += kHashSize;
                        if (keys_[slot] == key) {
                            found = true;
                            break;
                        }
                        // A key of 0 (pixel 0 after prefix 0) ends the probe like an empty
                        // slot; the stream stays valid, the string is only added again.
                        if (keys_[slot] <= 0)
                            break;
                    }
                    if (found) {
                        prefix = codes_[slot];
                        continue;
                    }
                }
                // A miss: the longest known string goes out, c starts the next string, and prefix
                // plus c takes the next free code.
                putCode(prefix);
                prefix = c;
                keys_[slot] = key;
                codes_[slot] = nextCode_;
                // The width grows after a code past the current maximum is assigned: giving out
                // 512 while maxCode_ is 511 moves to 10 bits.
                if (nextCode_ > maxCode_) {
                    // At code 4096 the table is full: the clear code goes out still at 12 bits,
                    // the hash is emptied, and nextCode_ becomes 257 so the increment below yields
                    // 258, the first code after clear and end.
                    if (nextCode_ == kMaxCodes) {
                        putCode(kClearCode);
                        keys_.fill(-1);
                        width_ = 9;
                        maxCode_ = (1 << width_) - 1;
                        nextCode_ = kEndCode;
                    } else {
                        ++width_;
                        maxCode_ = (1 << width_) - 1;
                    }
                }
                ++nextCode_;
            }
        }
        // The string still pending goes out before the end code; flush then writes any partial
        // byte and the short last sub-block.
        putCode(prefix);
        putCode(kEndCode);
        flush();
    }

  private:
    void putCode(int code) {
        // Codes are packed least significant bit first. pending_ is under 8 between calls, so at
        // most 19 bits sit in acc_. Writing clear (256) at 9 bits into an empty accumulator
        // outputs byte 0 and keeps 1 bit pending.
        acc_ |= static_cast<std::uint32_t>(code) << pending_;
        pending_ += width_;
        while (pending_ >= 8) {
            addByte(static_cast<std::uint8_t>(acc_ & 255));
            acc_ >>= 8;
            pending_ -= 8;
        }
    }

    void addByte(std::uint8_t b) {
        // block_[0] stays unused and data fills 1..blockLen_, so writeBlock sends the length byte
        // followed by exactly blockLen_ bytes.
        block_[static_cast<std::size_t>(++blockLen_)] = b;
        if (blockLen_ == kBlockData)
            writeBlock();
    }

    void writeBlock() {
        out_.push_back(static_cast<std::uint8_t>(blockLen_));
        out_.insert(out_.end(), block_.begin() + 1, block_.begin() + 1 + blockLen_);
        blockLen_ = 0;
    }

    void flush() {
        if (pending_ > 0) {
            // The leftover bits become one last byte whose high bits are zero.
            block_[static_cast<std::size_t>(++blockLen_)] = static_cast<std::uint8_t>(acc_ & 255);
            acc_ = 0;
            pending_ = 0;
        }
        if (blockLen_ > 0)
            writeBlock();
    }

    std::vector<std::uint8_t>& out_;
    std::array<std::int32_t, kHashSize> keys_{};
    std::array<std::int32_t, kHashSize> codes_{};
    std::array<std::uint8_t, 255> block_{};
    int blockLen_ = 0;
    int width_ = 9;
    int maxCode_ = 511;
    int nextCode_ = kEndCode + 1;
    std::uint32_t acc_ = 0;
    int pending_ = 0;
};

void putHeader(std::vector<std::uint8_t>& out, int w, int h, const std::vector<GifColor>& pal) {
    for (char ch : {'G', 'I', 'F', '8', '9', 'a'}) out.push_back(static_cast<std::uint8_t>(ch));
    putLe16(out, w);
    putLe16(out, h);
    // 135 is the global-table flag 128 plus a size field of 7, and 2^(7+1) gives the 256 entries
    // written below.
    out.push_back(135);  // global table of 256 entries
    out.push_back(0);    // background index
    out.push_back(0);    // aspect ratio
    std::size_t n = std::min<std::size_t>(pal.size(), 256);
    for (std::size_t i = 0; i < 256; ++i) {
        // Palettes shorter than 256 are padded with black; entries past 256 are dropped.
        GifColor c = i < n ? pal[i] : 0;
        out.push_back(static_cast<std::uint8_t>((c >> 16) & 255));
        out.push_back(static_cast<std::uint8_t>((c >> 8) & 255));
        out.push_back(static_cast<std::uint8_t>(c & 255));
    }
}

void putControlExtension(std::vector<std::uint8_t>& out, int disposal, int delayCs,
                         std::optional<std::uint8_t> transparent) {
    // The extension introducer, the graphic control label and a 4-byte block.
    out.push_back(33);
    out.push_back(249);
    out.push_back(4);
    // Disposal occupies bits 2 to 4 and the transparency flag bit 0: disposal 2 with a transparent
    // colour gives 9.
    out.push_back(static_cast<std::uint8_t>(((disposal & 7) << 2) | (transparent ? 1 : 0)));
    putLe16(out, delayCs);
    out.push_back(transparent ? *transparent : 0);
    out.push_back(0);
}

void putImage(std::vector<std::uint8_t>& out, int left, int top, const RowView& px) {
    // The image separator.
    out.push_back(44);
    putLe16(out, left);
    putLe16(out, top);
    putLe16(out, px.width);
    putLe16(out, px.height);
    out.push_back(0);  // no local table, not interlaced
    out.push_back(8);  // minimum code size
    LzwWriter(out).encode(px);
    out.push_back(0);  // block terminator
}

bool validSize(int w, int h) {
    return w >= 1 && h >= 1 && w <= 65535 && h <= 65535;
}

}  // namespace

std::vector<std::uint8_t> EncodeGifBytes(const GifStripFrame& f) {
    if (!f.strip || !validSize(f.width, f.height) || f.column < 0 ||
        f.column + f.width > f.stripWidth || f.height > f.stripHeight)
        return {};
    // Rows are padded to 32 bits: a strip 10 pixels wide has 80 bits, rounded up to 96, giving 12
    // bytes.
    std::ptrdiff_t stride = ScanlineBytes(8, f.stripWidth);
    // Bottom-up: bitmap row stripHeight - 1 is the top row.
    RowView px{f.strip + (f.stripHeight - 1) * stride + f.column, -stride, f.width, f.height};

    std::vector<std::uint8_t> out;
    out.reserve(static_cast<std::size_t>(f.width) * static_cast<std::size_t>(f.height) + 801);
    putHeader(out, f.width, f.height, f.palette);
    // Only transparent frames get an extension, with disposal 0 and no delay.
    if (f.transparent)
        putControlExtension(out, 0, 0, f.transparentIndex);
    putImage(out, 0, 0, px);
    // The trailer.
    out.push_back(59);
    return out;
}

ui::Picture EncodeGifPicture(const GifStripFrame& frame) {
    return ui::pictureFromBytes(EncodeGifBytes(frame));
}

std::vector<std::uint8_t> encodeGifImage(const GifIndexedImage& image,
                                         const std::vector<GifColor>& palette,
                                         std::optional<std::uint8_t> transparentIndex) {
    if (!validSize(image.width, image.height) ||
        image.pixels.size() != static_cast<std::size_t>(image.width) * image.height)
        return {};
    // Lay the image out as a one-frame bottom-up strip.
    int stride = ScanlineBytes(8, image.width);
    // Padding bytes stay zero. Top-down row y lands in strip row height - 1 - y, so
    // EncodeGifBytes, reading from the last bitmap row, gets the rows back in their original
    // order.
    std::vector<std::uint8_t> strip(static_cast<std::size_t>(stride) * image.height, 0);
    for (int y = 0; y < image.height; ++y)
        std::copy_n(image.pixels.begin() + static_cast<std::ptrdiff_t>(y) * image.width,
                    image.width,
                    strip.begin() + static_cast<std::ptrdiff_t>(image.height - 1 - y) * stride);
    GifStripFrame f;
    f.strip = strip.data();
    f.stripWidth = image.width;
    f.stripHeight = image.height;
    f.width = image.width;
    f.height = image.height;
    f.palette = palette;
    f.transparent = transparentIndex.has_value();
    f.transparentIndex = transparentIndex.value_or(0);
    return EncodeGifBytes(f);
}

std::vector<std::uint8_t> encodeGifAnimation(const GifAnimation& a) {
    // Every frame is checked before any byte is written, so one bad frame yields an empty result
    // rather than a partial stream.
    if (!validSize(a.width, a.height) || a.frames.empty())
        return {};
    for (const auto& fr : a.frames) {
        const auto& im = fr.image;
        if (!validSize(im.width, im.height) || fr.left < 0 || fr.top < 0 ||
            fr.left + im.width > a.width || fr.top + im.height > a.height ||
            im.pixels.size() != static_cast<std::size_t>(im.width) * im.height)
            return {};
    }
    std::vector<std::uint8_t> out;
    putHeader(out, a.width, a.height, a.palette);
    // Looping count: application extension "NETSCAPE2.0", sub-block 1 with the count.
    out.push_back(33);
    out.push_back(255);
    out.push_back(11);
    for (char ch : std::string_view("NETSCAPE2.0")) out.push_back(static_cast<std::uint8_t>(ch));
    // A 3-byte sub-block holding identifier 1 and the looping count.
    out.push_back(3);
    out.push_back(1);
    putLe16(out, std::clamp(a.loops, 0, 65535));
    out.push_back(0);
    for (const auto& fr : a.frames) {
        // 125 ms becomes 12 hundredths; putControlExtension keeps only the low 3 bits of disposal.
        putControlExtension(out, fr.disposal, std::clamp(fr.delayMs / 10, 0, 65535),
                            fr.transparentIndex);
        // These images are top-down and unpadded, so the stride is simply the width and is
        // positive.
        RowView px{fr.image.pixels.data(), fr.image.width, fr.image.width, fr.image.height};
        putImage(out, fr.left, fr.top, px);
    }
    out.push_back(59);
    return out;
}

}  // namespace media
