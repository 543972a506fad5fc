// A laid-out table over the fakes with the pictures of the toolbar, the play buttons, the
// dialogs, the panels' buttons and the start countdown, the main window's events wired and the
// window placed away from the screen's corner.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "seat_fixture.h"
#include "support/temp_dir.h"
#include "table/around.h"
#include "table/main_window.h"

namespace aroundtest {

using foundations::Frame;
using linktest::MakeFrame;
using table::BossWindow;

inline constexpr auto gif = fakes::gifHeader;

// Every window the boss keys and the clicks on the table reach.
inline const std::vector<BossWindow> kAllWindows = {
    BossWindow::Information, BossWindow::Talk, BossWindow::VosSet,
    BossWindow::frmExit,     BossWindow::Hero, BossWindow::Score,
    BossWindow::huifu,       BossWindow::rule, BossWindow::frmBiaoqing};

inline const char* windowName(BossWindow w) {
    static const char* names[] = {"Information", "Talk",  "VosSet", "frmExit",    "Hero",
                                  "Score",       "huifu", "rule",   "frmBiaoqing"};
    return names[static_cast<int>(w)];
}

class AroundTest : public seattest::SeatTest {
  protected:
    AroundTest() {
        addPictures();
        layOut();
        table::wireMainForm(c);
        auto& f = c.MainForm();
        f.Move(100, 50, 1024, 768);
        f.setWindowState(ui::WindowState::Normal);
        tc.lobby.posted.clear();
        calls().clear();
    }

    void addPictures() {
        auto& r = tc.resources;
        for (int id = 150; id <= 169; ++id) r.add("GIF", id, gif(55, 31));
        for (int id = 283; id <= 300; ++id) r.add("GIF", id, gif(43, 24));
        for (int id = 170; id <= 177; ++id) r.add("GIF", id, gif(70, 29));
        for (int id : {178, 179, 181, 182, 187, 188, 193, 194}) r.add("GIF", id, gif(66, 38));
        for (int id : {189, 190, 191, 192}) r.add("GIF", id, gif(62, 25));
        for (int id = 360; id <= 362; ++id) r.add("GIF", id, gif(111, 133));
        for (int id : {450, 451}) r.add("GIF", id, gif(55, 31));
        r.add("GIF", 519, gif(220, 331));
        for (int id : {708, 709}) r.add("GIF", id, gif(25, 25));
        for (int id = 718; id <= 723; ++id) r.add("GIF", id, gif(13, 13));
        for (int id = 724; id <= 729; ++id) r.add("GIF", id, gif(46, 24));
        for (int id = 735; id <= 737; ++id) r.add("GIF", id, gif(47, 23));
        for (int id = 738; id <= 739; ++id) r.add("GIF", id, gif(60, 28));
        for (int id = 740; id <= 743; ++id) r.add("GIF", id, gif(20, 36));
        for (int id : {754, 755}) r.add("GIF", id, gif(97, 33));
        r.add(table::kDesignType, table::kExitBackground, gif(320, 179));
        r.add(table::kDesignType, table::kOtherExitBackground, gif(319, 180));
        r.add(table::kDesignType, table::kRuleBackground, gif(335, 533));
    }

    // The layouts again, now that the pictures are there, at the scale of the state.
    void layOut() {
        foundations::InitPicIds(c);
        table::LayoutSeatControls(c);
        table::LayoutPlayControls(c);
    }
    void reducedScale() {
        c.foundations.g_ScaleX = 800.0f / 1024.0f;
        c.foundations.g_ScaleY = 600.0f / 768.0f;
        layOut();
    }

    // The window's form, loaded or not.
    ui::Form* loadedWindow(BossWindow w) {
        switch (w) {
            case BossWindow::Information:
                return c.Information.ifLoaded();
            case BossWindow::Talk:
                return c.Talk.ifLoaded();
            case BossWindow::VosSet:
                return c.VosSet.ifLoaded();
            case BossWindow::frmExit:
                return c.frmExit.ifLoaded();
            case BossWindow::Hero:
                return c.Hero.ifLoaded();
            case BossWindow::Score:
                return c.Score.ifLoaded();
            case BossWindow::huifu:
                return c.huifu.ifLoaded();
            case BossWindow::rule:
                return c.rule.ifLoaded();
            case BossWindow::frmBiaoqing:
                return c.frmBiaoqing.ifLoaded();
        }
        return nullptr;
    }
    // Loads and shows every window.
    void showAllWindows() {
        c.Information().Show();
        c.Talk().Show();
        c.VosSet().Show();
        c.frmExit().Show();
        c.Hero().Show();
        c.Score().Show();
        c.huifu().Show();
        c.rule().Show();
        c.frmBiaoqing().Show();
    }

    // The socket connected and the pump running, as at a table.
    void atTable() {
        tc.socket.state = platform::SocketState::Connected;
        startPump();
        p.link.g_bInRoom = true;
    }
    // A program folder of the test's own (for rule.ini and info.qv).
    void ownProgramFolder() {
        ownFolder.emplace("ravolt-around");
        home = ownFolder->path;
        ::setenv("RAVOLT_HOME", home.c_str(), 1);
    }
    ~AroundTest() override {
        if (!home.empty())
            ::unsetenv("RAVOLT_HOME");
    }

    bool lobbyGot(long command) const {
        for (const auto& m : tc.lobby.posted)
            if (m.msg == protocol::WM_SYSCOMMAND && m.wParam == command)
                return true;
        return false;
    }
    int pictureOf(const ui::Image& image) const { return image.pictureNumber(); }
    // The recorded calls whose names start with one of `names`, in order.
    std::vector<std::string> callsOf(std::initializer_list<std::string_view> names) {
        std::vector<std::string> out;
        for (const std::string& call : calls())
            for (std::string_view name : names)
                if (call.rfind(name, 0) == 0)
                    out.push_back(call);
        return out;
    }
    std::vector<std::string> plugInCalls() {
        return callsOf({"SetKeyDown", "setbankstate", "UpdataMyProp"});
    }

    std::optional<support::TempDir> ownFolder;
    std::string home;
};

}  // namespace aroundtest
