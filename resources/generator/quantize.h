// Colour reduction for the GIF pictures: one palette of at most 256 colours for a set of frames
// (all frames of an animation share it), deterministic for the same input.
#pragma once

#include <QImage>
#include <QList>
#include <cstdint>
#include <optional>
#include <vector>

#include "media/gif_encoder.h"

namespace artgen {

struct Indexed {
    std::vector<media::GifColor> palette;
    std::optional<std::uint8_t> transparent;  // index of the see-through colour
    std::vector<media::GifIndexedImage> frames;
};

// Pixels with alpha below 128 become the transparent index (when any); the others are laid on
// `matte` first, so anti-aliased edges blend towards the colour the picture usually sits on.
Indexed quantize(const QList<QImage>& frames, QRgb matte);

// An 8-bit palette image (alpha kept in the colour table) for palette PNGs.
QImage toIndexed8(const QImage& image, QRgb matte);

}  // namespace artgen
