// The borderless windows dragged by their background: a left press on the rules window or the
// exit window, made on the desktop, asks the window system to move the window; a press on the
// rules text or with another button does not.
#include <gtest/gtest.h>

#include <QWidget>
#include <QtTest/QTest>

#include "host/renderer.h"
#include "qt_app.h"
#include "support/test_client.h"
#include "table/around.h"
#include "table/main_window.h"

namespace {

TEST(WindowDrag, TheRulesAndTheExitWindowMoveWithTheMouse) {
    hosttest::app();
    TestClient t;
    auto& c = t.client;
    c.MainForm().Move(0, 0, 1024, 768);
    ui::Form* rules = &c.rule();
    ui::Form* exit = &c.frmExit();
    for (ui::Form* w : {rules, exit}) w->Show();
    host::Renderer renderer(c.desktop);
    renderer.sync();
    for (ui::Form* w : {rules, exit}) {
        SCOPED_TRACE(w->Name);
        QWidget* window = renderer.window(*w);
        ASSERT_NE(window, nullptr);
        QTest::mousePress(window, Qt::RightButton, {}, QPoint(5, 5));
        QTest::mouseRelease(window, Qt::RightButton, {}, QPoint(5, 5));
        EXPECT_EQ(w->dragRequests(), 0);
        QTest::mousePress(window, Qt::LeftButton, {}, QPoint(5, 5));
        QTest::mouseRelease(window, Qt::LeftButton, {}, QPoint(5, 5));
        EXPECT_EQ(w->dragRequests(), 1);
        renderer.sync();  // the window system is asked to move it
    }
    // A press on the rules text does not drag.
    QTest::mousePress(renderer.window(*rules), Qt::LeftButton, {}, QPoint(100, 200));
    EXPECT_EQ(rules->dragRequests(), 1);
}

}  // namespace
