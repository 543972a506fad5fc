/*
 * Composes the animated GIF's frames in software and scales the result. Each frame's rectangle is
 * first cut to the canvas by clipTo, so every loop below reads and writes only inside both the
 * frame and the canvas. For a frame that builds on earlier ones, the calls go in a fixed order:
 * ComposeFrame before drawing, then BlitFrame, then toRgba, then ComposeFrame again with `after`
 * set for disposals 2 and 3. The Saved rectangle carries the covered pixels between the two
 * ComposeFrame calls. scaleRgba averages areas using per-axis tables from taps().
 */
#include "media/gif_compose.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace media {

namespace {

// A frame's rectangle cut to the canvas: columns x0..x1-1 and rows y0..y1-1 of the canvas; sx
// and sy the first column and row of the frame inside it.
struct Clip {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0, sx = 0, sy = 0;
    // Empty when the frame lies wholly off the canvas or has no size. For example, left -10 and
    // width 5 give x0 0 and x1 -5.
    bool empty() const { return x0 >= x1 || y0 >= y1; }
};

// Example with W 100: left 90 and width 20 give columns 90..99 with sx 0. Left -5 and width 20
// give columns 0..14 with sx 5, so the frame's first five columns are skipped.
Clip clipTo(const GifFrame& f, int W, int H) {
    Clip c;
    c.x0 = std::max(0, f.left);
    c.y0 = std::max(0, f.top);
    c.x1 = std::min(W, f.left + f.width);
    c.y1 = std::min(H, f.top + f.height);
    c.sx = c.x0 - f.left;
    c.sy = c.y0 - f.top;
    return c;
}

// Row-major index computed in size_t, so a large canvas does not overflow int.
std::size_t at(int x, int y, int width) {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
           static_cast<std::size_t>(x);
}

// Each output pixel's share of the source pixels along one axis: output pixel x takes the
// source pixels first[x] .. first[x] + count[x] - 1 with the weights from offset[x] on.
struct Taps {
    std::vector<int> first, count, offset;
    std::vector<float> weights;
};

// The source pixels each of the first `n` output pixels covers when sn pixels become dn.
Taps taps(int sn, int dn, int n) {
    Taps t;
    t.first.resize(static_cast<std::size_t>(n));
    t.count.resize(static_cast<std::size_t>(n));
    t.offset.resize(static_cast<std::size_t>(n));
    // The number of source pixels per output pixel. Output pixel x covers the source interval [a,
    // b) below.
    const double scale = static_cast<double>(sn) / dn;
    for (int x = 0; x < n; ++x) {
        const double a = x * scale;
        const double b = (x + 1) * scale;
        // Example with sn 3 and dn 2 (scale 1.5): x 0 spans [0, 1.5) and takes pixels 0..1 with
        // overlaps 1 and 0.5. x 1 spans [1.5, 3) and takes pixels 1..2 with overlaps 0.5 and 1.
        const int i0 = std::clamp(static_cast<int>(std::floor(a)), 0, sn - 1);
        // Clamped to at least i0, so every output pixel has at least one tap and never reads past
        // the source.
        const int i1 = std::clamp(static_cast<int>(std::ceil(b)) - 1, i0, sn - 1);
        const std::size_t k = static_cast<std::size_t>(x);
        t.first[k] = i0;
        t.count[k] = i1 - i0 + 1;
        t.offset[k] = static_cast<int>(t.weights.size());
        double sum = 0;
        for (int i = i0; i <= i1; ++i)
            sum += std::max(0.0, std::min(b, i + 1.0) - std::max(a, static_cast<double>(i)));
        for (int i = i0; i <= i1; ++i) {
            const double w =
                std::max(0.0, std::min(b, i + 1.0) - std::max(a, static_cast<double>(i)));
            // Weights are normalised to sum to 1; in the example they are 2/3 and 1/3. When no
            // overlap at all is found, the first tap takes the whole weight.
            t.weights.push_back(static_cast<float>(sum > 0 ? w / sum : (i == i0 ? 1.0 : 0.0)));
        }
    }
    return t;
}

}  // namespace

// Non-finite input gives 0. The clamp keeps the cast within int. In the default rounding mode
// nearbyint sends 2.5 to 2 and 3.5 to 4.
int nearestInt(float v) {
    if (!std::isfinite(v))
        return 0;
    return static_cast<int>(std::clamp(std::nearbyint(v), -1.0e9f, 1.0e9f));
}

