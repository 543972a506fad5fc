// The emoticons of the art set through the control, frame by frame, against Qt's GIF reader.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QByteArray>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>

#include "media/gif_control.h"
#include "resources/embedded.h"
#include "support/gui_app.h"

namespace {

// The name buffer is static so it outlives this call, since it is handed to the shared application
// setup.
void ensureApp() {
    static char name[] = "gif_art_qt_tests";
    support::ensureGuiApp(name);
}

// Each emoticon resource from 790 to 807 is loaded into the control, and every composed frame is
// compared pixel by pixel with the frame Qt decodes from the same bytes.
TEST(GifArt, EmoticonsComposeAsQtReadsThem) {
    ensureApp();
    ui::ResourceStore store;
    resources::registerAll(store);
    for (int n = 790; n <= 807; ++n) {
        SCOPED_TRACE(n);
        const auto* bytes = store.find("GIF", n);
        ASSERT_NE(bytes, nullptr);
        media::ucAniGIF gif("gif");
        gif.setStretch(4);
        gif.setDelayAnimation(2);
        ASSERT_TRUE(gif.LoadAnimatedGIF_Array(*bytes));
        EXPECT_EQ(gif.ActualWidth(), 85);
        EXPECT_EQ(gif.ActualHeight(), 85);
        EXPECT_EQ(gif.loops(), 0);

        QByteArray data(reinterpret_cast<const char*>(bytes->data()),
                        static_cast<qsizetype>(bytes->size()));
        QBuffer buf(&data);
        buf.open(QIODevice::ReadOnly);
        QImageReader reader(&buf, "gif");
        // Frame counts must agree before the frames can be paired one by one.
        ASSERT_EQ(reader.imageCount(), gif.FrameCount());
        ASSERT_GE(gif.FrameCount(), 2);
        for (int k = 1; k <= gif.FrameCount(); ++k) {
            // The first frame is compared as loaded; each later one comes after setAction(3) and
            // is paired with the reader's next frame.
            if (k > 1)
                gif.setAction(3);
            const QImage q = reader.read().convertToFormat(QImage::Format_ARGB32);
            ASSERT_FALSE(q.isNull());
            const ui::Picture& p = gif.composedImage();
            ASSERT_EQ(p.width, q.width());
            ASSERT_EQ(p.height, q.height());
            int bad = 0;
            for (int y = 0; y < p.height; ++y)
                for (int x = 0; x < p.width; ++x) {
                    // Composed pixels are four bytes each, row by row: red, green, blue, alpha.
                    const std::uint8_t* px = p.bytes->data() + (y * p.width + x) * 4;
                    const QRgb c = q.pixel(x, y);
                    // Colour is checked only where alpha is nonzero, so a fully transparent pixel
                    // matches on alpha alone, whatever its RGB.
                    if (px[3] != qAlpha(c) ||
                        (px[3] != 0 &&
                         (px[0] != qRed(c) || px[1] != qGreen(c) || px[2] != qBlue(c))))
                        ++bad;
                }
            EXPECT_EQ(bad, 0) << "frame " << k;
        }
    }
}

}  // namespace
