// Controls that draw themselves: their surface at 1:1 over what lies behind, above the
// lightweight controls, with the mouse on their whole rectangle; and raw Bitmap pictures.
#include "ui/user_control.h"

#include <gtest/gtest.h>

#include <QtTest/QTest>
#include <memory>

#include "host/pictures.h"
#include "host/renderer.h"
#include "qt_app.h"
#include "ui/form.h"

namespace {

// A surface of w x h: the left half one colour, opaque; the right half transparent.
ui::Picture halfPicture(int w, int h, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    auto px = std::make_shared<std::vector<std::uint8_t>>(static_cast<std::size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w / 2; ++x) {
            std::uint8_t* p = px->data() + (static_cast<std::size_t>(y) * w + x) * 4;
            p[0] = r;
            p[1] = g;
            p[2] = b;
            p[3] = 255;
        }
    return ui::bitmapPicture(w, h, px);
}

struct Painted : ui::UserControl {
    using ui::UserControl::UserControl;
    void show(const ui::Picture& p) { setSurface(p); }
};

TEST(UserControl, BitmapPicturesAreCheckedAndDecoded) {
    hosttest::app();
    const ui::Picture p = halfPicture(4, 2, 255, 0, 0);
    ASSERT_EQ(p.format, ui::PictureFormat::Bitmap);
    const QImage img = host::decodePicture(p);
    ASSERT_EQ(img.size(), QSize(4, 2));
    EXPECT_EQ(img.pixelColor(0, 1), QColor(255, 0, 0));
    EXPECT_EQ(img.pixelColor(3, 1).alpha(), 0);
    auto bytes = std::make_shared<const std::vector<std::uint8_t>>(15, 0);
    EXPECT_TRUE(ui::bitmapPicture(2, 2, bytes).isNull());
    EXPECT_TRUE(ui::bitmapPicture(0, 2, bytes).isNull());
    EXPECT_TRUE(ui::bitmapPicture(2, 2, nullptr).isNull());
    // A Bitmap whose bytes do not match its size decodes to nothing.
    ui::Picture wrong = p;
    wrong.width = 5;
    EXPECT_TRUE(host::decodePicture(wrong).isNull());
}

struct Scene {
    ui::Desktop desk;
    ui::Form form{desk, "MainForm"};
    ui::Image under{"under"};
    Painted painted{"painted"};
    std::unique_ptr<host::Renderer> r;
    std::vector<std::string> log;
    Scene() {
        form.Move(0, 0, 100, 60);
        form.BackColor = ui::rgb(255, 255, 255);
        under.Stretch = true;
        under.Move(20, 20, 30, 30);
        under.setPicture(hosttest::solidPicture(30, 30, Qt::blue));
        painted.Move(20, 20, 20, 10);
        painted.show(halfPicture(20, 10, 255, 0, 0));
        form.add(painted);
        form.add(under);  // added later, still beneath: it is lightweight
        painted.Click = [this] { log.push_back("click"); };
        painted.MouseDown = [this](int b, int, double x, double y) {
            log.push_back("down " + std::to_string(b) + " " + std::to_string(int(x)) + " " +
                          std::to_string(int(y)));
        };
        form.Show();
        r = std::make_unique<host::Renderer>(desk);
        r->sync();
    }
};

TEST(UserControl, DrawsItsSurfaceOverWhatLiesBehind) {
    hosttest::app();
    Scene s;
    QImage img = s.r->grab(s.form);
    EXPECT_EQ(img.pixelColor(25, 25), QColor(255, 0, 0));
    EXPECT_EQ(img.pixelColor(35, 25), QColor(0, 0, 255));  // transparent: the image behind
    EXPECT_EQ(img.pixelColor(45, 25), QColor(0, 0, 255));
    EXPECT_EQ(img.pixelColor(5, 5), QColor(255, 255, 255));
    // A new surface shows at the next sync; a null one shows nothing.
    s.painted.show(halfPicture(20, 10, 0, 255, 0));
    img = s.r->grab(s.form);
    EXPECT_EQ(img.pixelColor(25, 25), QColor(0, 255, 0));
    s.painted.show({});
    img = s.r->grab(s.form);
    EXPECT_EQ(img.pixelColor(25, 25), QColor(0, 0, 255));
    // Hidden: nothing of it.
    s.painted.show(halfPicture(20, 10, 255, 0, 0));
    s.painted.Visible = false;
    img = s.r->grab(s.form);
    EXPECT_EQ(img.pixelColor(25, 25), QColor(0, 0, 255));
}

TEST(UserControl, TakesTheMouseOnItsWholeRectangle) {
    hosttest::app();
    Scene s;
    QWindow* w = s.r->window(s.form)->windowHandle();
    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(35, 25));  // a transparent pixel
    EXPECT_EQ(s.log, (std::vector<std::string>{"down 1 15 5", "click"}));
    s.log.clear();
    s.painted.Enabled = false;
    s.r->sync();
    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(35, 25));
    EXPECT_TRUE(s.log.empty());
}

}  // namespace
