/*
 * Drives host::Renderer over a ui::Desktop model on Qt's off-screen platform and judges the result
 * mostly by reading pixels from grabbed form images. Scene builds a shared form whose controls sit
 * at known places. settle pushes the model to the widgets with sync and then lets Qt deliver the
 * paint events. paintCount and paintedArea tell whether, and where, a surface repainted after a
 * model change. host::changedArea, the region a change of lightweight controls touches, is also
 * tested on its own. Other tests follow window state, activation, the close button and canvas
 * drawing through PaintPicture and Cls.
 */
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QIcon>
#include <QListWidget>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

#include "host/canvas_changes.h"
#include "host/qt_runtime.h"
#include "host/qt_services.h"
#include "host/renderer.h"
#include "host/style.h"
#include "qt_app.h"
#include "ui/form.h"

namespace {

// Pixels that are clearly darker than the white background.
int inkIn(const QImage& img, QRect r) {
    int n = 0;
    // QRect's right() and bottom() are inclusive (left + width - 1), so the loops visit exactly
    // width x height pixels.
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (qGray(img.pixel(x, y)) < 160)
                ++n;
    return n;
}

// The columns that hold ink within r.
std::pair<int, int> inkColumns(const QImage& img, QRect r) {
    // Both stay -1 when no column in r holds ink, which callers check with a test for >= 0.
    int first = -1, last = -1;
    for (int x = r.left(); x <= r.right(); ++x)
        for (int y = r.top(); y <= r.bottom(); ++y)
            if (qGray(img.pixel(x, y)) < 160) {
                if (first < 0)
                    first = x;
                last = x;
                // One dark pixel is enough to mark the column, so the scan moves on to the next
                // column.
                break;
            }
    return {first, last};
}

// A white 240 x 160 form with controls at fixed places that the pixel tables read: an unstretched
// PNG, a stretched 1 x 1 GIF, a hidden BMP, two overlapping images, a label, and a yellow picture
// box holding one image above a magenta image.
struct Scene {
    ui::Desktop desk;
    ui::Form form{desk, "MainForm"};
    ui::Image red{"red"}, blue{"blue"}, hidden{"hidden"}, back{"back"}, front{"front"},
        under{"under"}, inner{"inner"};
    ui::Label label{"label"};
    ui::PictureBox box{"box"};

    Scene() {
        form.Move(0, 0, 240, 160);
        form.BackColor = ui::rgb(255, 255, 255);
        red.setPicture(hosttest::solidPicture(20, 10, Qt::red));  // takes the picture's size
        red.Move(10, 10);
        // With Stretch on, the control keeps its 30 x 30 size and the single GIF pixel is scaled
        // over all of it, from 40,10 to 69,39.
        blue.Stretch = true;
        blue.Move(40, 10, 30, 30);
        blue.setPicture(hosttest::gifPixel(0, 0, 255));
        hidden.setPicture(hosttest::solidPicture(20, 20, Qt::green, "BMP"));
        hidden.Move(80, 10);
        hidden.Visible = false;
        back.setPicture(hosttest::solidPicture(30, 30, Qt::red));
        back.Move(110, 10);
        front.setPicture(hosttest::solidPicture(30, 30, Qt::green));
        // front covers back from 125,25 to 139,39, and because it is added after back it is drawn
        // on top there.
        front.Move(125, 25);
        label.Caption = "出牌 OK";
        label.Move(10, 50, 100, 20);
        // The picture box is windowed: it lies above the image added after it.
        box.Move(160, 80, 60, 60);
        box.BackColor = ui::rgb(255, 255, 0);
        under.setPicture(hosttest::solidPicture(80, 80, Qt::magenta));
        under.Move(150, 70);
        inner.setPicture(hosttest::solidPicture(10, 10, Qt::blue, "BMP"));
        // inner's place is relative to the box, so it covers 165,85 to 174,94 on the form, where
        // the first test reads 170,90.
        inner.Move(5, 5);
        box.add(inner);
        // The order of adding is the paint order, so a later control lies over an earlier one.
        for (ui::Control* c : std::initializer_list<ui::Control*>{&red, &blue, &hidden, &back,
                                                                  &front, &label, &box, &under})
            form.add(*c);
        form.Show();
    }
};

// Brings the widgets up to date with the model and lets them paint.
void settle(host::Renderer& r) {
    // sync pushes model changes to the widgets, and processEvents delivers the paint events that
    // paintCount counts.
    r.sync();
    QApplication::processEvents();
}

}  // namespace

