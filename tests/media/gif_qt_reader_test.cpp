// The encoder's streams read back through Qt's GIF reader.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QByteArray>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>

#include "media/gif_encoder.h"
#include "support/gui_app.h"

namespace {

// Qt's image decoding is done with an application object in place, so each test calls this first.
void ensureApp() {
    static char name[] = "media_qt_tests";
    support::ensureGuiApp(name);
}

std::vector<media::GifColor> palette(int n) {
    std::vector<media::GifColor> p;
    // Index i gives (37i mod 256, 91i mod 256, 255 - i), for example (37, 91, 254) for i = 1.
    for (int i = 0; i < n; ++i) p.push_back(media::gifColor(i * 37 % 256, i * 91 % 256, 255 - i));
    return p;
}

media::GifIndexedImage picture(int w, int h, int colours, int salt) {
    media::GifIndexedImage im{w, h, {}};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            im.pixels.push_back(
                static_cast<std::uint8_t>((x * x + y * 3 + salt * (x ^ y)) % colours));
    return im;
}

QByteArray toQt(const std::vector<std::uint8_t>& b) {
    return QByteArray(reinterpret_cast<const char*>(b.data()), static_cast<qsizetype>(b.size()));
}

}  // namespace

TEST(GifQtReader, SingleFrameDecodesToTheSamePixels) {
    ensureApp();
    struct Row {
        int w, h, colours, salt;
    };
    const Row rows[] = {{1, 1, 2, 0}, {92, 122, 256, 5}, {72, 95, 17, 2}, {300, 40, 256, 13}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.w * 1000 + r.h);
        auto pal = palette(r.colours);
        auto im = picture(r.w, r.h, r.colours, r.salt);
        QImage q = QImage::fromData(toQt(media::encodeGifImage(im, pal)), "GIF");
        ASSERT_FALSE(q.isNull());
        ASSERT_EQ(q.width(), r.w);
        ASSERT_EQ(q.height(), r.h);
        int bad = 0;
        for (int y = 0; y < r.h; ++y)
            for (int x = 0; x < r.w; ++x) {
                media::GifColor want = pal[im.pixels[static_cast<std::size_t>(y * r.w + x)]];
                // Only RGB is compared; masking off alpha ignores the reader's opaque alpha byte.
                if ((q.pixel(x, y) & 0xFFFFFF) != want)
                    ++bad;
            }
        EXPECT_EQ(bad, 0);
    }
}

TEST(GifQtReader, TransparentIndexReadsAsTransparent) {
    ensureApp();
    media::GifIndexedImage im{4, 1, {0, 1, 2, 1}};
    // Index 1 is transparent, so pixels 1 and 3 read with alpha 0 and pixel 0 stays opaque.
    QImage q = QImage::fromData(toQt(media::encodeGifImage(im, palette(3), 1)), "GIF");
    ASSERT_FALSE(q.isNull());
    EXPECT_EQ(qAlpha(q.pixel(0, 0)), 255);
    EXPECT_EQ(qAlpha(q.pixel(1, 0)), 0);
    EXPECT_EQ(qAlpha(q.pixel(3, 0)), 0);
}

TEST(GifQtReader, AnimationKeepsDelaysLoopsAndFrames) {
    ensureApp();
    struct Row {
        int loops;
        int qtLoops;  // Qt reports a count of 0 (for ever) as -1
    };
    for (Row r : {Row{0, -1}, Row{4, 4}}) {
        SCOPED_TRACE(r.loops);
        media::GifAnimation a;
        a.width = 40;
        a.height = 30;
        a.palette = palette(32);
        a.loops = r.loops;
        const int delays[] = {100, 300, 50};
        for (int k = 0; k < 3; ++k)
            a.frames.push_back({0, 0, picture(40, 30, 32, k + 1), delays[k], 1, {}});
        QByteArray data = toQt(media::encodeGifAnimation(a));
        QBuffer buf(&data);
        buf.open(QIODevice::ReadOnly);
        QImageReader reader(&buf, "gif");
        ASSERT_TRUE(reader.supportsAnimation());
        EXPECT_EQ(reader.loopCount(), r.qtLoops);
        for (int k = 0; k < 3; ++k) {
            SCOPED_TRACE(k);
            QImage q = reader.read();
            ASSERT_FALSE(q.isNull()) << reader.errorString().toStdString();
            // The delays are given in milliseconds, and nextImageDelay is compared against them
            // directly.
            EXPECT_EQ(reader.nextImageDelay(), delays[k]);
            const auto& px = a.frames[static_cast<std::size_t>(k)].image.pixels;
            int bad = 0;
            for (int y = 0; y < 30; ++y)
                for (int x = 0; x < 40; ++x)
                    if ((q.pixel(x, y) & 0xFFFFFF) !=
                        a.palette[px[static_cast<std::size_t>(y * 40 + x)]])
                        ++bad;
            EXPECT_EQ(bad, 0);
        }
        // A fourth read yields a null image, so no extra frame was written.
        EXPECT_TRUE(reader.read().isNull());
    }
}
