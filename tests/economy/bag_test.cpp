// The goods window: the bag's slots, its pages and tiles, the selection at the right, the page
// and close buttons and the goods button of the table.
#include <stdlib.h>

#include <fstream>

#include "economy/goods_form.h"
#include "economy_fixture.h"

namespace economytest {
namespace {

class Bag : public EconomyTest {
  protected:
    Bag() {
        EXPECT_TRUE(load(catalogue({
            Item{"1", "金币", "游戏币", "枚", "coin", "1", "0", "1"},
            Item{"3", "香烟", "可作赌注", "包", "smoke", "1", "0", "150"},
            Item{"7", "玉石", "可兑换的玉石", "块", "jade", "1", "1", "500"},
        })));
        writePicture("jade.gif", gif(48, 48));
        EXPECT_TRUE(economy::GetAllGoods(c));  // item 7 now has its picture
        w();
    }
    economy::GoodsForm& w() { return c.FrmGoods(); }
    // Owns the items and shows the page, as the owned-item list does.
    void show(const std::vector<std::pair<std::int32_t, std::int32_t>>& items, int page = 1) {
        own(items);
        economy::splitGoodsInfo(c);
        std::int16_t p = static_cast<std::int16_t>(page);
        economy::ShowMyGoodsPage(c, p);
        shown = p;
    }
    int visibleTiles() {
        int n = 0;
        for (int k = 1; k <= 12; ++k) n += w().iPic1[k].Visible;
        return n;
    }
    std::int16_t shown = 0;
};

TEST_F(Bag, SlotsHoldAtMost999999OfAnItem) {
    struct Row {
        std::int32_t count;
        std::vector<std::int32_t> slots;
    };
    const Row rows[] = {
        {5, {5}},
        {999999, {999999}},
        {1000000, {999999, 1}},
        {2 * 999999, {999999, 999999}},
        {2 * 999999 + 2, {999999, 999999, 2}},
        {0, {}},
        {-4, {}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.count);
        own({{3, r.count}, {42, 9}});  // 42 is not in the catalogue
        economy::splitGoodsInfo(c);
        const auto& s = c.economy.MyGoodsShow;
        ASSERT_EQ(s.size(), r.slots.size() + 1);
        for (std::size_t k = 0; k < r.slots.size(); ++k) {
            EXPECT_EQ(s[k + 1].count, r.slots[k]);
            EXPECT_EQ(s[k + 1].id, 3);
            EXPECT_EQ(s[k + 1].goodsIndex, 2);
        }
    }
    // The next item's tiles follow, in the order of the owned items.
    own({{3, 2 * 999999 + 2}, {7, 4}});
    economy::splitGoodsInfo(c);
    ASSERT_EQ(c.economy.MyGoodsShow.size(), 5u);
    EXPECT_EQ(c.economy.MyGoodsShow[4].id, 7);
}

TEST_F(Bag, TheTilesLieInFourColumnsAndThreeRows) {
    const double lefts[] = {32, 94, 156, 217};
    const double tops[] = {51, 123, 194};
    for (int k = 1; k <= 12; ++k) {
        SCOPED_TRACE(k);
        const ui::Image& tile = w().iPic1[k];
        EXPECT_EQ(tile.Left, lefts[(k - 1) % 4]);
        EXPECT_EQ(tile.Top, tops[(k - 1) / 4]);
        const ui::Label& count = w().LblNum[k];
        EXPECT_EQ(count.Left, tile.Left);
        EXPECT_EQ(count.Top, tile.Top + 48);
        EXPECT_EQ(count.Width, 49);
        EXPECT_EQ(count.Height, 14);
        EXPECT_FALSE(count.Font.Bold);
    }
    EXPECT_EQ(w().Width, 435);
    EXPECT_EQ(w().Height, 310);
    EXPECT_FALSE(w().Visible);
    EXPECT_EQ(w().Tag.get(), "1");
    EXPECT_TRUE(w().TopMost);
    EXPECT_EQ(w().ImgClose.Left, 411);
    EXPECT_EQ(w().imgExchang.Left, 336);
    EXPECT_EQ(w().imgExchang.Top, 232);
    EXPECT_EQ(w().LblExchange.Left, 368);
    EXPECT_EQ(w().RTBGoodsDes.Left, 296);
    EXPECT_EQ(w().RTBGoodsDes.Width, 121);
    EXPECT_EQ(w().ImgPage[1].Left, 176);
}

TEST_F(Bag, PagesOfTwelve) {
    struct Row {
        std::int32_t slots;
        int page;
        int shownPage;
        int tiles;
        const char* label;
    };
    const Row rows[] = {
        {13, 1, 1, 12, "1/2"}, {13, 2, 2, 1, "2/2"}, {12, 1, 1, 12, "1/1"}, {24, 1, 1, 12, "1/2"},
        {24, 5, 2, 12, "2/2"}, {3, 0, 1, 3, "1/1"},  {3, -7, 1, 3, "1/1"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::to_string(r.slots) + " slots, page " + std::to_string(r.page));
        show({{3, r.slots * 999999}}, r.page);
        EXPECT_EQ(shown, r.shownPage);
        EXPECT_EQ(w().Tag.get(), std::to_string(r.shownPage));
        EXPECT_EQ(visibleTiles(), r.tiles);
        EXPECT_EQ(w().LblshowPage.Caption.get(), r.label);
        EXPECT_TRUE(w().LblshowPage.Visible);
        EXPECT_TRUE(w().ImgPage[0].Visible);
        EXPECT_TRUE(w().ImgPage[1].Visible);
        EXPECT_EQ(w().LblNum[1].Caption.get(), "999999");
    }
}

TEST_F(Bag, TheLastPageHoldsTheRest) {
    show({{1, 5}, {3, 12 * 999999}, {7, 3}}, 2);
    // Page 2: the last cigarette tile... slot 13 is the twelfth cigarette tile, slot 14 jade.
    EXPECT_EQ(w().LblshowPage.Caption.get(), "2/2");
    EXPECT_EQ(visibleTiles(), 2);
    EXPECT_EQ(w().iPic1[1].ToolTipText.get(), "香烟");
    EXPECT_EQ(w().iPic1[2].ToolTipText.get(), "玉石");
    EXPECT_EQ(w().iPic1[2].Tag.get(), "3");
    EXPECT_EQ(w().LblNum[2].Caption.get(), "3");
    // The jade has its picture; the cigarettes have none yet.
    EXPECT_EQ(w().iPic1[2].picture().width, 48);
    EXPECT_TRUE(w().iPic1[1].picture().isNull());
    for (int k = 3; k <= 12; ++k) {
        EXPECT_FALSE(w().iPic1[k].Visible);
        EXPECT_TRUE(w().iPic1[k].Tag.get().empty());
        EXPECT_TRUE(w().LblNum[k].Caption.get().empty());
    }
}

TEST_F(Bag, AnEmptyBagLeavesTheWindowCleared) {
    show({{3, 30}}, 1);
    w().Tag = "4";
    show({{42, 5}, {3, 0}});
    EXPECT_EQ(visibleTiles(), 0);
    EXPECT_TRUE(w().LblshowPage.Caption.get().empty());
    EXPECT_FALSE(w().ImgPage[0].Visible);
    EXPECT_FALSE(w().ImgPage[1].Visible);
    EXPECT_FALSE(w().ImgSelected.Visible);
    EXPECT_TRUE(w().RTBGoodsDes.Caption.get().empty());
    EXPECT_TRUE(w().LblNum[0].Tag.get().empty());
    EXPECT_EQ(w().Tag.get(), "4");  // the stored page is kept
}

TEST_F(Bag, ThePageButtonsDoNotWrap) {
    show({{3, 13 * 999999}});
    w().ImgPage.Click(0);  // previous on page 1
    EXPECT_EQ(w().LblshowPage.Caption.get(), "1/2");
    w().ImgPage.Click(1);
    EXPECT_EQ(w().LblshowPage.Caption.get(), "2/2");
    EXPECT_EQ(visibleTiles(), 1);
    w().ImgPage.Click(1);  // next on the last page
    EXPECT_EQ(w().LblshowPage.Caption.get(), "2/2");
    w().ImgPage.Click(0);
    EXPECT_EQ(w().LblshowPage.Caption.get(), "1/2");
    EXPECT_EQ(w().Tag.get(), "1");
    // A label that is not "page/pages" leaves the buttons without effect.
    w().LblshowPage.Caption = "1/2/3";
    w().ImgPage.Click(1);
    EXPECT_EQ(w().LblshowPage.Caption.get(), "1/2/3");
}

TEST_F(Bag, ThePageIsSelectedFromItsFirstTile) {
    show({{7, 1000001}, {3, 4}});
    const auto& f = w();
    EXPECT_EQ(f.LblNum[0].Tag.get(), "3");
    EXPECT_EQ(f.LblNum[0].Caption.get(), "玉石");
    EXPECT_EQ(f.RTBGoodsDes.Caption.get(), "可兑换的玉石");
    EXPECT_EQ(f.RTBGoodsDes.ForeColor, ui::rgb(254, 255, 255));
    EXPECT_TRUE(f.iPic1[0].Visible);
    EXPECT_EQ(f.iPic1[0].picture().width, 48);
    EXPECT_TRUE(f.imgExchang.Visible);
    EXPECT_TRUE(f.LblExchange.Visible);
    EXPECT_EQ(f.imgExchang.Tag.get(), "0");
    EXPECT_TRUE(f.ImgSelected.Visible);
    EXPECT_EQ(f.ImgSelected.Left, 27);
    EXPECT_EQ(f.ImgSelected.Top, 46);

    // Another tile of the same item only moves the frame.
    w().RTBGoodsDes.Caption = "changed";
    w().iPic1.Click(2);
    EXPECT_EQ(f.RTBGoodsDes.Caption.get(), "changed");
    EXPECT_EQ(f.ImgSelected.Left, 89);
    // Another item's tile shows it at the right; it cannot be exchanged.
    w().LblNum.Click(3);
    EXPECT_EQ(f.LblNum[0].Caption.get(), "香烟");
    EXPECT_EQ(f.RTBGoodsDes.Caption.get(), "可作赌注");
    EXPECT_FALSE(f.imgExchang.Visible);
    EXPECT_FALSE(f.LblExchange.Visible);
    EXPECT_TRUE(f.iPic1[0].picture().isNull());
    EXPECT_EQ(f.ImgSelected.Left, 151);
    // The picture at the right, and empty tiles, select nothing.
    w().iPic1.Click(0);
    w().iPic1.Click(7);
    EXPECT_EQ(f.LblNum[0].Caption.get(), "香烟");
    EXPECT_EQ(f.ImgSelected.Left, 151);
}

TEST_F(Bag, CatalogueTextsAreShownAsTheyAre) {
    ASSERT_TRUE(load(catalogue({Item{"5", "&lt;b&gt;粗&lt;/b&gt;", "&lt;i&gt;x&lt;/i&gt;", "个",
                                     "bold", "1", "0", "1"}})));
    show({{5, 1}});
    EXPECT_EQ(w().LblNum[0].Caption.get(), "<b>粗</b>");
    EXPECT_EQ(w().RTBGoodsDes.Caption.get(), "<i>x</i>");
    EXPECT_EQ(w().iPic1[1].ToolTipText.get(), "<b>粗</b>");
}

TEST_F(Bag, AnItemThatLeftTheCatalogueShowsNothing) {
    show({{3, 4}, {7, 2}});
    // The catalogue shrinks under the bag: slots naming indexes beyond it show nothing.
    c.economy.Goods.resize(2);
    c.economy.GoodsNum = 1;
    std::int16_t page = 1;
    economy::ShowMyGoodsPage(c, page);
    EXPECT_EQ(visibleTiles(), 0);
    w().iPic1[1].Tag = "3";
    economy::selectOneGoods(c, 1);  // no item 3 any more
    EXPECT_FALSE(w().ImgSelected.Visible);
}

TEST_F(Bag, TheGoodsButtonOpensAndHides) {
    show({{3, 13 * 999999}});
    auto& f = c.MainForm();
    w().ImgPage.Click(1);
    f.Bank.Click();
    EXPECT_TRUE(w().Visible);
    EXPECT_EQ(w().LblshowPage.Caption.get(), "2/2");
    EXPECT_GT(w().raiseRequests(), 0);
    f.Bank.Click();
    EXPECT_FALSE(w().Visible);
    f.Bank.Click();
    EXPECT_TRUE(w().Visible);
    EXPECT_EQ(w().LblshowPage.Caption.get(), "2/2");
    // The close button hides it, keeping the page.
    w().ImgClose.Click();
    EXPECT_FALSE(w().Visible);
    EXPECT_EQ(w().Tag.get(), "2");
    // The goods button's tooltip and hover picture.
    EXPECT_EQ(f.Bank.ToolTipText.get(), "单击打开您的道具仓库");
    EXPECT_FALSE(f.bBankHover);
    f.Bank.MouseMove(0, 0, 1, 1);
    EXPECT_TRUE(f.bBankHover);
}

TEST_F(Bag, ACountChangeRedrawsTheShownPage) {
    show({{3, 13 * 999999}}, 2);
    // The count drops to one page: the last page is shown, tile 1 selected.
    own({{3, 5}});
    economy::splitGoodsInfo(c);
    std::int16_t page = economy::CurrentGoodsPage(c);
    economy::ShowMyGoodsPage(c, page);
    EXPECT_EQ(page, 1);
    EXPECT_EQ(w().LblshowPage.Caption.get(), "1/1");
    EXPECT_EQ(w().LblNum[1].Caption.get(), "5");
    EXPECT_TRUE(w().ImgSelected.Visible);
}

TEST_F(Bag, HoverPicturesAndTheExchangePage) {
    tc.resources.add("GIF", 952, fakes::gifHeader(48, 20));
    tc.resources.add("GIF", 950, fakes::gifHeader(48, 20));
    tc.resources.add("GIF", 955, fakes::gifHeader(46, 18));
    tc.resources.add("GIF", 954, fakes::gifHeader(46, 18));
    show({{7, 1}});
    w().ImgPage.MouseMove(0, 0, 0, 1, 1);
    EXPECT_EQ(w().ImgPage[0].pictureNumber(), 952);
    EXPECT_EQ(w().ImgPage[0].Tag.get(), "1");
    w().imgExchang.MouseMove(0, 0, 1, 1);
    EXPECT_EQ(w().imgExchang.pictureNumber(), 955);
    w().MouseMove(0, 0, 5, 5);
    EXPECT_EQ(w().ImgPage[0].pictureNumber(), 950);
    EXPECT_EQ(w().ImgPage[0].Tag.get(), "0");
    EXPECT_EQ(w().imgExchang.pictureNumber(), 954);
    // Both open the portal's exchange page.
    std::ofstream(base + "/portal.ini") << "[portal]\r\nbase=https://portal.test/\r\n";
    ::setenv("RAVOLT_HOME", base.c_str(), 1);
    w().imgExchang.Click();
    w().LblExchange.Click();
    ::unsetenv("RAVOLT_HOME");
    EXPECT_EQ(tc.urls.opened, std::vector<std::string>(2, "https://portal.test/duihuan"));
    // Dragging the window by its background.
    w().MouseDown(ui::kLeftButton, 0, 3, 3);
    EXPECT_EQ(w().dragRequests(), 1);
}

}  // namespace
}  // namespace economytest
