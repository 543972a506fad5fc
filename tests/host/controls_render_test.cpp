// The simple custom controls as the host draws them: see-through colours, a transparent
// surface clipping the scrolling text, and the mouse passing through where a control's shape
// leaves it out.
#include <gtest/gtest.h>

#include <QtTest/QTest>
#include <cstdlib>

#include "host/qt_services.h"
#include "host/renderer.h"
#include "media/gif_encoder.h"
#include "media/image_button.h"
#include "media/move_word.h"
#include "platform/virtual_runtime.h"
#include "qt_app.h"
#include "ui/form.h"

namespace {

ui::Picture halves(int w, int h, int split, media::GifColor left, media::GifColor right) {
    media::GifIndexedImage im{w, h, {}};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) im.pixels.push_back(x < split ? 0 : 1);
    return ui::pictureFromBytes(media::encodeGifImage(im, {left, right}));
}

struct Scene {
    platform::VirtualRuntime rt;
    host::QtTextMeasure measure;
    ui::Desktop desk;
    ui::Form form{desk, "host"};
    ui::Image beneath{"beneath"};
    std::vector<std::string> log;
    std::unique_ptr<media::ImageButton> button;
    std::unique_ptr<media::MoveWord> line;
    std::unique_ptr<host::Renderer> r;

    Scene() {
        hosttest::app();
        desk.setMeasure(&measure);
        form.Move(0, 0, 300, 100);
        form.BackColor = ui::rgb(0, 160, 0);
        beneath.Move(0, 0, 300, 100);
        beneath.MouseDown = [this](int, int, double, double) { log.push_back("beneath"); };
        form.add(beneath);
        button = std::make_unique<media::ImageButton>(form, "button");
        button->init();
        // Left half white, right half blue.
        button->setMouseOriPic(
            halves(40, 20, 20, media::gifColor(255, 255, 255), media::gifColor(0, 0, 255)));
        button->Move(10, 10, 40, 20);
        button->MouseDown = [this](int, int, double, double) { log.push_back("button"); };
        line = std::make_unique<media::MoveWord>(form, rt, measure, "line");
        line->Move(100, 50, 100, 30);
        form.Show();
        r = std::make_unique<host::Renderer>(desk);
        r->sync();
    }
    QColor at(const QImage& img, int x, int y) { return img.pixelColor(x, y); }
};

TEST(ControlsRender, SeeThroughColoursAndTheClippedLine) {
    Scene s;
    // The scrolling text, well into the line.
    s.line->Add("WWWWWWWWWWWWWWWWWWWW", 0xFFFFFF);
    for (int i = 0; i < 8; ++i) s.line->Timer1_Timer();
    QImage shot = s.r->grab(s.form);
    if (const char* dir = std::getenv("RAVOLT_SCREENSHOT_DIR"))
        shot.save(QString::fromStdString(std::string(dir) + "/controls.png"));
    const QColor green(0, 160, 0);
    EXPECT_EQ(s.at(shot, 15, 20), green);              // white: see-through
    EXPECT_EQ(s.at(shot, 40, 20), QColor(0, 0, 255));  // blue
    EXPECT_EQ(s.at(shot, 105, 75), green);             // the line's empty part
    // Text only inside the line: none beyond its right edge.
    const QRect beyond(200, 50, 60, 30);
    int ink = 0, inside = 0;
    for (int y = beyond.top(); y <= beyond.bottom(); ++y)
        for (int x = beyond.left(); x <= beyond.right(); ++x) ink += shot.pixelColor(x, y) != green;
    for (int y = 50; y < 80; ++y)
        for (int x = 100; x < 200; ++x) inside += shot.pixelColor(x, y) != green;
    EXPECT_EQ(ink, 0);
    EXPECT_GT(inside, 0);
}

TEST(ControlsRender, TheMousePassesWhereTheShapeLeavesIt) {
    Scene s;
    QWindow* w = s.r->window(s.form)->windowHandle();
    QTest::mousePress(w, Qt::LeftButton, {}, QPoint(15, 20));
    QTest::mouseRelease(w, Qt::LeftButton, {}, QPoint(15, 20));
    QTest::mousePress(w, Qt::LeftButton, {}, QPoint(40, 20));
    QTest::mouseRelease(w, Qt::LeftButton, {}, QPoint(40, 20));
    // The line's surface is a box of its own: empty, it lets the press through too.
    QTest::mousePress(w, Qt::LeftButton, {}, QPoint(150, 65));
    QTest::mouseRelease(w, Qt::LeftButton, {}, QPoint(150, 65));
    EXPECT_EQ(s.log, (std::vector<std::string>{"beneath", "button", "beneath"}));
}

}  // namespace
