// Pictures with a see-through colour, as the custom controls show them: the first frame of a
// GIF is decoded here, the key colour's pixels (and the GIF's own transparent ones) become
// transparent in a re-encoded GIF the host draws as it is, and the rest is the mask that takes
// the mouse. Also the structural check of PNG sprite sheets.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "ui/picture.h"

namespace media {

// A colour as the program writes it: 0x00BBGGRR.
using KeyColor = std::uint32_t;
inline constexpr KeyColor kWhiteKey = 0xFFFFFF;
inline constexpr KeyColor kRedKey = 0x0000FF;

// The first frame of a GIF over its logical screen: per pixel its palette colour (0x00BBGGRR)
// or nothing where the frame does not cover it or its index is the transparent one.
struct DecodedGif {
    int width = 0;
    int height = 0;
    std::vector<std::optional<KeyColor>> pixels;  // row after row, from the top
};

// Decodes the first frame; nullopt for anything that is not a whole, readable GIF image.
std::optional<DecodedGif> decodeGifFirstFrame(std::span<const std::uint8_t> bytes);

// What is drawn of a picture: true where a pixel shows.
struct Mask {
    int width = 0;
    int height = 0;
    std::vector<bool> bits;  // empty: every pixel shows
    // Whether the point (x, y) of the picture stretched to w x h pixels shows.
    bool hits(double x, double y, double w, double h) const;
};

struct KeyedPicture {
    ui::Picture picture;  // the picture to draw
    Mask mask;
};

// The picture with `key` see-through. A GIF is re-encoded with the key colour transparent (the
// picture itself when nothing in it is see-through); any other picture, which the model does
// not decode, is drawn as it is and shows everywhere.
KeyedPicture keyPicture(const ui::Picture& picture, KeyColor key);

// Whether PNG data is whole: the signature, a first IHDR chunk with a size of at least 1 x 1,
// every chunk inside the data with its CRC right, image data, and the end chunk.
bool isWholePng(std::span<const std::uint8_t> bytes);

}  // namespace media
