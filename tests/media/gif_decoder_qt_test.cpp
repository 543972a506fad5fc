// The control's LZW decoder against Qt's GIF reader, an independent implementation: the same
// streams decode to the same colours.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QGuiApplication>
#include <QImage>

#include "gif_build.h"
#include "media/gif_decoder.h"
#include "support/gui_app.h"

namespace {

// Each test calls this before QImage::fromData reads a GIF. The name is kept in a static array so
// its storage outlives this call.
void ensureApp() {
    static char name[] = "media_qt_tests";
    support::ensureGuiApp(name);
}

// One decoding case. k is the minimum code size, and the palette has 1 << k colours. whenFull and
// clearAfterFull are handed to the test encoder. striped picks stripes over seeded noise.
struct Case {
    int k;
    bool interlaced;
    int w, h;
    gifbuild::Full whenFull;
    int clearAfterFull;
    bool striped;
};

// Decodes one single-frame stream both ways and counts the pixels whose colours differ.
int differences(const Case& c, bool* reachedFull) {
    // Each entry is compared with Qt's pixel once its alpha byte is masked off, so an entry holds
    // the colour's RGB.
    const auto pal = gifbuild::palette(1 << c.k, c.k);
    auto im = gifbuild::frame(0, 0, c.w, c.h,
                              c.striped ? gifbuild::stripes(c.w, c.h, 1 << c.k)
                                        : gifbuild::noise(c.w, c.h, 1 << c.k, 100u + c.k),
                              c.k);
    im.interlaced = c.interlaced;
    im.lzw.whenFull = c.whenFull;
    im.lzw.clearAfterFull = c.clearAfterFull;
    // Interlaced rows are reordered into pass order before compressing, while im.pixels stays in
    // display order. The returned data is not used here; the call is made to learn, through
    // reachedFull, whether the table filled.
    gifbuild::lzw(c.interlaced ? gifbuild::interlace(im.pixels, c.w, c.h) : im.pixels, c.k, im.lzw,
                  reachedFull);
    gifbuild::Writer w(c.w, c.h, pal);
    w.image(im);
    const gifbuild::Bytes stream = w.end();

    gifbuild::Bytes ours(static_cast<std::size_t>(c.w) * c.h, 0);
    // Our decoder receives the bytes from the image descriptor on. Qt gets the whole stream, with
    // header and colour table.
    const gifbuild::Bytes block(stream.begin() + static_cast<long>(w.descriptorAt[0]),
                                stream.end());
    EXPECT_EQ(media::DecodeGifImage(block, c.w, c.h, ours.data()), ours.size());

    const QImage q = QImage::fromData(QByteArray(reinterpret_cast<const char*>(stream.data()),
                                                 static_cast<qsizetype>(stream.size())),
                                      "GIF");
    EXPECT_FALSE(q.isNull());
    // -1 makes the callers' comparison with 0 fail without indexing a Qt image of the wrong size.
    if (q.isNull() || q.width() != c.w || q.height() != c.h)
        return -1;
    int bad = 0;
    for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x)
            if ((q.pixel(x, y) & 0xFFFFFF) != pal[ours[static_cast<std::size_t>(y * c.w + x)]])
                ++bad;
    return bad;
}

// 61 x 37 fills no interlace pass evenly, since 37 rows is not a multiple of 8.
TEST(GifDecoderQt, EveryCodeSizeBothRowOrders) {
    ensureApp();
    for (int k = 2; k <= 8; ++k)
        for (bool interlaced : {false, true})
            for (bool striped : {false, true}) {
                const Case c{k, interlaced, 61, 37, gifbuild::Full::Clear, -1, striped};
                SCOPED_TRACE(testing::Message() << "k " << k << " interlaced " << interlaced
                                                << " striped " << striped);
                EXPECT_EQ(differences(c, nullptr), 0);
            }
}

// Images that fill the 4,096-code table: cleared at once, kept full, or kept full and cleared
// later.
TEST(GifDecoderQt, ImagesThatReachTheCodeLimit) {
    ensureApp();
    for (int k = 2; k <= 8; ++k)
        for (bool interlaced : {false, true})
            for (auto [whenFull, after] :
                 {std::pair{gifbuild::Full::Clear, -1}, std::pair{gifbuild::Full::Keep, -1},
                  std::pair{gifbuild::Full::Keep, 700}}) {
                // 240 x 180 noise is 43,200 pixels, enough codes to reach the 4,096-entry limit.
                // The check on full below confirms that.
                const Case c{k, interlaced, 240, 180, whenFull, after, false};
                SCOPED_TRACE(testing::Message()
                             << "k " << k << " interlaced " << interlaced << " keep "
                             << (whenFull == gifbuild::Full::Keep) << " after " << after);
                bool full = false;
                EXPECT_EQ(differences(c, &full), 0);
                EXPECT_TRUE(full);
            }
}

}  // namespace