TEST(Renderer, DrawsPicturesLabelsAndBoxesInTheirPlacesAndOrder) {
    hosttest::app();
    Scene s;
    host::Renderer r(s.desk);
    QImage img = r.grab(s.form);
    ASSERT_EQ(img.size(), QSize(240, 160));
    struct Row {
        int x, y;
        QColor want;
        const char* what;
    };
    // red is 20 x 10 at 10,10, so its last pixel is 29,19 and 31,15 lies beyond it.
    const Row rows[] = {
        {15, 15, Qt::red, "PNG picture at its place"},
        {29, 19, Qt::red, "its last pixel"},
        {31, 15, Qt::white, "nothing beyond its picture size"},
        {41, 11, Qt::blue, "a 1x1 GIF stretched"},
        {69, 39, Qt::blue, "to the whole control"},
        {85, 15, Qt::white, "a hidden control is not drawn"},
        {112, 12, Qt::red, "the back image where nothing covers it"},
        {130, 30, Qt::green, "the later image lies in front"},
        {215, 135, Qt::yellow, "the picture box's background over a later image"},
        {152, 72, Qt::magenta, "the image where the box does not cover it"},
        {170, 90, Qt::blue, "the picture box's child, at its place within the box"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(img.pixelColor(row.x, row.y).name(), row.want.name()) << row.what;
    }
    // More than 30 dark pixels in the label's 100 x 20 rectangle means text was drawn.
    EXPECT_GT(inkIn(img, QRect(10, 50, 100, 20)), 30) << "the label's text is drawn";
    // The strip from y 72 to 76 lies just below the label's rectangle, which ends at y 69.
    EXPECT_EQ(inkIn(img, QRect(10, 72, 100, 5)), 0) << "and only within the label";
}

TEST(Renderer, FollowsZOrderVisibilityAndMoves) {
    hosttest::app();
    Scene s;
    host::Renderer r(s.desk);
    // ZOrder(0) brings back to the front, so 130,30 turns from green to red. Showing hidden puts
    // green at 85,15, and moving red leaves 15,15 white.
    s.back.ZOrder(0);
    s.hidden.Visible = true;
    s.red.Move(10, 100);
    QImage img = r.grab(s.form);
    EXPECT_EQ(img.pixelColor(130, 30).name(), QColor(Qt::red).name());
    EXPECT_EQ(img.pixelColor(85, 15).name(), QColor(Qt::green).name());
    EXPECT_EQ(img.pixelColor(15, 15).name(), QColor(Qt::white).name());
    EXPECT_EQ(img.pixelColor(15, 105).name(), QColor(Qt::red).name());
    // Hiding the windowed box uncovers the magenta image that lay under it at 215,135.
    s.box.Visible = false;
    img = r.grab(s.form);
    EXPECT_EQ(img.pixelColor(215, 135).name(), QColor(Qt::magenta).name());
}

TEST(Renderer, LabelsShowPlainTextWithTheirAlignmentAndBack) {
    hosttest::app();
    ui::Desktop desk;
    ui::Form form(desk, "F");
    form.Move(0, 0, 300, 100);
    ui::Label plain("plain"), markup("markup"), right("right"), opaque("opaque");
    plain.Caption = "ab";
    markup.Caption = "<b>ab</b>";
    right.Caption = "ab";
    right.Align = ui::Alignment::Right;
    // BackStyle 1 fills the label with its BackColor, read at 100,85 inside the fourth row (75 to
    // 94). The plain label leaves 100,10 white.
    opaque.BackStyle = 1;
    opaque.BackColor = ui::rgb(0, 128, 0);
    int top = 0;
    for (ui::Label* l : {&plain, &markup, &right, &opaque}) {
        l->Move(0, top, 200, 20);
        top += 25;
        form.add(*l);
    }
    form.Show();
    host::Renderer r(desk);
    QImage img = r.grab(form);
    auto [p0, p1] = inkColumns(img, QRect(0, 0, 200, 20));
    auto [m0, m1] = inkColumns(img, QRect(0, 25, 200, 20));
    auto [r0, r1] = inkColumns(img, QRect(0, 50, 200, 20));
    ASSERT_GE(p0, 0);
    // "<b>ab</b>" has 9 characters to plain's 2, so if it is shown literally its ink spans more
    // than three times as wide.
    EXPECT_GT(m1 - m0, 3 * (p1 - p0)) << "markup is shown as the characters it is made of";
    // The right-aligned row's first ink lies past x 150 in a 200-wide label, and the plain row's
    // first ink lies before x 10.
    EXPECT_GT(r0, 150) << "right-aligned text ends at the right edge";
    EXPECT_LT(p0, 10);
    EXPECT_EQ(img.pixelColor(100, 85).name(), QColor(0, 128, 0).name());
    EXPECT_EQ(img.pixelColor(100, 10).name(), QColor(Qt::white).name());
}

TEST(Renderer, AutoSizeLabelsTakeTheSizeOfTheirText) {
    hosttest::app();
    host::QtTextMeasure measure;
    ui::Desktop desk;
    // The measure given to the desktop is what sizes AutoSize labels from Qt's font metrics.
    desk.setMeasure(&measure);
    ui::Form form(desk, "F");
    form.Move(0, 0, 300, 100);
    ui::Label l("l");
    l.AutoSize = true;
    l.Caption = "第一级";
    form.add(l);
    host::Renderer r(desk);
    r.sync();
    // Width and Height are read only after a sync.
    double oneWidth = l.Width;
    EXPECT_GT(oneWidth, 20);
    EXPECT_GT(l.Height, 8);
    l.Caption = "第一级第一级";
    r.sync();
    // Six characters against three: more than 1.8 times the width leaves room for spacing that
    // does not double exactly.
    EXPECT_GT(l.Width, oneWidth * 1.8);
}

// An auto-sized label measured by QtTextMeasure shows all of its text: it looks exactly like
// the same label drawn in a rectangle far larger than its text, and its text reaches the
// measured size's right edge (a single line) and last line.
TEST(Renderer, WhatTheQtMeasureMeasuresIsWhatTheLabelDraws) {
    hosttest::app();
    struct Row {
        const char* caption;
        double size;
        bool bold, wrap;
    };
    // The cases cover CJK text, mixed bold text, a CRLF line break and word wrap.
    const Row rows[] = {
        {"第一级", 9, false, false},
        {"Ravolt 出牌", 12, true, false},
        {"two\r\nlines", 10.5, false, false},
        {"words that wrap in a narrow label", 9, false, true},
    };
    for (const Row& row : rows) {
        host::QtTextMeasure measure;
        ui::Desktop desk;
        desk.setMeasure(&measure);
        ui::Form form(desk, "F");
        form.Move(0, 0, 400, 200);
        ui::Label fitted("fitted"), roomy("roomy");
        for (ui::Label* l : {&fitted, &roomy}) {
            l->Font.Size = row.size;
            l->Font.Bold = row.bold;
            l->WordWrap = row.wrap;
            l->Caption = row.caption;
            form.add(*l);
        }
        // fitted starts 80 x 1, and AutoSize must grow it to its text.
        fitted.Move(0, 0, 80, 1);
        fitted.AutoSize = true;
        // roomy is far larger than its text. When wrapping it keeps fitted's 80 width so that
        // lines break at the same words.
        roomy.Move(0, 100, row.wrap ? 80 : 400, 100);
        form.Show();
        host::Renderer r(desk);
        const QImage img = r.grab(form);
        SCOPED_TRACE(row.caption);
        // The top and bottom halves are compared pixel for pixel, so any text clipped by the
        // fitted size makes them differ.
        EXPECT_TRUE(img.copy(0, 0, 400, 100) == img.copy(0, 100, 400, 100))
            << "the fitted label cuts off part of its text";
        const QRect measured = host::rectOf(fitted);
        const auto [first, last] = inkColumns(img, QRect(0, 0, 400, 100));
        EXPECT_GE(first, 0);
        if (!row.wrap) {
            // For one-line text, ink must reach within 3 pixels of the measured right edge.
            EXPECT_GE(last, measured.right() - 3);
        }
        // The band one font line high ending at the measured bottom must hold ink, so the last
        // line lies inside the measured height.
        const int line = QFontMetrics(host::qtFont(fitted.Font)).height();
        EXPECT_GT(inkIn(img, QRect(0, measured.bottom() - line + 1, 400, line)), 0);
        if (row.wrap) {
            EXPECT_GT(measured.height(), line);
        }
    }
}

TEST(Renderer, RepaintsOnlyWhenTheModelChanged) {
    hosttest::app();
    Scene s;
    host::Renderer r(s.desk);
    // Two settles let the first show and its paints finish, so the count taken next is a stable
    // baseline.
    settle(r);
    settle(r);
    int painted = r.paintCount(s.form);
    ASSERT_GT(painted, 0);
    // Three rounds without a model change must add no paints.
    for (int i = 0; i < 3; ++i) {
        settle(r);
    }
    EXPECT_EQ(r.paintCount(s.form), painted);
    int boxPainted = r.paintCount(s.box);
    s.label.Caption = "提示";
    settle(r);
    EXPECT_GT(r.paintCount(s.form), painted);
    // The box has its own widget, so a caption change on the form leaves its count alone.
    EXPECT_EQ(r.paintCount(s.box), boxPainted) << "the box did not change";
}

// A change elsewhere on the form leaves an unchanged picture box, and what it holds, as they
// are: the same widgets, no repaint; a change deep inside it still reaches its widget.
TEST(Renderer, AChangedFormKeepsItsUnchangedBoxesAsTheyAre) {
    hosttest::app();
    Scene s;
    ui::PictureBox nested{"nested"};
    ui::ListBox list{"list"};
    nested.Move(2, 2, 40, 40);
    list.Move(0, 0, 30, 30);
    nested.add(list);
    s.box.add(nested);
    host::Renderer r(s.desk);
    settle(r);
    QWidget* nestedWidget = r.widgetOf(nested);
    QWidget* listWidget = r.widgetOf(list);
    ASSERT_NE(nestedWidget, nullptr);
    ASSERT_NE(listWidget, nullptr);
    const int nestedPainted = r.paintCount(nested);
    // Each round changes only a label on the form. The nested box and its list must keep the same
    // widget objects, stay live and not repaint.
    for (const char* caption : {"一", "二", "三"}) {
        s.label.Caption = caption;
        settle(r);
        EXPECT_EQ(r.widgetOf(nested), nestedWidget);
        EXPECT_EQ(r.widgetOf(list), listWidget);
        EXPECT_TRUE(r.isLive(&list));
    }
    EXPECT_EQ(r.paintCount(nested), nestedPainted);
    // A change two boxes deep still reaches the same QListWidget, which takes the new item and
    // place.
    list.AddItem("甲");
    list.Move(4, 4, 30, 30);
    settle(r);
    ASSERT_EQ(r.widgetOf(list), listWidget);
    EXPECT_EQ(listWidget->geometry(), QRect(4, 4, 30, 30));
    EXPECT_EQ(static_cast<QListWidget*>(listWidget)->count(), 1);
    // Removing the list from the model drops its widget at the next sync.
    nested.remove(list);
    r.sync();
    EXPECT_EQ(r.widgetOf(list), nullptr);
}

TEST(Renderer, WindowFollowsFormStateTopMostAndAlpha) {
    hosttest::app();
    ui::Desktop desk;
    auto form = std::make_unique<ui::Form>(desk, "MainForm");
    form->Move(20, 30, 200, 100);
    form->Caption = "Ravolt";
    form->TopMost = true;
    form->Alpha = 200;
    int resized = 0;
    form->Resize = [&] { ++resized; };
    host::Renderer r(desk);
    r.sync();
    QWidget* w = r.window(*form);
    ASSERT_NE(w, nullptr);
    // Loading the form builds its window hidden; it follows the model's Show and Hide later.
    EXPECT_TRUE(w->isHidden()) << "a loaded form is not shown until it is made visible";
    EXPECT_TRUE(w->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(w->windowFlags() & Qt::WindowStaysOnTopHint);
    // Alpha 200 gives the window an opacity of 200 / 255, about 0.784.
    EXPECT_NEAR(w->windowOpacity(), 200 / 255.0, 0.01);
    EXPECT_EQ(w->windowTitle(), "Ravolt");
    EXPECT_EQ(w->geometry(), QRect(20, 30, 200, 100));
    form->Show();
    form->windowState = ui::WindowState::Maximized;
    r.sync();
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->windowState() & Qt::WindowMaximized);
    // The window system minimises it: the model follows and hears of it.
    w->setWindowState(Qt::WindowMinimized);
    EXPECT_EQ(form->windowState, ui::WindowState::Minimized);
    // The state change the window system made reaches the model and fires Resize once.
    EXPECT_EQ(resized, 1);
    form->windowState = ui::WindowState::Normal;
    r.sync();
    EXPECT_EQ(w->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized), Qt::WindowNoState);
    form->Hide();
    r.sync();
    EXPECT_TRUE(w->isHidden());
    QPointer<QWidget> gone = w;
    form.reset();  // unloaded
    r.sync();
    // The window is deleted later, so posted DeferredDelete events must be sent before the
    // QPointer reads null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(gone.isNull());
}

