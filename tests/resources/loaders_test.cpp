// The picture loaders over the program's real picture set.
#include <gtest/gtest.h>

#include "foundations/pictures.h"
#include "resources/embedded.h"
#include "support/test_client.h"

TEST(LoadersOnRealPictures, GifAndJpegLoadSheetsAreRefused) {
    TestClient tc;
    resources::registerAll(tc.resources);
    foundations::InitPicIds(tc.client);
    struct Row {
        int number;
        std::int16_t result;
        int width, height;  // of the image afterwards
    };
    const Row rows[] = {
        {3, 1, 92, 122},                     // a card face at full scale
        {301, 1, 72, 95},                    // a card face at the reduced scale
        {750, 1, 0, 0},                      // a JPEG picture
        {815, 0, 10, 10},                    // a PNG sprite sheet: refused, the image unchanged
        {819, 0, 10, 10}, {999, 0, 10, 10},  // no such picture
    };
    for (const Row& r : rows) {
        ui::Image image;
        image.Width = image.Height = 10;
        EXPECT_EQ(foundations::LoadResGif(tc.client, r.number, "GIF", image), r.result) << r.number;
        if (r.result == 1) {
            EXPECT_EQ(image.pictureNumber(), r.number);
            if (r.width) {
                EXPECT_EQ(image.Width, r.width) << r.number;
                EXPECT_EQ(image.Height, r.height) << r.number;
            }
        } else {
            EXPECT_TRUE(image.picture().isNull()) << r.number;
            EXPECT_EQ(image.Width, 10) << r.number;
        }
    }
    // The type is matched without regard to case.
    ui::Image image;
    EXPECT_EQ(foundations::LoadResGif(tc.client, 18, "gif", image), 1);
    EXPECT_EQ(image.picture().format, ui::PictureFormat::Gif);
}