FitResult fitImage(int stretch, int W, int H, int w, int h) {
    FitResult r;
    // With no image size, the drawn size is just the available size and both factors stay 1.
    if (W < 1 || H < 1) {
        r.width = std::max(0, w);
        r.height = std::max(0, h);
        return r;
    }
    // Example: a 200 x 100 image in 100 x 100 gives fw 0.5 and fh 1. Mode 1 takes 0.5 and draws
    // 100 x 50. In 400 x 400, mode 1 takes 2 and draws 400 x 200, while mode 3 keeps 1 and draws
    // 200 x 100.
    const float fw = static_cast<float>(w) / static_cast<float>(W);
    const float fh = static_cast<float>(h) / static_cast<float>(H);
    switch (stretch) {
        case 0:
            // Factors stay 1; only the drawn size is cut to the room available.
            r.width = std::min(w, W);
            r.height = std::min(h, H);
            break;
        case 2:
            r.scaleX = fw;
            r.scaleY = fh;
            r.width = w;
            r.height = h;
            break;
        case 1:
        case 3: {
            float f = std::min(fw, fh);
            if (stretch == 3 && fw >= 1.0f && fh >= 1.0f)
                f = 1.0f;
            r.scaleX = r.scaleY = f;
            r.width = nearestInt(f * static_cast<float>(W));
            r.height = nearestInt(f * static_cast<float>(H));
            break;
        }
        default:
            // Mode 4, and any value outside 0..3, draws at the image's own size with factors 1.
            r.width = W;
            r.height = H;
            break;
    }
    return r;
}

void flipPixels(std::uint8_t* px, int width, int height, int bytesPerPixel, int change) {
    if (!px || width < 1 || height < 1)
        return;
    // The byte length of one row, also used as the stride between rows.
    const std::size_t row = static_cast<std::size_t>(width) * bytesPerPixel;
    if (change & 1) {
        for (int y = 0; y < height; ++y) {
            std::uint8_t* r = px + static_cast<std::size_t>(y) * row;
            // Swaps pixel a with pixel b while moving inward. The middle column of an odd width
            // stays in place.
            for (int a = 0, b = width - 1; a < b; ++a, --b)
                std::swap_ranges(r + static_cast<std::size_t>(a) * bytesPerPixel,
                                 r + static_cast<std::size_t>(a + 1) * bytesPerPixel,
                                 r + static_cast<std::size_t>(b) * bytesPerPixel);
        }
    }
    if (change & 2) {
        // Swaps whole rows top with bottom, so each row's bytes move together.
        for (int a = 0, b = height - 1; a < b; ++a, --b)
            std::swap_ranges(px + static_cast<std::size_t>(a) * row,
                             px + static_cast<std::size_t>(a + 1) * row,
                             px + static_cast<std::size_t>(b) * row);
    }
}

void GifCanvas::CreateFrameDIB(int width, int height, bool withMask) {
    // Released first, so a size below 1 x 1 leaves no canvas and exists() is false.
    release();
    if (width < 1 || height < 1)
        return;
    width_ = width;
    height_ = height;
    withMask_ = withMask;
    // Every pixel starts black. The mask starts all 1, meaning transparent, and stays empty when
    // withMask is false.
    colors_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    if (withMask)
        mask_.assign(colors_.size(), 1);
}

void GifCanvas::release() {
    width_ = height_ = 0;
    withMask_ = false;
    colors_ = {};
    mask_ = {};
}

void GifCanvas::ComposeFrame(int number, const FrameView& f, bool after, Saved& saved) {
    if (!exists())
        return;
    // After the frame was shown, only its disposal is applied; nothing is drawn.
    if (after) {
        restore(f, saved);
        return;
    }
    // Frame 1 starts every pass from a blank canvas. Filling an empty mask does nothing.
    if (number == 1) {
        std::fill(colors_.begin(), colors_.end(), 0);
        std::fill(mask_.begin(), mask_.end(), 1);
    }
    const GifFrame& g = *f.frame;
    const Clip c = clipTo(g, width_, height_);
    // Only frames with disposal 3 save their clipped rectangle, row by row, replacing whatever
    // `saved` held. restore later checks that its size still matches.
    if (g.disposal == 3) {
        saved.colors.clear();
        saved.mask.clear();
        if (!c.empty()) {
            for (int y = c.y0; y < c.y1; ++y) {
                saved.colors.insert(saved.colors.end(), colors_.begin() + at(c.x0, y, width_),
                                    colors_.begin() + at(c.x1, y, width_));
                if (withMask_)
                    saved.mask.insert(saved.mask.end(), mask_.begin() + at(c.x0, y, width_),
                                      mask_.begin() + at(c.x1, y, width_));
            }
        }
    }
    // The mask is the only thing left to update here; the colours are drawn by BlitFrame.
    if (!withMask_ || c.empty() || !f.pixels)
        return;
    for (int y = c.y0; y < c.y1; ++y) {
        // The frame's own row is sy + (y - y0), starting at column sx, with the frame width as the
        // stride.
        const std::uint8_t* src = f.pixels + at(c.sx, c.sy + (y - c.y0), g.width);
        std::uint8_t* m = mask_.data() + at(c.x0, y, width_);
        // An opaque pixel marks its canvas pixel covered. A transparent one leaves that mask bit
        // as it was, so earlier frames still show through.
        for (int x = 0; x < c.x1 - c.x0; ++x)
            if (!g.transparent || src[x] != g.transparentIndex)
                m[x] = 0;
    }
}

