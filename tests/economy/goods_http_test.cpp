// The goods-picture download pump on the real loop and the Qt HTTP service, against a loopback
// picture server started by the test: a GIF is stored, a 404, a 500, a page that is not a
// picture and a time-out are not, and the pump goes on to the end of its queue.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QFileInfo>
#include <QProcess>
#include <filesystem>

#include "economy/goods_form.h"
#include "economy/goods_pictures.h"
#include "economy_fixture.h"
#include "host/curl_http.h"
#include "host/qt_app.h"
#include "host/qt_runtime.h"
#include "support/hostile_http.h"
#include "support/python_server.h"
#include "support/qt_client.h"
#include "support/waits.h"

namespace economytest {
namespace {

namespace fs = std::filesystem;

// Points the client at the base folder `base` and writes there site 5's catalogue of `items`,
// whose pictures lie under the address `res`.
void writeCatalogue(app::Client& c, const fs::path& base, const std::vector<Item>& items,
                    const std::string& res) {
    c.table.g_BaseDir = base.string();
    c.table.g_SiteNo = 5;
    economy::InitGoodsPicPaths(c);
    const std::string gbk = platform::toGbk(catalogue(items, 5, res.c_str()));
    fs::create_directories(base / "site5");
    platform::writeFile((base / "site5" / "iteminfo.xml").string(), gbk.data(), gbk.size());
}

// Opens the goods window, whose load starts the pump, and runs the loop until the pump has
// finished its queue.
void runPump(QtClient& qc) {
    app::Client& c = qc.client;
    economy::GoodsForm& w = c.FrmGoods();
    support::serveUntil(qc.rt,
                        [&] { return c.economy.GoodsPicJobCount == 0 && !w.Timer1.Enabled(); });
    EXPECT_FALSE(w.Timer1.Enabled()) << "the pump did not finish its queue";
}

class GoodsHttp : public ::testing::Test {
  protected:
    void SetUp() override {
        hosttest::app();
        if (!QFileInfo(QStringLiteral(RAVOLT_PYTHON3)).isExecutable())
            GTEST_SKIP() << "no Python to run the loopback server";
        fs::create_directories(folder / "served");
        fs::create_directories(folder / "base");
        served = {{"ok.gif", gif(48, 48, 1)}, {"last.gif", gif(32, 32, 1)}};
        for (const auto& [name, bytes] : served)
            platform::writeFile((folder / "served" / name).string(), bytes.data(), bytes.size());

        port =
            testsupport::startPythonServer(server, QStringLiteral(RAVOLT_PYTHON3),
                                           {QStringLiteral(RAVOLT_PICTURE_SERVER),
                                            QString::fromStdString((folder / "served").string())});
        ASSERT_GT(port, 0) << "the picture server did not start";
    }
    void TearDown() override {
        if (server.state() != QProcess::NotRunning) {
            server.closeWriteChannel();  // the server ends when its input closes
            if (!server.waitForFinished(5'000)) {
                server.kill();
                server.waitForFinished(5'000);
            }
        }
    }

    const support::TempDir dir{"ravolt-goods-http"};
    const fs::path folder = dir.path;
    std::vector<std::pair<std::string, std::vector<std::uint8_t>>> served;
    QProcess server;
    int port = 0;
};

TEST_F(GoodsHttp, ThePumpStoresTheGifsAndGoesPastEveryFailure) {
    QtClient qc;
    app::Client& c = qc.client;
    const std::string base = (folder / "base").string();
    writeCatalogue(c, base,
                   {
                       Item{"1", "好", "d", "个", "ok"},
                       Item{"2", "无", "d", "个", "missing"},
                       Item{"3", "错", "d", "个", "fail"},
                       Item{"4", "页", "d", "个", "page"},
                       Item{"5", "慢", "d", "个", "slow"},
                       Item{"6", "末", "d", "个", "last"},
                   },
                   "http://127.0.0.1:" + std::to_string(port) + "/res/");
    ASSERT_TRUE(economy::GetAllGoods(c));
    ASSERT_EQ(c.economy.GoodsPicJobCount, 6);
    c.economy.g_GoodsPicLimits.timeoutMs = 500;

    runPump(qc);

    // Every job is finished; only the two GIFs are in the picture folder, whole.
    for (std::size_t k = 1; k < c.economy.GoodsPicJobs.size(); ++k)
        EXPECT_TRUE(c.economy.GoodsPicJobs[k].done) << c.economy.GoodsPicJobs[k].picName;
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder / "base" / "res"))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"last.gif", "ok.gif"}));
    for (const auto& [name, bytes] : served)
        EXPECT_EQ(platform::readFile((folder / "base" / "res" / name).string(),
                                     platform::FileOrigin::Own),
                  bytes)
            << name;
    const auto& g = c.economy.Goods;
    EXPECT_TRUE(g[1].picLoaded);
    EXPECT_EQ(g[1].picture.width, 48);
    EXPECT_TRUE(g[6].picLoaded);
    EXPECT_EQ(g[6].picture.width, 32);
    for (int i = 2; i <= 5; ++i) EXPECT_FALSE(g[static_cast<std::size_t>(i)].picLoaded) << i;

    // A later run finds the stored pictures and queues only the others.
    QtClient again;
    again.client.table.g_BaseDir = base;
    again.client.table.g_SiteNo = 5;
    economy::InitGoodsPicPaths(again.client);
    ASSERT_TRUE(economy::GetAllGoods(again.client));
    EXPECT_EQ(again.client.economy.GoodsPicJobCount, 4);
    EXPECT_TRUE(again.client.economy.Goods[1].picLoaded);
}

