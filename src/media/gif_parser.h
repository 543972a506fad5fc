// The GIF stream parser of the animated-GIF control: walks the blocks of GIF87a and GIF89a data
// and records the frames, the colour tables and the looping count. It never decodes image data;
// it notes where each frame's bytes lie (gif_decoder.h decodes them).
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "media/gif_encoder.h"

namespace media {

// One frame as the stream describes it.
struct GifFrame {
    std::int32_t left = 0;  // offset in the logical screen, pixels
    std::int32_t top = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t delay = 0;    // milliseconds: the control extension's hundredths x 10; 0 without
    std::int32_t palette = 0;  // 0 the global table, n the n-th local table of the data
    // While parsing: the 1-based position of the frame's first block (its graphic control
    // extension when one came after the previous image, else its image descriptor). Once the
    // frames are built: the frame's column in the frame strip.
    std::int32_t position = 0;
    std::uint8_t transparentIndex = 0;
    std::uint8_t transparent = 0;  // 1 when the frame has a transparent colour
    std::uint8_t disposal = 0;     // 0 unspecified, 1 leave, 2 restore background, 3 previous

    bool operator==(const GifFrame&) const = default;
};

// Where a frame's image lies in the data: from the image descriptor's introducer (1-based
// offset) through the terminator of its image data. A file cut inside the image data leaves a
// span reaching past the end of the data.
struct FrameSpan {
    std::int32_t length = 0;
    std::int32_t offset = 0;
};

// A colour table: count colours as red x 65536 + green x 256 + blue.
struct GifPalette {
    std::array<GifColor, 256> colors{};
    int count = 0;
};

struct ParsedGif {
    std::vector<GifFrame> Frames;  // frame 1 first
    std::vector<FrameSpan> FrameSpans;
    // Table 0 is the global table (count 0 when the data has none); local tables follow in the
    // order they appear.
    std::vector<GifPalette> Palettes;
    std::int32_t loops = 0;  // the looping extension's count, 0 when absent (for ever)
    // The largest left + width and top + height over the frames (not the header's screen).
    std::int32_t ImageWidth = 0;
    std::int32_t ImageHeight = 0;
    // The data holds more frames than the parse was allowed to store.
    bool tooManyFrames = false;
};

// Parses `GifBytes` into `out` (emptied first) and returns the number of frames stored; 0 when
// the data is not usable (also data over 1 GB). A stream cut short keeps the frames stored
// before the cut. At most `maxFrames` frames are stored; a further image sets tooManyFrames and
// ends the parse.
int ParseGif(std::span<const std::uint8_t> GifBytes, ParsedGif& out, int maxFrames);

}  // namespace media