void GifCanvas::BlitFrame(const FrameView& f) {
    if (!exists())
        return;
    const GifFrame& g = *f.frame;
    const Clip c = clipTo(g, width_, height_);
    if (c.empty() || !f.pixels)
        return;
    for (int y = c.y0; y < c.y1; ++y) {
        const std::uint8_t* src = f.pixels + at(c.sx, c.sy + (y - c.y0), g.width);
        GifColor* dst = colors_.data() + at(c.x0, y, width_);
        // Only opaque pixels take their colour. An index beyond the palette becomes black through
        // paletteColor.
        for (int x = 0; x < c.x1 - c.x0; ++x)
            if (!g.transparent || src[x] != g.transparentIndex)
                dst[x] = paletteColor(*f.palette, src[x]);
    }
}

void GifCanvas::restore(const FrameView& f, const Saved& saved) {
    const GifFrame& g = *f.frame;
    // Uses the same clip as the save, so a Saved rectangle taken before lines up row for row.
    const Clip c = clipTo(g, width_, height_);
    if (c.empty())
        return;
    const std::size_t w = static_cast<std::size_t>(c.x1 - c.x0);
    if (g.disposal == 2) {
        for (int y = c.y0; y < c.y1; ++y) {
            std::fill_n(colors_.begin() + at(c.x0, y, width_), w, 0);
            if (withMask_)
                std::fill_n(mask_.begin() + at(c.x0, y, width_), w, 1);
        }
    } else if (g.disposal == 3) {
        const std::size_t rows = static_cast<std::size_t>(c.y1 - c.y0);
        // A saved rectangle of the wrong size, for example one never filled for this frame, leaves
        // the canvas untouched.
        if (saved.colors.size() != w * rows || (withMask_ && saved.mask.size() != w * rows))
            return;
        for (int y = c.y0; y < c.y1; ++y) {
            const std::size_t k = static_cast<std::size_t>(y - c.y0) * w;
            std::copy_n(saved.colors.begin() + static_cast<std::ptrdiff_t>(k), w,
                        colors_.begin() + at(c.x0, y, width_));
            if (withMask_)
                std::copy_n(saved.mask.begin() + static_cast<std::ptrdiff_t>(k), w,
                            mask_.begin() + at(c.x0, y, width_));
        }
    }
}

// `out` needs width x height x 4 bytes. Bits 16-23 of each colour go to the first byte, 8-15 to
// the second and 0-7 to the third.
void GifCanvas::toRgba(std::uint8_t* out) const {
    const std::size_t n = colors_.size();
    for (std::size_t i = 0; i < n; ++i, out += 4) {
        const GifColor c = colors_[i];
        out[0] = static_cast<std::uint8_t>(c >> 16);
        out[1] = static_cast<std::uint8_t>(c >> 8);
        out[2] = static_cast<std::uint8_t>(c);
        out[3] = withMask_ && mask_[i] ? 0 : 255;
    }
}

void GifCanvas::flip(int change) {
    if (!exists())
        return;
    // Mirrored in units of sizeof(GifColor) bytes, so each colour's bytes move together.
    flipPixels(reinterpret_cast<std::uint8_t*>(colors_.data()), width_, height_, sizeof(GifColor),
               change);
    if (withMask_)
        flipPixels(mask_.data(), width_, height_, 1, change);
}