TEST(Renderer, FollowsTheModelDuringAWaitThatPumps) {
    hosttest::app();
    Scene s;
    host::QtRuntime rt;
    host::Renderer r(s.desk);
    // Following the runtime lets each pump sync the renderer.
    r.follow(rt);
    r.sync();
    s.form.Move(5, 6, 240, 160);
    rt.pump();  // a handler waiting: no event batch ends, yet the window follows
    EXPECT_EQ(r.window(s.form)->geometry(), QRect(5, 6, 240, 160));
}

TEST(Renderer, ActivateFiresWhenTheProgramsActiveWindowChanges) {
    hosttest::app();
    ui::Desktop desk;
    ui::Form a(desk, "A"), b(desk, "B");
    std::vector<std::string> log;
    a.Activate = [&] { log.push_back("A"); };
    b.Activate = [&] { log.push_back("B"); };
    a.Move(0, 0, 50, 50);
    b.Move(60, 0, 50, 50);
    a.Show();
    b.Show();
    host::Renderer r(desk);
    r.sync();
    QApplication::setActiveWindow(r.window(a));
    QApplication::setActiveWindow(r.window(b));
    QApplication::setActiveWindow(nullptr);  // another program's window
    QApplication::setActiveWindow(r.window(b));
    QApplication::setActiveWindow(r.window(a));
    // Going to another program and back to B fires nothing, so A, B, none, B, A logs only A, B, A:
    // Activate fires only when the program's own active window changes.
    EXPECT_EQ(log, (std::vector<std::string>{"A", "B", "A"}));
}

