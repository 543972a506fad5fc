/*
 * Checks that host::decodePicture turns the picture formats the program shows into images of the
 * right size and colour, and that unreadable or empty pictures decode to a null image. It also
 * checks host::PictureCache. The cache gives one pixmap to every copy of a picture's bytes, gives
 * separately built bytes their own entry, and drops entries on sweep once no ui::Picture holds
 * them any longer. hosttest::app() runs first in each test because Qt images and pixmaps need the
 * QApplication.
 */
#include "host/pictures.h"

#include <gtest/gtest.h>

#include "qt_app.h"

TEST(Pictures, DecodeEveryFormatTheProgramShows) {
    hosttest::app();
    struct Row {
        const char* what;
        ui::Picture picture;
        QSize size;
        QColor colour;
    };
    const Row rows[] = {
        {"PNG", hosttest::solidPicture(7, 5, Qt::red, "PNG"), {7, 5}, Qt::red},
        {"BMP", hosttest::solidPicture(3, 9, Qt::blue, "BMP"), {3, 9}, Qt::blue},
        {"JPEG", hosttest::solidPicture(16, 8, Qt::white, "JPG"), {16, 8}, Qt::white},
        {"GIF", hosttest::gifPixel(0, 255, 0), {1, 1}, Qt::green},
    };
    for (const Row& row : rows) {
        ASSERT_FALSE(row.picture.isNull()) << row.what;
        QImage img = host::decodePicture(row.picture);
        ASSERT_EQ(img.size(), row.size) << row.what;
        // name() is the #rrggbb form, so only the RGB channels are compared, and a decoded colour
        // must match exactly.
        EXPECT_EQ(img.pixelColor(0, 0).name(), row.colour.name()) << row.what;
    }
}

TEST(Pictures, BadBytesDecodeToNothing) {
    hosttest::app();
    // A readable GIF header over a broken body, and no picture at all.
    ui::Picture broken =
        ui::pictureFromBytes({'G', 'I', 'F', '8', '9', 'a', 4, 0, 4, 0, 0xF7, 0, 0, 1, 2, 3});
    // The broken picture is not null, so a null result below comes from decoding, not from an
    // empty input.
    ASSERT_FALSE(broken.isNull());
    EXPECT_TRUE(host::decodePicture(broken).isNull());
    EXPECT_TRUE(host::decodePicture(ui::Picture{}).isNull());
    host::PictureCache cache;
    EXPECT_TRUE(cache.pixmap(broken).isNull());
}

TEST(Pictures, CacheDecodesOncePerBytesAndForgetsWhatNobodyHolds) {
    hosttest::app();
    host::PictureCache cache;
    ui::Picture a = hosttest::solidPicture(4, 4, Qt::red);
    ui::Picture sameBytes = a;
    sameBytes.resource = 737;
    // A copy with only resource changed still shares a's bytes, so both calls return the same
    // pixmap and the cache holds one entry.
    EXPECT_EQ(cache.pixmap(a).cacheKey(), cache.pixmap(sameBytes).cacheKey());
    EXPECT_EQ(cache.size(), 1u);
    {
        ui::Picture b = hosttest::solidPicture(4, 4, Qt::red);
        // b is encoded afresh with the same content as a, yet it gets its own pixmap and entry:
        // entries follow the byte buffer that copies share, not equal content.
        EXPECT_NE(cache.pixmap(b).cacheKey(), cache.pixmap(a).cacheKey());
        EXPECT_EQ(cache.size(), 2u);
    }
    // b went out of scope at the end of the block, so sweep drops its entry while a and sameBytes
    // still hold theirs.
    cache.sweep();
    EXPECT_EQ(cache.size(), 1u);
    // Clearing both holders of the first bytes leaves the last entry unheld, so the next sweep
    // empties the cache.
    a = sameBytes = ui::Picture{};
    cache.sweep();
    EXPECT_EQ(cache.size(), 0u);
}
