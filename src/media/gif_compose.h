// Composition of the animated-GIF control's frames, in software: the canvas of the image's size
// with its transparency mask and the disposal methods, a frame drawn alone, the stretch modes,
// mirroring and the smoothing scale of the finished image.
#pragma once

#include <cstdint>
#include <vector>

#include "media/gif_parser.h"

namespace media {

// The nearest whole number, halves to the even one.
int nearestInt(float v);

// What a stretch mode makes of an image of W x H in an available w x h: the drawn size and the
// factors from image pixels to drawn pixels.
struct FitResult {
    int width = 0;
    int height = 0;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
};
// Modes: 0 actual size, clipped; 1 fit keeping the aspect; 2 fill; 3 fit keeping the aspect,
// never enlarged; 4 actual size. An image without pixels gives the factors 1.0.
FitResult fitImage(int stretch, int W, int H, int w, int h);

// The colour of an index in a table; an index beyond the table is black.
inline GifColor paletteColor(const GifPalette& p, std::uint8_t index) {
    return index < p.count ? p.colors[index] : 0;
}

// Mirrors width x height pixels of `bytesPerPixel` bytes in place: bit 0 of `change` left to
// right, bit 1 top to bottom.
void flipPixels(std::uint8_t* px, int width, int height, int bytesPerPixel, int change);

// A frame's pixels and colours, for drawing.
struct FrameView {
    const GifFrame* frame = nullptr;
    // width x height indices, rows from the top; null: the frame has no pixels to draw
    const std::uint8_t* pixels = nullptr;
    const GifPalette* palette = nullptr;
};

// The composed image: every pixel's colour, and, with a mask, whether it is transparent.
// Pixels no frame has covered are black (and transparent with a mask).
class GifCanvas {
  public:
    // The canvas and its saved rectangle for a frame that restores what it covered.
    struct Saved {
        std::vector<GifColor> colors;
        std::vector<std::uint8_t> mask;
    };

    // Makes the canvas (and the mask) of width x height; nothing below 1 x 1.
    void CreateFrameDIB(int width, int height, bool withMask);
    void release();
    bool exists() const { return width_ > 0; }
    bool hasMask() const { return withMask_; }
    int width() const { return width_; }
    int height() const { return height_; }

    // The bookkeeping around frame `number` (1-based). Before it is drawn (`after` clear):
    // frame 1 starts a pass with a black, wholly transparent canvas; a frame of disposal 3
    // saves its rectangle; the mask marks the frame's opaque pixels covered. After it was shown
    // (`after` set): disposal 2 clears its rectangle to black and transparent, disposal 3 puts
    // back what was saved.
    void ComposeFrame(int number, const FrameView& f, bool after, Saved& saved);
    // Draws the frame at its place: its opaque pixels take their colours, its transparent
    // ones leave the canvas as it was.
    void BlitFrame(const FrameView& f);
    // The canvas as RGBA, rows from the top: a transparent pixel (with a mask) has alpha 0,
    // every other is opaque.
    void toRgba(std::uint8_t* out) const;
    // Mirrors the canvas and the mask in place.
    void flip(int change);

  private:
    void restore(const FrameView& f, const Saved& saved);

    int width_ = 0;
    int height_ = 0;
    bool withMask_ = false;
    std::vector<GifColor> colors_;
    std::vector<std::uint8_t> mask_;  // 1 transparent, 0 covered
};

// A frame drawn alone in an image of W x H as RGBA, rows from the top: its opaque pixels at its
// place, everything else transparent.
void frameToRgba(const FrameView& f, int W, int H, std::uint8_t* out);

// Scales RGBA pixels of sw x sh to dw x dh with an area-averaging (smoothing) filter that
// weighs colours by their alpha, and keeps the top-left cw x ch of the result (cw <= dw,
// ch <= dh). Returns cw x ch x 4 bytes.
std::vector<std::uint8_t> scaleRgba(const std::uint8_t* src, int sw, int sh, int dw, int dh, int cw,
                                    int ch);

}  // namespace media
