// The LZW decoder on images written by the tests' own encoder: every minimum code size, both
// row orders, a table that is cleared when full or kept full, and broken data.
#include "media/gif_decoder.h"

#include <gtest/gtest.h>

#include "gif_build.h"

namespace {

using gifbuild::Bytes;

// The image's bytes from its descriptor on, as the decoder receives them.
Bytes imageBlock(const gifbuild::Image& im) {
    // The header's table does not matter to the decoder, which is handed only the bytes from the
    // first descriptor on.
    gifbuild::Writer w(im.width, im.height, gifbuild::palette(256));
    w.image(im);
    return Bytes(w.bytes.begin() + static_cast<long>(w.descriptorAt[0]), w.bytes.end());
}

struct Decoded {
    Bytes pixels;
    std::size_t written;
};

// fill presets every pixel, so a pixel the decoder never writes keeps this value.
Decoded decode(const Bytes& block, int w, int h, std::uint8_t fill = 0) {
    Decoded d{Bytes(static_cast<std::size_t>(w) * h, fill), 0};
    d.written = media::DecodeGifImage(block, w, h, d.pixels.data());
    return d;
}

TEST(GifDecoder, EveryCodeSizeAndRowOrder) {
    struct Shape {
        int w, h;
    };
    for (int k = 2; k <= 8; ++k) {
        for (bool interlaced : {false, true}) {
            for (Shape s : {Shape{1, 1}, Shape{7, 3}, Shape{33, 17}, Shape{128, 96}}) {
                for (bool striped : {false, true}) {
                    SCOPED_TRACE(testing::Message() << "k " << k << " interlaced " << interlaced
                                                    << " " << s.w << "x" << s.h);
                    auto im = gifbuild::frame(0, 0, s.w, s.h,
                                              striped ? gifbuild::stripes(s.w, s.h, 1 << k)
                                                      : gifbuild::noise(s.w, s.h, 1 << k, k),
                                              k);
                    im.interlaced = interlaced;
                    // 0xEE as the fill makes a skipped pixel show as a mismatch, unless the image
                    // itself has that index there.
                    const Decoded d = decode(imageBlock(im), s.w, s.h, 0xEE);
                    EXPECT_EQ(d.written, im.pixels.size());
                    EXPECT_EQ(d.pixels, im.pixels);
                }
            }
        }
    }
}

// Images long enough to fill the 4,096-code table, cleared at once or kept full for a while.
TEST(GifDecoder, TheTwelveBitLimit) {
    struct Row {
        int k;
        gifbuild::Full whenFull;
        int clearAfterFull;
    };
    const Row rows[] = {{8, gifbuild::Full::Clear, -1}, {8, gifbuild::Full::Keep, -1},
                        {8, gifbuild::Full::Keep, 500}, {2, gifbuild::Full::Keep, -1},
                        {2, gifbuild::Full::Clear, -1}, {5, gifbuild::Full::Keep, 3000}};
    for (const Row& r : rows) {
        for (bool interlaced : {false, true}) {
            SCOPED_TRACE(testing::Message()
                         << "k " << r.k << " keep " << (r.whenFull == gifbuild::Full::Keep)
                         << " after " << r.clearAfterFull << " interlaced " << interlaced);
            auto im = gifbuild::frame(0, 0, 200, 150, gifbuild::noise(200, 150, 1 << r.k, 7), r.k);
            im.interlaced = interlaced;
            im.lzw.whenFull = r.whenFull;
            im.lzw.clearAfterFull = r.clearAfterFull;
            bool full = false;
            gifbuild::lzw(im.pixels, r.k, im.lzw, &full);
            // The case only tests the limit if the table really filled, so the test stops here
            // otherwise.
            ASSERT_TRUE(full);
            const Decoded d = decode(imageBlock(im), 200, 150);
            EXPECT_EQ(d.written, im.pixels.size());
            EXPECT_EQ(d.pixels, im.pixels);
        }
    }
}

TEST(GifDecoder, ALocalTableIsPassedOver) {
    // With eight local colours, the decoder must step over 24 table bytes to find the code size.
    auto im = gifbuild::frame(0, 0, 9, 9, gifbuild::noise(9, 9, 8, 3), 3);
    im.local = gifbuild::palette(8);
    EXPECT_EQ(decode(imageBlock(im), 9, 9).pixels, im.pixels);
}

TEST(GifDecoder, PixelsBeyondTheImageAreDropped) {
    auto im = gifbuild::frame(0, 0, 4, 2, {}, 2);
    // The data holds 25 pixels for a 4 x 2 image. The decoder stops at w * h = 8 and keeps the
    // first 8 in row order.
    im.data = gifbuild::lzw(gifbuild::noise(5, 5, 4, 1), 2);
    const Bytes px = gifbuild::noise(5, 5, 4, 1);
    const Decoded d = decode(imageBlock(im), 4, 2);
    EXPECT_EQ(d.written, 8u);
    EXPECT_EQ(d.pixels, Bytes(px.begin(), px.begin() + 8));
}

// A bad or missing code ends the image: the pixels not reached keep index 0.
TEST(GifDecoder, BrokenDataEndsTheImage) {
    const Bytes px = gifbuild::stripes(16, 4, 4);
    const Bytes good = gifbuild::lzw(px, 2);
    struct Row {
        const char* what;
        Bytes data;
        std::size_t written;
    };
    // Codes at 3 bits: clear 4, end 5.
    auto pack3 = [](std::initializer_list<int> codes) {
        Bytes out;
        std::uint32_t acc = 0;
        int bits = 0;
        for (int c : codes) {
            acc |= static_cast<std::uint32_t>(c) << bits;
            bits += 3;
            while (bits >= 8) {
                out.push_back(static_cast<std::uint8_t>(acc));
                acc >>= 8;
                bits -= 8;
            }
        }
        if (bits)
            out.push_back(static_cast<std::uint8_t>(acc));
        return out;
    };
    // With k = 2 the first free code is 6. {4,1,7,1} writes one pixel, then stops at 7 because 7
    // is beyond 6. {4,3,6,5} writes 3, then 6 as the string being defined (3,3), for 3 pixels.
    // Trailing codes after an end code are ignored.
    const Row rows[] = {
        {"no data", {}, 0},
        {"end code first", pack3({4, 5}), 0},
        {"a string code straight after the clear", pack3({4, 6, 1}), 0},
        {"the end code straight after the clear", pack3({4, 5, 1}), 0},
        {"a code beyond the next free one", pack3({4, 1, 7, 1}), 1},
        {"two colours, then the end", pack3({4, 3, 2, 5, 1, 1}), 2},
        {"the string being defined", pack3({4, 3, 6, 5}), 3},
        {"the data stops", Bytes(good.begin(), good.begin() + 3), 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        auto im = gifbuild::frame(0, 0, 16, 4, {}, 2);
        im.data = r.data;
        const Decoded d = decode(imageBlock(im), 16, 4, 0);
        // Three bytes of real data may decode a few pixels, so only the untouched tail is checked
        // for this row.
        if (std::string(r.what) != "the data stops") {
            EXPECT_EQ(d.written, r.written);
        }
        for (std::size_t i = d.written; i < d.pixels.size(); ++i) {
            ASSERT_EQ(d.pixels[i], 0);
        }
    }
    // The data cut anywhere: what was decoded is a prefix of the image, the rest index 0.
    for (std::size_t cut = 0; cut < good.size(); ++cut) {
        auto im = gifbuild::frame(0, 0, 16, 4, {}, 2);
        im.data = Bytes(good.begin(), good.begin() + static_cast<long>(cut));
        const Decoded d = decode(imageBlock(im), 16, 4, 0);
        // At most all 64 pixels.
        ASSERT_LT(d.written, px.size() + 1);
        for (std::size_t i = 0; i < d.pixels.size(); ++i) {
            // Decoded pixels must match the image and nothing may be written past the count.
            ASSERT_EQ(d.pixels[i], i < d.written ? px[i] : 0) << cut << " " << i;
        }
    }
}

TEST(GifDecoder, CodeSizesOutsideTwoToEightDecodeNothing) {
    // The code size comes from frame's last argument. The 0xFF bytes would decode at any size that
    // was accepted.
    for (int k : {0, 1, 9, 11, 12, 255}) {
        SCOPED_TRACE(k);
        auto im = gifbuild::frame(0, 0, 4, 4, {}, k);
        im.data = Bytes{0xFF, 0xFF, 0xFF, 0xFF};
        const Decoded d = decode(imageBlock(im), 4, 4, 0);
        EXPECT_EQ(d.written, 0u);
        EXPECT_EQ(d.pixels, Bytes(16, 0));
    }
}

TEST(GifDecoder, ShortBlocksAndEmptyImages) {
    auto im = gifbuild::frame(0, 0, 4, 4, gifbuild::solid(4, 4, 3), 2);
    const Bytes block = imageBlock(im);
    // 11 bytes is the 10-byte descriptor plus the code-size byte, with no data sub-block yet.
    // Every shorter prefix must decode nothing too.
    for (std::size_t n = 0; n <= 11; ++n) {
        const Decoded d = decode(Bytes(block.begin(), block.begin() + static_cast<long>(n)), 4, 4);
        EXPECT_EQ(d.written, 0u) << n;
    }
    Bytes none;
    // With a zero width or height no pixel may be written, so an empty buffer is passed.
    EXPECT_EQ(media::DecodeGifImage(block, 0, 4, none.data()), 0u);
    EXPECT_EQ(media::DecodeGifImage(block, 4, 0, none.data()), 0u);
}

}  // namespace
