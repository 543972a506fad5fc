// Small animations for the control's tests: frames of single colours (or given pixels) with
// their places, disposal, delays and transparency, over a fixed table of distinct colours.
#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <vector>

#include "gif_build.h"
#include "ui/picture.h"

namespace giftest {

using gifbuild::Bytes;

// Colour i of the test table: never black, all distinct.
inline std::uint32_t colorOf(int i) {
    return static_cast<std::uint32_t>((20 + i * 29) % 256) << 16 |
           static_cast<std::uint32_t>((230 - i * 23) % 256) << 8 |
           static_cast<std::uint32_t>((60 + i * 17) % 256);
}

inline std::vector<std::uint32_t> table() {
    std::vector<std::uint32_t> t;
    for (int i = 0; i < 16; ++i) t.push_back(colorOf(i));
    return t;
}

struct F {
    int left = 0, top = 0, width = 1, height = 1;
    int index = 1;  // the colour of every pixel, unless `pixels` is given
    int disposal = 1;
    int delayCs = 10;
    std::optional<int> transparent;
    Bytes pixels;
};

// An animation of `frames` over a W x H screen; a looping extension when loops >= 0.
inline Bytes anim(int W, int H, const std::vector<F>& frames, int loops = 0) {
    gifbuild::Writer w(W, H, table());
    if (loops >= 0)
        w.looping(loops);
    for (const F& f : frames) {
        w.control(f.disposal, f.delayCs, f.transparent);
        Bytes px = f.pixels.empty()
                       ? gifbuild::solid(f.width, f.height, static_cast<std::uint8_t>(f.index))
                       : f.pixels;
        w.image(gifbuild::frame(f.left, f.top, f.width, f.height, px, 4));
    }
    return w.end();
}

// n frames covering a W x H image, frame k (from 0) of colour k + 1, each `delayCs`.
inline Bytes frames(int n, int W = 8, int H = 6, int delayCs = 10, int loops = 0) {
    std::vector<F> fs;
    for (int k = 0; k < n; ++k) fs.push_back({0, 0, W, H, k + 1, 1, delayCs, {}, {}});
    return anim(W, H, fs, loops);
}

// The pixel of an RGBA picture as 0xRRGGBB and its alpha.
// Transparent pixels are equal whatever colour they keep.
struct Px {
    std::uint32_t rgb;
    int alpha;
    bool operator==(const Px& o) const { return alpha == o.alpha && (alpha == 0 || rgb == o.rgb); }
};
inline std::ostream& operator<<(std::ostream& os, const Px& p) {
    return os << std::hex << p.rgb << std::dec << "/" << p.alpha;
}
inline Px at(const ui::Picture& p, int x, int y) {
    const auto& b = *p.bytes;
    const std::size_t i = (static_cast<std::size_t>(y) * p.width + x) * 4;
    return {static_cast<std::uint32_t>(b[i] << 16 | b[i + 1] << 8 | b[i + 2]), b[i + 3]};
}
inline Px opaque(int index) {
    return {colorOf(index), 255};
}
inline Px black() {
    return {0, 255};
}
inline Px clear() {
    return {0, 0};
}

}  // namespace giftest