void frameToRgba(const FrameView& f, int W, int H, std::uint8_t* out) {
    // Zeroed first, so every pixel the frame does not draw ends up transparent black, including
    // every pixel when the frame has no pixels.
    std::memset(out, 0, static_cast<std::size_t>(W) * static_cast<std::size_t>(H) * 4);
    const GifFrame& g = *f.frame;
    const Clip c = clipTo(g, W, H);
    if (c.empty() || !f.pixels)
        return;
    for (int y = c.y0; y < c.y1; ++y) {
        const std::uint8_t* src = f.pixels + at(c.sx, c.sy + (y - c.y0), g.width);
        std::uint8_t* dst = out + at(c.x0, y, W) * 4;
        for (int x = 0; x < c.x1 - c.x0; ++x, dst += 4) {
            if (g.transparent && src[x] == g.transparentIndex)
                continue;
            const GifColor col = paletteColor(*f.palette, src[x]);
            dst[0] = static_cast<std::uint8_t>(col >> 16);
            dst[1] = static_cast<std::uint8_t>(col >> 8);
            dst[2] = static_cast<std::uint8_t>(col);
            dst[3] = 255;
        }
    }
}

std::vector<std::uint8_t> scaleRgba(const std::uint8_t* src, int sw, int sh, int dw, int dh, int cw,
                                    int ch) {
    // Keeps at most the scaled size. After clamping, bad input returns a cw x ch buffer of zeros,
    // which is transparent black.
    cw = std::clamp(cw, 0, dw);
    ch = std::clamp(ch, 0, dh);
    std::vector<std::uint8_t> out(static_cast<std::size_t>(cw) * static_cast<std::size_t>(ch) * 4);
    if (!src || sw < 1 || sh < 1 || cw < 1 || ch < 1)
        return out;
    // At the same size the rows are only copied. cw and ch are at most sw and sh here, so no read
    // goes past a source row.
    if (sw == dw && sh == dh) {
        for (int y = 0; y < ch; ++y)
            std::memcpy(out.data() + at(0, y, cw) * 4, src + at(0, y, sw) * 4,
                        static_cast<std::size_t>(cw) * 4);
        return out;
    }
    // Tables are built only for the kept cw x ch output pixels.
    const Taps across = taps(sw, dw, cw);
    const Taps down = taps(sh, dh, ch);
    // Colours weighed by alpha (premultiplied) while they are averaged.
    std::vector<float> acc(static_cast<std::size_t>(cw) * 4);
    // For each output row, the source rows it covers are added with their vertical weights. Each
    // of those rows is first averaged horizontally.
    for (int y = 0; y < ch; ++y) {
        std::fill(acc.begin(), acc.end(), 0.0f);
        const std::size_t ky = static_cast<std::size_t>(y);
        for (int k = 0; k < down.count[ky]; ++k) {
            const std::uint8_t* line = src + at(0, down.first[ky] + k, sw) * 4;
            const float wy = down.weights[static_cast<std::size_t>(down.offset[ky] + k)];
            float* o = acc.data();
            for (int x = 0; x < cw; ++x, o += 4) {
                const std::size_t kx = static_cast<std::size_t>(x);
                const float* wx = across.weights.data() + across.offset[kx];
                const std::uint8_t* p = line + static_cast<std::size_t>(across.first[kx]) * 4;
                float r = 0, g = 0, b = 0, a = 0;
                for (int i = 0; i < across.count[kx]; ++i, p += 4) {
                    // A pixel's colour counts in proportion to its alpha, so fully transparent
                    // pixels add no colour at all.
                    const float pa = p[3] * wx[i];
                    r += p[0] * pa;
                    g += p[1] * pa;
                    b += p[2] * pa;
                    a += pa;
                }
                o[0] += r * wy;
                o[1] += g * wy;
                o[2] += b * wy;
                o[3] += a * wy;
            }
        }
        std::uint8_t* dst = out.data() + at(0, y, cw) * 4;
        for (int x = 0; x < cw; ++x, dst += 4) {
            const float* o = acc.data() + static_cast<std::size_t>(x) * 4;
            const float a = o[3];
            // Total alpha of 0.5 or less rounds to 0, so the pixel is written fully transparent
            // and never divided by a tiny value.
            if (a <= 0.5f) {
                dst[0] = dst[1] = dst[2] = dst[3] = 0;
                continue;
            }
            // Dividing by the summed alpha undoes the weighting. Example: a red pixel of alpha 255
            // and a transparent one, each with weight 0.5, give alpha 127.5. The red comes back as
            // 255 rather than darkened, and alpha rounds to 128.
            const float inv = 1.0f / a;
            for (int c = 0; c < 3; ++c)
                dst[c] = static_cast<std::uint8_t>(std::min(255.0f, o[c] * inv + 0.5f));
            dst[3] = static_cast<std::uint8_t>(std::min(255.0f, a + 0.5f));
        }
    }
    return out;
}

}  // namespace media
