// The stake bar, the purchase panel, the prize pool, the winners list and the prize-exchange
// window against the stand-in server's prize desk during a scripted hand: a purchase and a
// stake between hands, the stake again with the ready, and the pool and the winners asked for
// while the hand runs. Set RAVOLT_SCREENSHOT_DIR to keep the pictures.
#include <gtest/gtest.h>

#include <QImage>
#include <string>

#include "economy/exchange_form.h"
#include "economy/goods.h"
#include "economy/prizes.h"
#include "economy/purchase.h"
#include "economy/winners.h"
#include "host/qt_app.h"
#include "host/qt_services.h"
#include "host/renderer.h"
#include "support/waits.h"
#include "table_fixtures.h"

namespace {

class PrizesEndToEnd : public ScreenTable {
  protected:
    void SetUp() override {
        startAtScreen({"--script", writeScript(dealtTableScript(support::kOutcomeWaitMs)).string(),
                       "--prizes"});
        useGameFolder();
    }
    bool serverSays(const std::string& line) {
        return waitFor([&] { return server.hasLine(line); }, support::kOutcomeWaitMs);
    }
};

TEST_P(PrizesEndToEnd, TheDeskAnswersPurchasesStakesAndPrizeRequests) {
    sit();
    ASSERT_TRUE(
        waitFor([&] { return lobbyMinimised() && !c.foundations.Detail[3].username.empty(); },
                support::kOutcomeWaitMs))
        << server.output;
    ASSERT_TRUE(serverSays("sent client=1 cmd=85"));
    auto& f = c.MainForm();
    hosttest::app();
    c.desktop.setMeasure(&qtMeasure);
    host::Renderer renderer(c.desktop);

    // The owned cigarettes the desk sent after the login, stored by the item decoder, which
    // applies the saved stake of 1 at once.
    ASSERT_TRUE(waitFor([&] { return economy::GetMyItemNum(c, 3) == 5; }, support::kOutcomeWaitMs));
    EXPECT_EQ(f.Lb_mysmoke.Caption.get(), "5");
    EXPECT_TRUE(serverSays("prizes client=1 stake 1, pool 1234587"));
    ASSERT_EQ(economy::GetGoodsValue(c, 3), 100);

    // A purchase between hands goes to the desk at once.
    f.Img_buy_bt.Click();
    ASSERT_TRUE(f.Pic_buy.Visible);
    f.Img_buy_buy_bt.Click();
    EXPECT_TRUE(serverSays("prizes client=1 bought 1, now 6"));
    save(renderer.grab(f), "stake-bar-purchase");
    f.Img_buy_close_bt.Click();

    // The stake confirmed, and the pool asked for and shown.
    f.Txt_chip.setText("2");
    f.Img_chip_bt.Click();
    EXPECT_FALSE(f.Img_chip_bt.Enabled);
    EXPECT_TRUE(serverSays("prizes client=1 stake 2, pool 1234627"));
    economy::Send95(c);
    EXPECT_TRUE(serverSays("prizes client=1 pool 1234627"));
    c.economy.g_PrizePool = 1234607;
    economy::RefreshPrizePool(c);
    EXPECT_EQ(f.Lb_prize[11].Caption.get(), "7");
    save(renderer.grab(f), "stake-bar-pool");

    // The ready applies the stake again; the hand is dealt.
    const std::size_t stakes = server.output.find("stake 2");
    f.AnNiu.Click(2);
    ASSERT_TRUE(
        waitFor([&] { return server.output.find("stake 2", stakes + 1) != std::string::npos; },
                support::kOutcomeWaitMs));
    ASSERT_TRUE(waitFor([&] { return c.table.g_bInHand; }, support::kOutcomeWaitMs))
        << server.output;

    // While the hand runs: the winners list and the pool are asked for, a purchase waits.
    f.bt_prizesort.Click();
    EXPECT_TRUE(f.Pic_prizesort.Visible);
    EXPECT_TRUE(serverSays("prizes client=1 winners 4 of more"));
    economy::PrizeWinnerRec w;
    w.Id = 108;
    w.Award = "一等奖";
    w.NickName = "牌友甲";
    w.Coins = 100000;
    w.Cigarettes = 20;
    economy::InsertPrizeInfo(c, w);
    economy::DrawPrizeSort(c);
    save(renderer.grab(f), "winners");
    f.bt_prizesort.Click();
    f.Img_buy_bt.Click();
    f.Img_buy_buy_bt.Click();
    EXPECT_TRUE(c.economy.g_bSmokeOrder);
    EXPECT_EQ(c.economy.g_buy_smoke_num, 1);
    f.Img_buy_close_bt.Click();

    // The prize-exchange window over the table, and its second page.
    economy::ImgJadeExch_MouseUp(c);
    auto& x = c.exchangeFrm();
    ASSERT_TRUE(x.Visible);
    save(renderer.grab(x), "exchange");
    x.pageDown.Click();
    EXPECT_EQ(x.page.Caption.get(), "2/3");
    save(renderer.grab(x), "exchange-page2");
}

INSTANTIATE_TEST_SUITE_P(Scales, PrizesEndToEnd,
                         ::testing::Values(Screen{"full", 1024, 768}, Screen{"small", 800, 600}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
