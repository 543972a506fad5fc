// The bag as the player sees it: the client started from the stand-in lobby's launch line and
// base folder, on the real loop with the real pictures and HTTP service, downloads the goods
// pictures from the lobby's picture server over loopback; the owned items are put in place as
// the owned-item list would, and the goods button opens the window, which the host draws.
// Set RAVOLT_SCREENSHOT_DIR to keep the pictures of the bag and the table.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QImage>
#include <QPainter>
#include <filesystem>
#include <sstream>

#include "app/client.h"
#include "economy/goods.h"
#include "economy/goods_form.h"
#include "host/curl_http.h"
#include "host/qt_app.h"
#include "host/qt_runtime.h"
#include "host/renderer.h"
#include "lobby.h"
#include "pictures.h"
#include "platform/virtual_runtime.h"
#include "resources/embedded.h"
#include "support/fakes.h"
#include "support/qt_client.h"
#include "support/temp_dir.h"
#include "support/waits.h"
#include "table/main_window.h"

namespace {

namespace fs = std::filesystem;

struct Screen {
    const char* name;
    int width, height;
};
void PrintTo(const Screen& s, std::ostream* os) {
    *os << s.name;
}

class BagScreen : public ::testing::TestWithParam<Screen> {
  protected:
    void SetUp() override { hosttest::app(); }
    const support::TempDir dir{"ravolt-bag"};
    const fs::path folder = dir.path;
};

TEST_P(BagScreen, TheBagShowsTheOwnedGoodsWithTheirDownloadedPictures) {
    QtClient qc;
    app::Client& c = qc.client;
    resources::registerAll(qc.resources);
    qc.screen.value = {GetParam().width, GetParam().height};

    std::ostringstream served;
    lobby::PictureServer pictures(qc.rt, RAVOLT_GOODS_DIR, served);
    ASSERT_TRUE(pictures.start(0));
    lobby::Options options;
    options.base = (folder / "base").string();
    options.picturePort = pictures.port();
    std::string error;
    ASSERT_TRUE(lobby::prepareBaseFolder(options, error)) << error;
    qc.lobby.windows = {options.caption};
    const std::string home = (folder / "base" / "ravolt").string();
    ::setenv("RAVOLT_HOME", home.c_str(), 1);

    c.table.CommandLine = lobby::commandLine(options);
    table::Form_Load(c);
    // The link's tick is no part of this test: the server is never reached.
    c.MainForm().TimerBong.setEnabled(false);
    auto& e = c.economy;
    ASSERT_EQ(e.GoodsNum, 5);
    EXPECT_EQ(e.GoodsPicJobCount, 5);

    // The pictures come one by one from the lobby's server.
    economy::GoodsForm& w = c.FrmGoods();
    support::serveUntil(qc.rt, [&] { return e.GoodsPicJobCount == 0 && !w.Timer1.Enabled(); });
    ASSERT_FALSE(w.Timer1.Enabled()) << served.str();
    for (int i = 1; i <= 5; ++i) EXPECT_TRUE(e.Goods[static_cast<std::size_t>(i)].picLoaded) << i;
    for (const char* name : {"jinbi", "xiangyan", "yushi", "yaoshi", "chongzhika"})
        EXPECT_TRUE(fs::is_regular_file(folder / "base" / "res" / (std::string(name) + ".gif")))
            << name;

    // The owned items, as the owned-item list puts them in place.
    c.matches.MyItems = {{}, {3, 25, 0}, {1, 12000, 0}, {7, 3, 0}, {12, 1, 0}, {20, 2, 0}};
    economy::UpdateMyItemIndexes(c);
    economy::splitGoodsInfo(c);

    // The table comes forward; the goods button opens the bag.
    auto& f = c.MainForm();
    f.setWindowState(ui::WindowState::Normal);
    f.Bank.Click();
    ASSERT_TRUE(w.Visible);
    EXPECT_EQ(w.LblshowPage.Caption.get(), "1/1");
    for (int k = 1; k <= 5; ++k) {
        SCOPED_TRACE(k);
        EXPECT_TRUE(w.iPic1[k].Visible);
        EXPECT_FALSE(w.iPic1[k].picture().isNull());
    }
    EXPECT_EQ(w.LblNum[1].Caption.get(), "25");
    EXPECT_EQ(w.LblNum[0].Caption.get(), "香烟");
    // The jade can be exchanged: its tile shows the exchange button.
    w.iPic1.Click(3);
    EXPECT_EQ(w.LblNum[0].Caption.get(), "玉石");
    EXPECT_TRUE(w.imgExchang.Visible);

    host::Renderer renderer(c.desktop);
    const QImage bag = renderer.grab(w);
    ASSERT_FALSE(bag.isNull());
    EXPECT_EQ(bag.width(), 435);
    EXPECT_EQ(bag.height(), 310);
    const QImage table = renderer.grab(f);
    ASSERT_FALSE(table.isNull());
    if (const char* dir = std::getenv("RAVOLT_SCREENSHOT_DIR")) {
        const std::string at = std::string(dir) + "/";
        bag.save(QString::fromStdString(at + "bag-" + GetParam().name + ".png"));
        // The bag over the table, where the window opens.
        QImage both = table.copy();
        QPainter p(&both);
        p.drawImage(static_cast<int>(w.Left - f.Left), static_cast<int>(w.Top - f.Top), bag);
        p.end();
        both.save(QString::fromStdString(at + "bag-on-table-" + GetParam().name + ".png"));
        // The stake rules popup over the table.
        w.Hide();
        f.Img_yan.Click();
        renderer.grab(f).save(
            QString::fromStdString(at + "stake-rules-" + GetParam().name + ".png"));
    }
    ::unsetenv("RAVOLT_HOME");
}

INSTANTIATE_TEST_SUITE_P(Scales, BagScreen,
                         ::testing::Values(Screen{"full", 1024, 768}, Screen{"small", 800, 600}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
