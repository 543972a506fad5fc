/*
 * Tests for the GIF writer. encodeGifImage turns an indexed image and palette into a single-frame
 * stream. EncodeGifBytes and EncodeGifPicture cut a frame out of a bottom-up strip first, and
 * encodeGifAnimation writes several placed frames with timing. Results are checked byte by byte
 * where the layout is fixed; otherwise they are decoded by gif_test::read, which also exposes the
 * codes, their bit widths and the sub-block sizes. Invalid geometry must give an empty stream or a
 * null picture.
 */
#include "media/gif_encoder.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "media/gif_test_reader.h"

namespace {

using media::GifIndexedImage;

// Deterministic pixel noise over `colours` indices.
GifIndexedImage noise(int w, int h, int colours, std::uint32_t seed) {
    GifIndexedImage im{w, h, std::vector<std::uint8_t>(static_cast<std::size_t>(w) * h)};
    for (auto& p : im.pixels) {
        // A linear congruential step. Bits 16 and up are taken modulo colours, so the same seed
        // always gives the same image.
        seed = seed * 1103515245u + 12345u;
        p = static_cast<std::uint8_t>((seed >> 16) % static_cast<std::uint32_t>(colours));
    }
    return im;
}

GifIndexedImage pattern(int w, int h, int (*f)(int, int)) {
    // Pixels are appended row by row, top row first.
    GifIndexedImage im{w, h, {}};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) im.pixels.push_back(static_cast<std::uint8_t>(f(x, y)));
    return im;
}

std::vector<media::GifColor> greys(int n) {
    std::vector<media::GifColor> p;
    for (int i = 0; i < n; ++i) p.push_back(media::gifColor(i, i, i));
    return p;
}

}  // namespace

TEST(GifEncoder, OnePixelFrameIsByteExact) {
    auto bytes = media::encodeGifImage(
        {1, 1, {5}}, {media::gifColor(10, 20, 30), media::gifColor(200, 100, 50)});
    // 135 is 0x87: a global table whose size field 7 means 2^(7+1) = 256 entries, which is why 768
    // table bytes follow even for two colours.
    std::vector<std::uint8_t> want = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 135, 0, 0};
    std::vector<std::uint8_t> table(768, 0);
    table[0] = 10, table[1] = 20, table[2] = 30, table[3] = 200, table[4] = 100, table[5] = 50;
    want.insert(want.end(), table.begin(), table.end());
    // Descriptor, code size 8, one sub-block with the 9-bit codes 256, 5, 257, terminator, trailer.
    for (int b : {44, 0, 0, 0, 0, 1, 0, 1, 0, 0, 8, 4, 0, 11, 4, 4, 0, 59})
        want.push_back(static_cast<std::uint8_t>(b));
    EXPECT_EQ(bytes, want);
}

TEST(GifEncoder, TransparencyAddsTheControlExtensionOnly) {
    auto im = noise(7, 5, 4, 1);
    auto opaque = media::encodeGifImage(im, greys(4));
    auto clear = media::encodeGifImage(im, greys(4), 3);
    ASSERT_GT(opaque.size(), 790u);
    // 781 is 13 header bytes plus the 768-byte table.
    EXPECT_EQ(opaque[781], 44);  // the descriptor follows the table directly
    std::vector<std::uint8_t> ext(clear.begin() + 781, clear.begin() + 789);
    // 33, 249 start the graphic control extension. 4 is its length, 1 sets the transparency flag,
    // and the delay is 0. 3 is the transparent index, and 0 ends the block.
    EXPECT_EQ(ext, (std::vector<std::uint8_t>{33, 249, 4, 1, 0, 0, 3, 0}));
    // Otherwise the same stream.
    clear.erase(clear.begin() + 781, clear.begin() + 789);
    EXPECT_EQ(clear, opaque);
}

TEST(GifEncoder, FullTableWritesAClearCodeAtTwelveBitsAndStartsAgainAtNine) {
    // 200 colours of noise over 24,000 pixels adds strings fast enough to fill the table several
    // times.
    auto im = noise(200, 120, 200, 7);
    auto bytes = media::encodeGifImage(im, greys(200));
    auto f = gif_test::read(bytes);
    ASSERT_TRUE(f);
    ASSERT_EQ(f->frames.size(), 1u);
    const auto& codes = f->frames[0].codes;
    ASSERT_FALSE(codes.empty());
    EXPECT_EQ(codes.front().code, 256);
    EXPECT_EQ(codes.front().width, 9);
    int clears = 0;
    // Index 0 is the opening clear, and the last code is left out so codes[k + 1] always exists.
    for (std::size_t k = 1; k + 1 < codes.size(); ++k) {
        if (codes[k].code != 256)
            continue;
        ++clears;
        EXPECT_EQ(codes[k].width, 12);
        EXPECT_EQ(codes[k + 1].width, 9);
        // 3838 codes after a clear fill the table from 258 to 4095.
        EXPECT_GE(k, 3839u);
    }
    // At least two clears after the opening one show the table was refilled after a reset.
    EXPECT_GE(clears, 2);
    EXPECT_EQ(f->frames[0].pixels, im.pixels);
}