namespace {

// A 4 x 2 picture: its left half red, its right half blue.
ui::Picture halves() {
    // Columns 0 and 1 stay red, and columns 2 and 3 are set to blue.
    QImage img(4, 2, QImage::Format_RGB32);
    img.fill(Qt::red);
    for (int y = 0; y < 2; ++y)
        for (int x = 2; x < 4; ++x) img.setPixelColor(x, y, Qt::blue);
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return ui::pictureFromBytes(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
}

}  // namespace

TEST(Renderer, DrawsEachCanvasBeneathItsControlsAndKeepsItUntilCleared) {
    hosttest::app();
    ui::Desktop desk;
    ui::Form form(desk, "F");
    form.Move(0, 0, 200, 100);
    ui::Image green("green");
    green.setPicture(hosttest::solidPicture(10, 10, Qt::green));
    green.Move(30, 0);
    ui::PictureBox box("box");
    box.Move(100, 0, 60, 60);
    box.BackColor = ui::rgb(255, 255, 0);
    ui::Image inner("inner");
    inner.setPicture(hosttest::solidPicture(10, 10, Qt::magenta));
    inner.Move(0, 0);
    box.add(inner);
    form.add(green);
    form.add(box);
    form.Show();
    const ui::Picture pic = halves();
    // The red half stretched over 40 x 20, the blue half on top of part of it; the box gets the
    // whole picture stretched to 40 x 20.
    form.PaintPicture(pic, 0, 0, 40, 20, 0, 0, 2, 2);
    // The blue half (source 2,0) goes to 10,10 to 19,19, on top of the red.
    form.PaintPicture(pic, 10, 10, 10, 10, 2, 0, 2, 2);
    // Without a source rectangle, the whole picture is drawn to 40 x 20 on the box at 100,0: red
    // over 100 to 119, blue over 120 to 139, and yellow from 140 on.
    box.PaintPicture(pic, 0, 0, 40, 20);
    host::Renderer r(desk);
    auto check = [&](const QImage& img) {
        struct Row {
            int x, y;
            QColor want;
            const char* what;
        };
        const Row rows[] = {
            {1, 1, Qt::red, "a source rectangle stretched to its destination"},
            {39, 19, Qt::red, "to its last pixel"},
            {41, 15, Qt::white, "and no further"},
            {15, 15, Qt::blue, "a later operation lies on top of an earlier one"},
            {10, 10, Qt::blue, "its edge takes nothing from beside its source"},
            {19, 19, Qt::blue, "on either side"},
            {35, 5, Qt::green, "the form's controls lie on its canvas"},
            {105, 5, Qt::magenta, "a picture box's controls lie on its canvas"},
            {115, 5, Qt::red, "the box's canvas, left half of the whole picture"},
            {135, 15, Qt::blue, "and its right half"},
            {145, 5, Qt::yellow, "the box's background beyond its canvas"},
        };
        for (const Row& row : rows)
            EXPECT_EQ(img.pixelColor(row.x, row.y).name(), row.want.name()) << row.what;
    };
    check(r.grab(form));
    // The window system's round trip: the drawing is there again after a restore.
    form.setWindowState(ui::WindowState::Minimized);
    settle(r);
    form.setWindowState(ui::WindowState::Normal);
    check(r.grab(form));

    // Cls clears only the form's canvas; the box's drawing stays at 115,5.
    form.Cls();
    QImage img = r.grab(form);
    EXPECT_EQ(img.pixelColor(1, 1).name(), QColor(Qt::white).name());
    EXPECT_EQ(img.pixelColor(115, 5).name(), QColor(Qt::red).name()) << "the box keeps its own";
}

TEST(Renderer, GivesTheWindowTheFormsIcon) {
    hosttest::app();
    ui::Desktop desk;
    ui::Form form(desk, "F");
    form.Move(0, 0, 50, 50);
    host::Renderer r(desk);
    r.sync();
    // A form with no Icon leaves the window's icon null.
    EXPECT_TRUE(r.window(form)->windowIcon().isNull());
    form.Icon = hosttest::solidPicture(32, 32, Qt::red);
    r.sync();
    QIcon icon = r.window(form)->windowIcon();
    ASSERT_FALSE(icon.isNull());
    EXPECT_EQ(icon.pixmap(32, 32).toImage().pixelColor(16, 16).name(), QColor(Qt::red).name());
}

TEST(Renderer, RepaintsWhenTheCanvasChanges) {
    hosttest::app();
    Scene s;
    host::Renderer r(s.desk);
    settle(r);
    settle(r);
    int painted = r.paintCount(s.form);
    int boxPainted = r.paintCount(s.box);
    // Canvas drawing and Cls each repaint the form, while the box, a separate surface, stays
    // unpainted.
    s.form.PaintPicture(halves(), 0, 0, 8, 4);
    settle(r);
    EXPECT_GT(r.paintCount(s.form), painted);
    painted = r.paintCount(s.form);
    s.form.Cls();
    settle(r);
    EXPECT_GT(r.paintCount(s.form), painted);
    EXPECT_EQ(r.paintCount(s.box), boxPainted) << "the box did not change";
}

TEST(Renderer, RepaintsOnlyTheSurfaceThatDrawsAChange) {
    hosttest::app();
    // TwoForms adds a second form to the scene's desktop, for a change that touches neither
    // surface.
    struct TwoForms : Scene {
        ui::Form other{desk, "Other"};
    };
    struct Row {
        const char* what;
        std::function<void(TwoForms&)> step;
        bool form, box;
    };
    const Row rows[] = {
        {"a label on the form", [](TwoForms& s) { s.label.Caption = "提示"; }, true, false},
        {"an image inside the box", [](TwoForms& s) { s.inner.Left = 8; }, false, true},
        {"the box's background", [](TwoForms& s) { s.box.BackColor = 0xFF; }, false, true},
        {"the box's drawing", [](TwoForms& s) { s.box.PaintPicture(halves(), 0, 0, 8, 4); }, false,
         true},
        {"the caption it has", [](TwoForms& s) { s.label.Caption = std::string("出牌 OK"); }, false,
         false},
        {"another form", [](TwoForms& s) { s.other.Caption = "other"; }, false, false},
    };
    for (const Row& row : rows) {
        // Each row gets a fresh scene and renderer, so counts from one row never carry into the
        // next.
        TwoForms s;
        host::Renderer r(s.desk);
        settle(r);
        settle(r);
        const int form = r.paintCount(s.form), box = r.paintCount(s.box);
        ASSERT_GT(form, 0);
        row.step(s);
        settle(r);
        EXPECT_EQ(r.paintCount(s.form) > form, row.form) << row.what;
        EXPECT_EQ(r.paintCount(s.box) > box, row.box) << row.what;
    }
}

// The part of a canvas a change of its lightweight controls touches: the old and the new place
// of each control changed, added, removed or moved in the paint order; nothing for hidden ones.
TEST(CanvasChanges, TheAreaIsWhereChangedControlsWereAndAre) {
    // Each DrawnControl holds a control, its revision, its rectangle and whether it is visible, as
    // the lambdas below name them.
    ui::Image a{"a"}, b{"b"}, c{"c"};
    using host::DrawnControl;
    const DrawnControl A{&a, 1, QRect(0, 0, 10, 10), true}, B{&b, 2, QRect(20, 0, 10, 10), true},
        C{&c, 3, QRect(40, 0, 10, 10), true};
    auto with = [](DrawnControl d, auto change) {
        change(d);
        return d;
    };
    const DrawnControl movedB = with(B, [](DrawnControl& d) {
        d.revision = 9;
        d.rect = QRect(25, 5, 10, 10);
    });
    const DrawnControl hiddenB = with(B, [](DrawnControl& d) { d.visible = false; });
    const DrawnControl hiddenB2 = with(hiddenB, [](DrawnControl& d) { d.revision = 9; });
    struct Row {
        const char* what;
        std::vector<DrawnControl> before, after;
        QRegion area;
    };
    // Moving one control in the paint order touches only that control's rectangle: bringing A to
    // the front gives A's, and sending C to the back gives C's.
    const Row rows[] = {
        {"nothing changed", {A, B, C}, {A, B, C}, {}},
        {"one moved", {A, B, C}, {A, movedB, C}, QRegion(B.rect) + movedB.rect},
        {"one hidden", {A, B, C}, {A, hiddenB, C}, QRegion(B.rect)},
        {"a hidden one changed", {A, hiddenB, C}, {A, hiddenB2, C}, {}},
        {"one added", {A, C}, {A, B, C}, QRegion(B.rect)},
        {"one removed", {A, B, C}, {A, C}, QRegion(B.rect)},
        {"one brought to the front", {A, B, C}, {B, C, A}, QRegion(A.rect)},
        {"one sent to the back", {A, B, C}, {C, A, B}, QRegion(C.rect)},
        {"a hidden one reordered", {A, hiddenB, C}, {A, C, hiddenB}, {}},
    };
    for (const Row& row : rows)
        EXPECT_EQ(host::changedArea(row.before, row.after), row.area) << row.what;
}

// A change of a lightweight control repaints only its old and new place; a change of the
// canvas's own look repaints all of it.
TEST(Renderer, RepaintsOnlyWhereALightweightControlChanged) {
    hosttest::app();
    struct Row {
        const char* what;
        std::function<void(Scene&)> step;
        QRect area;
    };
    // red moves from 10,10 to 29,19 over to 12,14 to 31,23, which span QRect(10, 10, 22, 14).
    // Bringing back to the front touches its 30 x 30 at 110,10. A new form background repaints all
    // 240 x 160.
    const Row rows[] = {
        {"a caption", [](Scene& s) { s.label.Caption = "提示"; }, QRect(10, 50, 100, 20)},
        {"an image moved", [](Scene& s) { s.red.Move(12, 14); }, QRect(10, 10, 22, 14)},
        {"an image shown", [](Scene& s) { s.hidden.Visible = true; }, QRect(80, 10, 20, 20)},
        {"an image brought to the front", [](Scene& s) { s.form.bringToFront(s.back); },
         QRect(110, 10, 30, 30)},
        {"the form's background", [](Scene& s) { s.form.BackColor = ui::rgb(0, 0, 0); },
         QRect(0, 0, 240, 160)},
    };
    for (const Row& row : rows) {
        Scene s;
        host::Renderer r(s.desk);
        settle(r);
        settle(r);
        const int painted = r.paintCount(s.form);
        ASSERT_GT(painted, 0);
        row.step(s);
        settle(r);
        EXPECT_GT(r.paintCount(s.form), painted) << row.what;
        EXPECT_EQ(r.paintedArea(s.form), row.area) << row.what;
    }
}

TEST(Renderer, AFormBuiltWhereAnotherWasIsShownAfresh) {
    hosttest::app();
    ui::Desktop desk;
    std::optional<ui::Form> slot;
    slot.emplace(desk, "F");
    slot->Caption = "one";
    host::Renderer r(desk);
    r.sync();
    ASSERT_EQ(r.window(*slot)->windowTitle(), "one");
    // Unloaded and loaded again in the same place before the next sync.
    slot.reset();
    slot.emplace(desk, "F");
    slot->Caption = "two";
    r.sync();
    EXPECT_EQ(r.window(*slot)->windowTitle(), "two");
}

// The window system's close (the close button of a window manager) goes to the form's
// QueryUnload after the event; the form decides what happens, the window stays meanwhile.
TEST(Renderer, TheWindowSystemsCloseAsksTheForm) {
    hosttest::app();
    ui::Desktop desktop;
    ui::Form form(desktop, "Asked");
    form.Move(0, 0, 100, 80);
    form.Show();
    host::Renderer renderer(desktop);
    renderer.sync();
    int asked = 0;
    form.QueryUnload = [&] { ++asked; };
    ASSERT_NE(renderer.window(form), nullptr);
    // close() only posts the request: QueryUnload runs at the next event processing, not inside
    // close.
    renderer.window(form)->close();
    EXPECT_EQ(asked, 0) << "not from inside the window's own event";
    QCoreApplication::processEvents();
    EXPECT_EQ(asked, 1);
    // The handler does not unload the form, so the window stays visible.
    EXPECT_TRUE(renderer.window(form)->isVisible());
}
