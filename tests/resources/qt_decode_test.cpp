// Every embedded picture decodes in Qt's readers (the host shows them through Qt) at its size.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QByteArray>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>

#include "manifest.h"
#include "resources/embedded.h"
#include "support/gui_app.h"

namespace {

// The name lives in static, writable storage, so it stays valid after this call returns. Each test
// calls this before using Qt's image readers.
void ensureApp() {
    static char name[] = "resources_qt_tests";
    support::ensureGuiApp(name);
}

// A missing number gives an empty array, which QImage::fromData turns into a null image, failing
// the test.
QByteArray bytesOf(const ui::ResourceStore& store, int n) {
    const auto* b = store.find("GIF", n);
    return b ? QByteArray(reinterpret_cast<const char*>(b->data()),
                          static_cast<qsizetype>(b->size()))
             : QByteArray();
}

}  // namespace

TEST(PicturesInQt, EveryPictureDecodesAtItsSize) {
    ensureApp();
    ui::ResourceStore store;
    resources::registerAll(store);
    for (const auto& [n, row] : manifest_test::load()) {
        SCOPED_TRACE(n);
        // Qt detects the format from the bytes, so the PNG and JPEG pictures are decoded and
        // size-checked too.
        QImage img = QImage::fromData(bytesOf(store, n));
        ASSERT_FALSE(img.isNull());
        EXPECT_EQ(img.width(), row.width);
        EXPECT_EQ(img.height(), row.height);
    }
}

TEST(PicturesInQt, EmoticonsPlayForEver) {
    ensureApp();
    ui::ResourceStore store;
    resources::registerAll(store);
    for (int n = 790; n <= 807; ++n) {
        SCOPED_TRACE(n);
        QByteArray data = bytesOf(store, n);
        QBuffer buf(&data);
        buf.open(QIODevice::ReadOnly);
        // The "gif" hint makes the reader decode the buffer as GIF.
        QImageReader reader(&buf, "gif");
        int frames = 0;
        // read returns a null image once the frames run out, and every frame before that must have
        // a positive delay.
        while (!reader.read().isNull()) {
            ++frames;
            EXPECT_GT(reader.nextImageDelay(), 0);
        }
        EXPECT_GE(frames, 4);
        EXPECT_EQ(reader.loopCount(), -1);  // Qt's way of saying "for ever"
    }
}
