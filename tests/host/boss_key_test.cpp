// The boss key on the desktop: the table's F1, typed into the table box, minimises the main
// window and hides the other windows on the screen, and tells the lobby to minimise.
#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>
#include <QtTest/QTest>

#include "host/renderer.h"
#include "protocol/lobby_link.h"
#include "qt_app.h"
#include "support/test_client.h"
#include "table/around.h"
#include "table/main_window.h"

namespace {

TEST(BossKeyOnTheDesktop, TheGameGoesAndTheLobbyIsToldToMinimise) {
    hosttest::app();
    for (bool fromTheKeyboard : {true, false}) {
        SCOPED_TRACE(fromTheKeyboard ? "F1 on the table" : "the toolbar's boss button");
        TestClient t;
        auto& c = t.client;
        t.lobby.windows = {"Ossberg山庄"};
        c.protocol.link.g_HallCaption = "Ossberg山庄";
        auto& f = c.MainForm();
        table::wireMainForm(c);
        f.Move(0, 0, 1024, 768);
        f.setWindowState(ui::WindowState::Normal);
        f.Show();
        std::vector<ui::Form*> others = {&c.Talk(), &c.VosSet(), &c.Hero(), &c.Score(), &c.huifu()};
        for (ui::Form* w : others) {
            w->Move(100, 100, 200, 150);
            w->Show();
        }
        host::Renderer renderer(c.desktop);
        renderer.sync();
        ASSERT_FALSE(renderer.window(f)->windowState() & Qt::WindowMinimized);
        for (ui::Form* w : others) ASSERT_TRUE(renderer.window(*w)->isVisible()) << w->Name;

        if (fromTheKeyboard) {
            QWidget* table = renderer.widgetOf(f.Pic1);
            ASSERT_NE(table, nullptr);
            QTest::keyClick(table, Qt::Key_F1);
        } else {
            table::AnNiu_Click(c, 4);
        }
        renderer.sync();

        EXPECT_TRUE(renderer.window(f)->windowState() & Qt::WindowMinimized);
        // Each window is hidden, or unloaded with its window gone (the table's F1 unloads the
        // sound settings).
        for (const char* name : {"Talk", "VosSet", "Hero", "Score", "huifu"}) {
            const ui::Form* w = c.desktop.find(name);
            QWidget* shown = w ? renderer.window(*w) : nullptr;
            EXPECT_FALSE(shown && shown->isVisible()) << name;
        }
        for (QWidget* top : QApplication::topLevelWidgets())
            EXPECT_FALSE(top->isVisible() && !(top->windowState() & Qt::WindowMinimized))
                << top->windowTitle().toStdString();
        ASSERT_FALSE(t.lobby.posted.empty());
        EXPECT_EQ(t.lobby.posted.back().msg, protocol::WM_SYSCOMMAND);
        EXPECT_EQ(t.lobby.posted.back().wParam, protocol::SC_MINIMIZE);
        EXPECT_TRUE(c.table.g_bBossMode);
    }
}

}  // namespace
