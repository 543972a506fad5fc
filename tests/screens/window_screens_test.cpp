// The windows that carry a drawn background, loaded as the program loads them and drawn
// off-screen from the real pictures: each background fills its window, and the window loses
// nothing its controls show. Set RAVOLT_SCREENSHOT_DIR to keep the pictures for a look.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QImage>
#include <cstdlib>
#include <functional>
#include <string>

#include "foundations/pictures.h"
#include "host/qt_app.h"
#include "host/renderer.h"
#include "resources/embedded.h"
#include "result/score_form.h"
#include "support/screen_checks.h"
#include "support/temp_dir.h"
#include "support/test_client.h"

namespace {

void save(const QImage& img, const std::string& name) {
    if (const char* dir = std::getenv("RAVOLT_SCREENSHOT_DIR"))
        img.save(QString::fromStdString(std::string(dir) + "/" + name + ".png"));
}

// One window to check: a name for traces and picture files, how a fresh client opens it, and the
// client-area size it must come up with.
struct Window {
    const char* name;
    std::function<ui::Form&(app::Client&)> open;
    int width, height;  // the client area
};

}  // namespace

TEST(WindowScreens, EachBackgroundFillsItsWindowAndHoldsItsControls) {
    hosttest::app();
    // RAVOLT_HOME points at a fresh temporary folder for the whole run and is unset at the end, so
    // whatever the clients write lands there.
    const support::TempDir folder("ravolt-window-screens");
    ::setenv("RAVOLT_HOME", folder.path.c_str(), 1);
    const Window windows[] = {
        {"score-board", [](app::Client& c) -> ui::Form& { return c.Score(); }, 639, 480},
        {"hero-list", [](app::Client& c) -> ui::Form& { return c.Hero(); }, 655, 454},
        {"exit", [](app::Client& c) -> ui::Form& { return c.frmExit(); }, 320, 179},
        {"forced-leave", [](app::Client& c) -> ui::Form& { return c.frmOtherExit(); }, 319, 180},
        {"player-card", [](app::Client& c) -> ui::Form& { return c.Information(); }, 220, 331},
        {"rules", [](app::Client& c) -> ui::Form& { return c.rule(); }, 335, 533},
        {"reconnect", [](app::Client& c) -> ui::Form& { return c.frmReconnect(); }, 278, 200},
        {"sound-settings", [](app::Client& c) -> ui::Form& { return c.VosSet(); }, 221, 331},
        {"chat-history", [](app::Client& c) -> ui::Form& { return c.Talk(); }, 319, 179},
        {"phrases", [](app::Client& c) -> ui::Form& { return c.huifu(); }, 319, 180},
        {"emoticons", [](app::Client& c) -> ui::Form& { return c.frmBiaoqing(); }, 319, 180},
        {"goods", [](app::Client& c) -> ui::Form& { return c.FrmGoods(); }, 435, 310},
        {"exchange", [](app::Client& c) -> ui::Form& { return c.exchangeFrm(); }, 520, 484},
    };
    // Each window gets its own TestClient, so nothing set up for an earlier window carries over to
    // the next.
    for (const Window& w : windows) {
        SCOPED_TRACE(w.name);
        TestClient t;
        // Resources are registered and picture ids set before the form opens, the same order for
        // every window, so its background can be drawn from the loaded pictures.
        resources::registerAll(t.resources);
        foundations::InitPicIds(t.client);
        ui::Form& form = w.open(t.client);
        form.Show();
        // Checked after Show, against the client-area sizes in the table above.
        EXPECT_EQ(form.Width.get(), w.width);
        EXPECT_EQ(form.Height.get(), w.height);
        // The renderer works on the client's desktop and draws the form off-screen, without a
        // visible window.
        host::Renderer renderer(t.client.desktop);
        const QImage shot = renderer.grab(form);
        save(shot, std::string("window-") + w.name);
        // outside lists what the window cuts off, one text per control; an empty list means every
        // control's drawing fits.
        EXPECT_EQ(screens::outside(renderer, form, form.Width, form.Height),
                  std::vector<std::string>{});
    }
    ::unsetenv("RAVOLT_HOME");
}

// The check passes a control that overhangs its window with nothing drawn in the overhang, and
// reports one whose drawing the window cuts, or that lies wholly outside.
TEST(WindowScreens, TheCheckReportsOnlyWhatTheWindowCutsOff) {
    hosttest::app();
    const support::TempDir folder("ravolt-window-check");
    ::setenv("RAVOLT_HOME", folder.path.c_str(), 1);
    TestClient t;
    resources::registerAll(t.resources);
    foundations::InitPicIds(t.client);
    result::ScoreForm& board = t.client.Score();
    board.Show();
    host::Renderer renderer(t.client.desktop);
    // Asserted so the rows below start from a board that loses nothing; a failure here would
    // otherwise show up in every row's result.
    ASSERT_EQ(screens::outside(renderer, board, board.Width, board.Height),
              std::vector<std::string>{});
    struct Row {
        const char* what;
        ui::Control& control;
        double left, top, width, height;
        bool reported;
    };
    // With AutoSize off the label keeps the 60-high box given below; at top 460 it reaches 520,
    // past the board's 480, with only empty lines there.
    board.ID[0].AutoSize = false;  // taller than its text
    // Worked cases: at left 630 and width 25 the click area ends at 655, past the 639-wide board
    // yet with nothing drawn there, so it passes; at left 700 it lies wholly past 639 and is
    // reported.
    const Row rows[] = {
        {"a click area past the right edge", board.Image1[0], 630, 8, 25, 25, false},
        {"a label whose empty lines pass the bottom edge", board.ID[0], 56, 460, 80, 60, false},
        {"a label whose text the right edge cuts", board.ID[1], 620, 40, 38, 14, true},
        {"a click area wholly outside", board.Image1[0], 700, 8, 25, 25, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        ui::Control& c = r.control;
        // The control's box is saved and put back after the check, so each row starts from the
        // board's own layout.
        const double left = c.Left, top = c.Top, width = c.Width, height = c.Height;
        c.Move(r.left, r.top, r.width, r.height);
        const auto lost = screens::outside(renderer, board, board.Width, board.Height);
        c.Move(left, top, width, height);
        if (r.reported) {
            ASSERT_EQ(lost.size(), 1u);
            // The report must begin with the control's Name and Index, as in Name(0); rfind at
            // position 0 tests only that prefix.
            EXPECT_EQ(lost[0].rfind(c.Name + "(" + std::to_string(c.Index) + ")", 0), 0u)
                << lost[0];
        } else {
            EXPECT_EQ(lost, std::vector<std::string>{});
        }
    }
    ::unsetenv("RAVOLT_HOME");
}