// Against a server that answers some pictures with an endless body, a 5 GB length, a header
// flood or a redirect of 1 MB: each of those jobs fails within its limits and the pump asks for
// every later picture, storing the good one at the end.
TEST(GoodsHttpHostile, EveryBadAnswerFailsItsJobAndThePumpGoesOn) {
    hosttest::app();
    testsupport::HostileHttpServer server;
    ASSERT_GT(server.port(), 0);
    const std::vector<std::uint8_t> last = gif(32, 32, 1);
    server.serve("/last.gif", last);
    const support::TempDir dir("ravolt-goods-hostile");
    const fs::path folder = dir.path;

    QtClient qc;
    app::Client& c = qc.client;
    writeCatalogue(c, folder,
                   {
                       Item{"1", "块", "d", "个", "chunked"},
                       Item{"2", "关", "d", "个", "close"},
                       Item{"3", "巨", "d", "个", "huge"},
                       Item{"4", "头", "d", "个", "headers"},
                       Item{"5", "转", "d", "个", "location"},
                       Item{"6", "末", "d", "个", "last"},
                   },
                   server.url("/"));
    ASSERT_TRUE(economy::GetAllGoods(c));
    ASSERT_EQ(c.economy.GoodsPicJobCount, 6);
    c.economy.g_GoodsPicLimits = {64 << 10, 2'000};

    runPump(qc);

    std::vector<std::string> asked;
    for (const std::string& r : server.requests()) asked.push_back(r.substr(0, 20));
    EXPECT_EQ(asked, (std::vector<std::string>{"/chunked.gif", "/close.gif", "/huge.gif",
                                               "/headers.gif", "/location.gif", "/last.gif"}));
    for (std::size_t k = 1; k < c.economy.GoodsPicJobs.size(); ++k)
        EXPECT_TRUE(c.economy.GoodsPicJobs[k].done) << c.economy.GoodsPicJobs[k].picName;
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder / "res"))
        names.push_back(e.path().filename().string());
    EXPECT_EQ(names, (std::vector<std::string>{"last.gif"}));
    EXPECT_EQ(platform::readFile((folder / "res" / "last.gif").string(), platform::FileOrigin::Own),
              last);
    EXPECT_TRUE(c.economy.Goods[6].picLoaded);
}

}  // namespace
}  // namespace economytest
