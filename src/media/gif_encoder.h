// GIF writing: the single-frame encoder behind the animated-GIF control's frame read, and the
// small animation writer the art generator uses for the emoticons and badges.
//
// Both write GIF89a with a 256-entry global colour table and LZW data at a minimum code size
// of 8. The single-frame output is byte-exact with the control's own encoder (including its
// 254-byte sub-blocks and its hash table quirks), so a frame read back from the control is
// the same stream whatever machine made it.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "ui/picture.h"

namespace media {

// A colour as the frame tables hold it: red x 65536 + green x 256 + blue.
using GifColor = std::uint32_t;

constexpr GifColor gifColor(int r, int g, int b) {
    return (static_cast<GifColor>(r & 255) << 16) | (static_cast<GifColor>(g & 255) << 8) |
           static_cast<GifColor>(b & 255);
}

// Bytes of one row of an 8-bit device-independent bitmap: rows are padded to 32 bits.
constexpr int ScanlineBytes(int bits, int width) {
    return ((bits * width + 31) & ~31) / 8;
}

// One frame inside the control's frame strip: an 8-bit bottom-up bitmap of stripWidth x
// stripHeight colour indices whose rows are ScanlineBytes(8, stripWidth) long. The frame is
// the rectangle starting at `column` on the top row, width x height pixels.
struct GifStripFrame {
    const std::uint8_t* strip = nullptr;
    int stripWidth = 0;
    int stripHeight = 0;
    int column = 0;
    int width = 0;
    int height = 0;
    std::vector<GifColor> palette;  // the frame's colour table, up to 256 entries
    bool transparent = false;
    std::uint8_t transparentIndex = 0;
};

// The single-frame GIF of a strip frame, from "GIF89a" through the trailer. Empty when the
// frame does not lie inside the strip or has no pixels.
std::vector<std::uint8_t> EncodeGifBytes(const GifStripFrame& frame);

// The same stream loaded as a picture; a null picture when it cannot be made.
ui::Picture EncodeGifPicture(const GifStripFrame& frame);

// A top-down image of colour indices, width x height bytes, row after row.
struct GifIndexedImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
};

// Single-frame GIF of a top-down indexed image (the encoder above over a one-frame strip).
std::vector<std::uint8_t> encodeGifImage(const GifIndexedImage& image,
                                         const std::vector<GifColor>& palette,
                                         std::optional<std::uint8_t> transparentIndex = {});

// Animation writing.
struct GifAnimationFrame {
    int left = 0;
    int top = 0;
    GifIndexedImage image;
    int delayMs = 100;  // written in hundredths of a second, rounded down
    int disposal = 1;   // 0 unspecified, 1 leave, 2 restore to background, 3 restore to previous
    std::optional<std::uint8_t> transparentIndex;
};

struct GifAnimation {
    int width = 0;  // logical screen
    int height = 0;
    std::vector<GifColor> palette;  // global table shared by all frames, up to 256 entries
    int loops = 0;                  // looping count of the application extension, 0 = forever
    std::vector<GifAnimationFrame> frames;
};

// A multi-frame GIF89a with a looping extension and a graphic control extension per frame.
// Empty when a frame lies outside the logical screen or holds the wrong number of pixels.
std::vector<std::uint8_t> encodeGifAnimation(const GifAnimation& animation);

}  // namespace media