TEST(GifEncoder, SubBlocksAreFullExceptTheLast) {
    auto bytes = media::encodeGifImage(noise(90, 70, 50, 3), greys(50));
    auto f = gif_test::read(bytes);
    ASSERT_TRUE(f);
    const auto& sizes = f->frames[0].subBlockSizes;
    ASSERT_GT(sizes.size(), 3u);
    // Every sub-block before the last is asserted to hold 254 bytes.
    for (std::size_t k = 0; k + 1 < sizes.size(); ++k) EXPECT_EQ(sizes[k], 254);
    EXPECT_GT(sizes.back(), 0);
    EXPECT_LE(sizes.back(), 254);
    // The last size byte counts exactly the bytes before the terminator and the trailer.
    ASSERT_GE(bytes.size(), 3u + static_cast<std::size_t>(sizes.back()));
    // The last size byte lies 3 + size from the end: size byte, size data bytes, terminator,
    // trailer. A last size of 10 puts it at bytes.size() - 13.
    EXPECT_EQ(bytes[bytes.size() - 3 - static_cast<std::size_t>(sizes.back())], sizes.back());
    EXPECT_EQ(bytes[bytes.size() - 2], 0);
    EXPECT_EQ(bytes.back(), 59);
}

struct RoundTrip {
    const char* name;
    GifIndexedImage image;
    int colours;
};

TEST(GifEncoder, DecodesToTheSameIndices) {
    // Rows cover one to 256 colours, a single row and a single column.
    const RoundTrip rows[] = {
        {"solid", pattern(40, 30, [](int, int) { return 0; }), 1},
        {"zeros and ones", pattern(33, 17, [](int x, int y) { return (x * y) % 2; }), 2},
        {"gradient", pattern(256, 8, [](int x, int) { return x; }), 256},
        {"stripes", pattern(92, 122, [](int x, int y) { return (x / 3 + y / 5) % 9; }), 9},
        {"one column", pattern(1, 300, [](int, int y) { return y % 7; }), 7},
        {"one row", pattern(300, 1, [](int x, int) { return x % 255; }), 255},
        {"noise", noise(123, 45, 256, 11), 256},
        {"sparse noise", noise(64, 64, 3, 5), 3},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        auto f = gif_test::read(media::encodeGifImage(r.image, greys(r.colours)));
        ASSERT_TRUE(f);
        ASSERT_EQ(f->frames.size(), 1u);
        EXPECT_EQ(f->width, r.image.width);
        EXPECT_EQ(f->height, r.image.height);
        EXPECT_EQ(f->frames[0].pixels, r.image.pixels);
        // The reader sees a 256-entry table for every row, including the one-colour image.
        EXPECT_EQ(f->palette.size(), 256u);
    }
}

TEST(GifEncoder, StripFrameIsEncodedFromItsOwnRowsWithoutOffset) {
    // A strip of frames 10, 20 and 30 wide and 8, 12, 6 high: 60 x 12, bottom-up rows of 60.
    const int sw = 60, sh = 12, stride = media::ScanlineBytes(8, sw);
    ASSERT_EQ(stride, 60);
    std::vector<std::uint8_t> strip(static_cast<std::size_t>(stride) * sh, 99);
    // Rows are stored bottom-up, so top row y sits at strip row sh - 1 - y. The unused bytes stay
    // 99 and would show up if read.
    auto topRow = [&](int y) { return strip.data() + (sh - 1 - y) * stride; };
    GifIndexedImage want{20, 8, {}};
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 20; ++x) {
            auto v = static_cast<std::uint8_t>((x * 7 + y * 3) % 16);
            topRow(y)[10 + x] = v;
            want.pixels.push_back(v);
        }
    media::GifStripFrame fr;
    fr.strip = strip.data();
    fr.stripWidth = sw;
    fr.stripHeight = sh;
    fr.column = 10;
    fr.width = 20;
    fr.height = 8;
    fr.palette = greys(16);
    auto bytes = media::EncodeGifBytes(fr);
    // Cutting the frame from the strip must give exactly the bytes of encoding the extracted image
    // directly.
    EXPECT_EQ(bytes, media::encodeGifImage(want, greys(16)));
    auto f = gif_test::read(bytes);
    ASSERT_TRUE(f);
    // The frame's place in the strip is not carried into the stream: it is written at 0,0.
    EXPECT_EQ(f->frames[0].left, 0);
    EXPECT_EQ(f->frames[0].top, 0);
    EXPECT_EQ(f->frames[0].pixels, want.pixels);

    auto pic = media::EncodeGifPicture(fr);
    EXPECT_EQ(pic.format, ui::PictureFormat::Gif);
    EXPECT_EQ(pic.width, 20);
    EXPECT_EQ(pic.height, 8);
}

TEST(GifEncoder, RefusesFramesOutsideTheStrip) {
    std::vector<std::uint8_t> strip(16 * 4, 0);
    struct Row {
        const char* name;
        int column, width, height;
    };
    // 10 + 7 passes the strip's 16 columns, and 5 rows passes its 4.
    const Row rows[] = {
        {"past the right edge", 10, 7, 4},
        {"taller than the strip", 0, 4, 5},
        {"no width", 0, 0, 4},
        {"no height", 0, 4, 0},
        {"negative column", -1, 4, 4},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        media::GifStripFrame fr{strip.data(), 16,       4,     r.column, r.width,
                                r.height,     greys(2), false, 0};
        EXPECT_TRUE(media::EncodeGifBytes(fr).empty());
        EXPECT_TRUE(media::EncodeGifPicture(fr).isNull());
    }
    // Two pixels for a 3 x 3 image is also refused.
    EXPECT_TRUE(media::encodeGifImage({3, 3, {1, 2}}, greys(4)).empty());
}

TEST(GifEncoder, ColourTableLongerThan256EntriesIsCut) {
    std::vector<media::GifColor> big(300, media::gifColor(1, 2, 3));
    auto bytes = media::encodeGifImage({2, 2, {0, 1, 2, 3}}, big);
    // The 300-entry table must encode the same as the first 256 entries alone.
    auto ref = media::encodeGifImage({2, 2, {0, 1, 2, 3}},
                                     std::vector<media::GifColor>(256, media::gifColor(1, 2, 3)));
    EXPECT_EQ(bytes, ref);
}

TEST(GifAnimation, KeepsFramesDelaysDisposalAndLoops) {
    media::GifAnimation a;
    a.width = 30;
    a.height = 20;
    a.palette = greys(8);
    a.loops = 3;
    a.frames.push_back(
        {0, 0, pattern(30, 20, [](int x, int y) { return (x + y) % 8; }), 100, 1, {}});
    a.frames.push_back({5, 4, noise(10, 6, 8, 2), 250, 2, 0});
    a.frames.push_back({20, 10, noise(10, 10, 8, 9), 70, 3, {}});
    auto f = gif_test::read(media::encodeGifAnimation(a));
    ASSERT_TRUE(f);
    EXPECT_EQ(f->width, 30);
    EXPECT_EQ(f->height, 20);
    ASSERT_TRUE(f->loops);
    EXPECT_EQ(*f->loops, 3);
    ASSERT_EQ(f->frames.size(), 3u);
    // Each frame's fourth value (100, 250, 70) is read back as 10, 25 and 7 hundredths of a
    // second, that is, divided by ten.
    const int delays[] = {10, 25, 7};
    for (std::size_t k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        const auto& got = f->frames[k];
        const auto& want = a.frames[k];
        EXPECT_EQ(got.left, want.left);
        EXPECT_EQ(got.top, want.top);
        EXPECT_EQ(got.width, want.image.width);
        EXPECT_EQ(got.height, want.image.height);
        EXPECT_EQ(got.delayCs, delays[k]);
        EXPECT_EQ(got.disposal, want.disposal);
        EXPECT_EQ(got.transparent.has_value(), want.transparentIndex.has_value());
        EXPECT_EQ(got.pixels, want.image.pixels);
    }
}

TEST(GifAnimation, RefusesFramesOutsideTheScreen) {
    media::GifAnimation a{10, 10, greys(2), 0, {}};
    EXPECT_TRUE(media::encodeGifAnimation(a).empty());  // no frames
    // 5 + 6 columns passes the 10-wide screen. At left 4 the frame ends exactly on the edge and is
    // accepted.
    a.frames.push_back({5, 5, noise(6, 5, 2, 1), 100, 1, {}});
    EXPECT_TRUE(media::encodeGifAnimation(a).empty());
    a.frames[0].left = 4;
    EXPECT_FALSE(media::encodeGifAnimation(a).empty());
}
