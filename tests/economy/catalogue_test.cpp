// The goods catalogue: loading iteminfo.xml (GBK) per site, its failures, the pictures it finds
// or queues, reloads, and the look-ups.
#include <array>
#include <functional>

#include "economy/goods_pictures.h"
#include "economy_fixture.h"

namespace economytest {
namespace {

// ---- Loading ----

// Every way a catalogue file loads or fails, from a fresh client: whether it loads and how
// many items it gives.
TEST_F(EconomyTest, CataloguesThatLoadAndCataloguesThatDoNot) {
    // Each row pairs a maker of catalogue text with whether GetAllGoods returns true and the
    // GoodsNum expected afterwards; a null maker means no file is written for that row.
    struct Row {
        const char* name;
        std::function<std::string()> text;  // nullptr: no file at all
        bool loads;
        int items;
    };
    // Builds a two-item catalogue where the first item keeps every default and the second has one
    // change. A row that loads therefore gives 2 items, and a row that fails points at the changed
    // attribute.
    auto with = [](std::function<void(Item&)> change) {
        Item it;
        change(it);
        return catalogue({Item{}, it});
    };
    const Row rows[] = {
        {"two items",
         [] {
             return catalogue({Item{}, Item{}});
         },
         true, 2},
        {"no file", nullptr, false, 0},
        {"not well-formed", [] { return std::string("<?xml version=\"1.0\"?><iteminfo><item>"); },
         false, 0},
        {"no root element", [] { return std::string("<?xml version=\"1.0\"?><!-- none -->"); },
         false, 0},
        {"no download address", [] { return catalogue({Item{}}, 5, nullptr); }, false, 0},
        {"an empty download address", [] { return catalogue({Item{}}, 5, "   "); }, false, 0},
        {"no item element",
         [] {
             return std::string(
                 "<?xml version=\"1.0\" encoding=\"GBK\"?><r><download res=\"http://h/\"/></r>");
         },
         true, 0},
        {"no items", [] { return catalogue({}); }, true, 0},
        {"the price of another site only",
         [] {
             // The client runs site 5, but this text carries the attribute price12, so the item
             // has no price5 and the load fails.
             std::string t = catalogue({Item{}}, 12);
             return t;
         },
         false, 0},
        {"an item element missing",
         [] {
             std::string t = catalogue({Item{}, Item{}});
             // The element count still says 2, but no i2 element is left once "<i2" (3 characters)
             // becomes "<i7", so the load fails.
             t.replace(t.find("<i2"), 3, "<i7");
             return t;
         },
         false, 0},
        {"a negative item count",
         [] {
             std::string t = catalogue({Item{}});
             // Ten characters is exactly the length of item n="1", so only the count attribute is
             // swapped.
             t.replace(t.find("item n=\"1\""), 10, "item n=\"-1\"");
             return t;
         },
         false, 0},
        {"no id", [&] { return with([](Item& i) { i.id.clear(); }); }, false, 0},
        {"no name", [&] { return with([](Item& i) { i.na.clear(); }); }, false, 0},
        {"no description", [&] { return with([](Item& i) { i.des.clear(); }); }, false, 0},
        {"no unit word", [&] { return with([](Item& i) { i.un.clear(); }); }, false, 0},
        {"no picture name", [&] { return with([](Item& i) { i.sid1.clear(); }); }, false, 0},
        {"no quality", [&] { return with([](Item& i) { i.qlt.clear(); }); }, false, 0},
        {"no exchange mark", [&] { return with([](Item& i) { i.exchange.clear(); }); }, false, 0},
        {"no price", [&] { return with([](Item& i) { i.price.clear(); }); }, false, 0},
        {"a quality that is not a number", [&] { return with([](Item& i) { i.qlt = "good"; }); },
         false, 0},
        {"a price beyond 32 bits", [&] { return with([](Item& i) { i.price = "3000000000"; }); },
         false, 0},
        {"a quality too small for a double, a number: 0",
         [&] { return with([](Item& i) { i.qlt = "1e-400"; }); }, true, 2},
        {"a quality beyond 16 bits", [&] { return with([](Item& i) { i.qlt = "40000"; }); }, false,
         0},
        {"a quality beyond a double", [&] { return with([](Item& i) { i.qlt = "1e400"; }); }, false,
         0},
        {"a price beyond a double", [&] { return with([](Item& i) { i.price = "1e400"; }); }, false,
         0},
        {"an id of 400 nines", [&] { return with([](Item& i) { i.id = std::string(400, '9'); }); },
         false, 0},
        {"an exchange mark below a double's range",
         [&] { return with([](Item& i) { i.exchange = "-1e400"; }); }, false, 0},
        {"an item count beyond a double",
         [] {
             std::string t = catalogue({Item{}});
             // The same ten-character swap as the negative count, here with a count that no double
             // can hold.
             t.replace(t.find("item n=\"1\""), 10, "item n=\"1e400\"");
             return t;
         },
         false, 0},
        {"a price too small for a double",
         [&] { return with([](Item& i) { i.price = "1e-400"; }); }, true, 2},
        {"a price that starts with a number",
         [&] { return with([](Item& i) { i.price = "150 coins"; }); }, true, 2},
        {"a price that is no number", [&] { return with([](Item& i) { i.price = "free"; }); }, true,
         2},
    };
    // Each row gets its own TestClient, so items left by an earlier row cannot count. The site5
    // folder is also removed, so a "no file" row finds nothing written by the row before it.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        TestClient fresh;
        app::Client& fc = fresh.client;
        fc.table.g_BaseDir = base;
        fc.table.g_SiteNo = 5;
        // The base folder and site number are set before InitGoodsPicPaths, in the same order the
        // fixture uses.
        economy::InitGoodsPicPaths(fc);
        std::filesystem::remove_all(base + "/site5");
        if (r.text)
            writeCatalogue(r.text());
        EXPECT_EQ(economy::GetAllGoods(fc), r.loads);
        EXPECT_EQ(fc.economy.GoodsNum, r.items);
        // Goods holds GoodsNum + 1 elements because element 0 stays empty. Two items give a size
        // of 3, and any failing row gives a size of 1.
        EXPECT_EQ(fc.economy.Goods.size(), static_cast<std::size_t>(r.items) + 1);
    }
}

TEST_F(EconomyTest, EachItemIsReadWithThePriceOfItsSite) {
    // On site 7 the catalogue must carry price7 and lie in the site7 folder; the written and
    // expected paths both follow g_SiteNo.
    c.table.g_SiteNo = 7;
    economy::InitGoodsPicPaths(c);
    Item smoke{
        "3", "香烟", "可作赌注", "包", "smoke", "2", "1", "150", "price12=\"999\" sid2=\"x\""};
    // The id 70000 is beyond 16 bits and the quality " 3 " has blanks around it. The exchange mark
    // 2.5 reads as 2 and the price 100000.5 reads as 100000, both rounding halves to even.
    Item big{"70000", "大奖", "翡翠", "块", "jade", " 3 ", "2.5", "100000.5"};
    writeCatalogue(catalogue({smoke, big}, 7), 7);
    ASSERT_TRUE(economy::GetAllGoods(c));
    const auto& e = c.economy;
    EXPECT_EQ(e.g_ItemInfoPath, base + "/site7/iteminfo.xml");
    EXPECT_EQ(e.g_GoodsResUrl, "http://127.0.0.1/res/");
    ASSERT_EQ(e.GoodsNum, 2);
    const economy::GoodsRec& g = e.Goods[1];
    EXPECT_EQ(g.id, 3);
    EXPECT_EQ(g.na, "香烟");
    EXPECT_EQ(g.des, "可作赌注");
    EXPECT_EQ(g.un, "包");
    EXPECT_EQ(g.picName, "smoke");
    // The picture extension is ".gif" although sid1 carries none.
    EXPECT_EQ(g.picExt, ".gif");
    EXPECT_EQ(g.qlt, 2);
    EXPECT_EQ(g.exchange, 1);
    EXPECT_EQ(g.price, 150);
    // Ids and prices keep 32 bits; halves round to even.
    EXPECT_EQ(e.Goods[2].id, 70000);
    EXPECT_EQ(e.Goods[2].qlt, 3);
    EXPECT_EQ(e.Goods[2].exchange, 2);
    EXPECT_EQ(e.Goods[2].price, 100000);
    EXPECT_EQ(economy::GetGoodsValue(c, 70000), 100000);
    // Element 0 stays empty.
    EXPECT_EQ(e.Goods[0].id, 0);
    EXPECT_TRUE(e.Goods[0].na.empty());
}

TEST_F(EconomyTest, TheQualityTableKeepsMissingEntriesEmpty) {
    std::string t = catalogue({Item{}});
    // Replaces the whole quality element, from "<quality" through the 10 characters of
    // "</quality>", with a table of n="3" that has no q2.
    t.replace(t.find("<quality"), t.find("</quality>") + 10 - t.find("<quality"),
              "<quality n=\"3\"><q1 id=\"1\" color=\"255\" des=\"普通\"/>"
              "<q3 id=\"3\" color=\"65280\" des=\"稀有\"/></quality>");
    ASSERT_TRUE(load(t));
    const auto& q = c.economy.GoodsQuality;
    // The table holds n + 1 entries; the absent q2 stays a default entry with id 0 and an empty
    // description.
    ASSERT_EQ(q.size(), 4u);
    EXPECT_EQ(q[1].id, 1);
    EXPECT_EQ(q[1].des, "普通");
    EXPECT_EQ(q[2].id, 0);
    EXPECT_TRUE(q[2].des.empty());
    EXPECT_EQ(q[3].color, 65280);
}

// ---- Reloads ----

TEST_F(EconomyTest, AFailedReloadKeepsTheCatalogueInUse) {
    // After this load, owning id 3 gives MyItems[1] the index of Goods[1]; each failing load below
    // must leave that index alone.
    ASSERT_TRUE(load(catalogue({Item{"3", "香烟", "d", "包", "smoke", "1", "0", "100"}})));
    own({{3, 7}});
    // Three failing texts: one that is not well-formed, one whose item has no name, and one priced
    // only for site 9.
    for (const std::string& bad :
         {std::string("<iteminfo><item>"), catalogue({Item{"3", "", "d", "包", "s", "1"}}),
          catalogue({Item{}}, 9)}) {
        EXPECT_FALSE(load(bad));
        ASSERT_EQ(c.economy.GoodsNum, 1);
        EXPECT_EQ(c.economy.Goods[1].na, "香烟");
        EXPECT_EQ(c.matches.MyItems[1].goodsIndex, 1);
    }
    // A missing file fails the same way.
    std::filesystem::remove(base + "/site5/iteminfo.xml");
    // Without a file the load returns false, yet the catalogue read before stays in place.
    EXPECT_FALSE(economy::GetAllGoods(c));
    EXPECT_EQ(c.economy.GoodsNum, 1);
}

TEST_F(EconomyTest, ALaterLoadKeepsTheDownloadAddressItHadAndMovesTheOwnedItems) {
    // The first load has no download element, so it fails because no address is known yet.
    EXPECT_FALSE(load(catalogue({Item{}}, 5, nullptr)));
    ASSERT_TRUE(load(
        catalogue({Item{"3", "香烟", "d", "包", "smoke", "1", "0", "100"}}, 5, " http://a/res/ ")));
    EXPECT_EQ(c.economy.g_GoodsResUrl, "http://a/res/");
    // Id 99 is not in the catalogue, so its owned entry gets index 0.
    own({{3, 7}, {99, 1}});
    EXPECT_EQ(c.matches.MyItems[1].goodsIndex, 1);
    EXPECT_EQ(c.matches.MyItems[2].goodsIndex, 0);
    // Without a download element the address of the earlier load stays; the items move.
    ASSERT_TRUE(load(catalogue({Item{"99", "钥匙", "d", "把", "key", "1"},
                                Item{"3", "香烟", "d", "包", "smoke", "1", "0", "100"}},
                               5, nullptr)));
    EXPECT_EQ(c.economy.g_GoodsResUrl, "http://a/res/");
    // Id 3 has moved to element 2 of Goods, and its owned entry follows it there.
    EXPECT_EQ(c.matches.MyItems[1].goodsIndex, 2);
    EXPECT_EQ(c.matches.MyItems[2].goodsIndex, 1);
    // An item that leaves the catalogue leaves its owned entry without an index.
    ASSERT_TRUE(load(catalogue({Item{"99", "钥匙", "d", "把", "key", "1"}})));
    EXPECT_EQ(c.matches.MyItems[1].goodsIndex, 0);
    EXPECT_EQ(c.matches.MyItems[2].goodsIndex, 1);
}

// ---- Pictures ----

TEST_F(EconomyTest, PicturesFoundAreLoadedAndTheOthersQueuedOnce) {
    // "broken.gif" has a GIF header for 48 x 48 and a trailer but no image data, so it does not
    // decode.
    writePicture("have.gif", gif(48, 48));
    writePicture("broken.gif", {'G', 'I', 'F', '8', '9', 'a', 48, 0, 48, 0, 0, 0, 0, 0x3B});
    // Item 7 reuses the picture name of item 2, which lets the test show that one name queues one
    // job. Items 4 to 6 carry a path, a blank and a leading dot.
    std::vector<Item> items = {
        Item{"1", "a", "d", "u", "have"},    Item{"2", "b", "d", "u", "missing"},
        Item{"3", "c", "d", "u", "broken"},  Item{"4", "d", "d", "u", "../etc/x"},
        Item{"5", "e", "d", "u", "a b"},     Item{"6", "f", "d", "u", ".hidden"},
        Item{"7", "g", "d", "u", "missing"},
    };
    // An empty picture name cannot be written by the helper: item 8 gets sid1="".
    std::string t = catalogue(items);
    // A zero-length replace inserts i8 before the first "</item>", and the count is then raised
    // from 7 to 8 to match.
    t.replace(t.find("</item>"), 0,
              "    <i8 id=\"8\" na=\"h\" des=\"d\" un=\"u\" sid1=\"\" qlt=\"1\" exchange=\"0\" "
              "price5=\"1\"/>\n");
    t.replace(t.find("item n=\"7\""), 10, "item n=\"8\"");
    ASSERT_TRUE(load(t));
    const auto& e = c.economy;
    ASSERT_EQ(e.GoodsNum, 8);
    EXPECT_TRUE(e.Goods[1].picLoaded);
    EXPECT_EQ(e.Goods[1].picture.width, 48);
    for (int i = 2; i <= 8; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FALSE(e.Goods[i].picLoaded);
        EXPECT_TRUE(e.Goods[i].picture.isNull());
    }
    // One job for the missing picture (shared by items 2 and 7), one for the picture that
    // does not decode; names that are not plain file names get none.
    ASSERT_EQ(e.GoodsPicJobCount, 2);
    // The job list holds GoodsPicJobCount + 1 entries with element 0 unused, so jobs 1 and 2 are
    // the two queued.
    ASSERT_EQ(e.GoodsPicJobs.size(), 3u);
    EXPECT_EQ(e.GoodsPicJobs[1].picName, "missing");
    EXPECT_EQ(e.GoodsPicJobs[1].url, "http://127.0.0.1/res/missing.gif");
    EXPECT_EQ(e.GoodsPicJobs[1].goodsId, 2);
    // goodsId is the item's id and slot is its index in Goods; for "broken" the slot is 3.
    EXPECT_EQ(e.GoodsPicJobs[1].slot, 2);
    EXPECT_FALSE(e.GoodsPicJobs[1].done);
    EXPECT_EQ(e.GoodsPicJobs[2].picName, "broken");
    EXPECT_EQ(e.GoodsPicJobs[2].slot, 3);

    // A second load queues no picture that is still pending.
    ASSERT_TRUE(economy::GetAllGoods(c));
    EXPECT_EQ(c.economy.GoodsPicJobCount, 2);
    // A finished job does not stop a new one for the same picture.
    c.economy.GoodsPicJobs[1].done = true;
    ASSERT_TRUE(economy::GetAllGoods(c));
    ASSERT_EQ(c.economy.GoodsPicJobs.size(), 4u);
    EXPECT_EQ(c.economy.GoodsPicJobs[3].picName, "missing");
}

TEST_F(EconomyTest, AddressesArePercentEncoded) {
    // Letters, digits and "_-.~" are kept as they are.
    EXPECT_EQ(economy::PercentEncode("coin_1-a.b~"), "coin_1-a.b~");
    // A blank, a slash, a percent sign and a question mark each become "%" and two upper-case hex
    // digits.
    EXPECT_EQ(economy::PercentEncode("a b/%?"), "a%20b%2F%25%3F");
    // A character outside ASCII is encoded byte by byte from its three UTF-8 bytes.
    EXPECT_EQ(economy::PercentEncode("香"), "%E9%A6%99");
}

TEST_F(EconomyTest, OnlyWholeGifsDecode) {
    const auto good = gif(20, 10);
    EXPECT_TRUE(economy::IsDecodableGif(good));
    EXPECT_FALSE(economy::IsDecodableGif({}));
    // A GIF cut short by 8 bytes, an HTML page, and a header-only 4 x 4 image with a trailer all
    // fail.
    EXPECT_FALSE(economy::IsDecodableGif(std::vector<std::uint8_t>(good.begin(), good.end() - 8)));
    const std::string page = "<html>not found</html>";
    EXPECT_FALSE(economy::IsDecodableGif(std::vector<std::uint8_t>(page.begin(), page.end())));
    EXPECT_FALSE(economy::IsDecodableGif(
        std::vector<std::uint8_t>{'G', 'I', 'F', '8', '9', 'a', 4, 0, 4, 0, 0, 0, 0, 0x3B}));
}

// ---- Look-ups ----

class LookUps : public EconomyTest {
  protected:
    // Id 3 appears twice, at elements 2 and 4, so the look-ups below can show which match wins.
    LookUps() {
        EXPECT_TRUE(load(catalogue({
            Item{"1", "金币", "d", "枚", "coin", "1", "0", "1"},
            Item{"3", "香烟", "d", "包", "smoke", "1", "0", "150"},
            Item{"7", "玉石", "d", "块", "jade", "1", "1", "40000"},
            Item{"3", "香烟二", "d", "条", "smoke2", "1", "0", "999"},
        })));
    }
};

TEST_F(LookUps, FindGoodsIndexTakesTheFirstAndSearchesElementZero) {
    // Id 0 finds element 0 because the search includes it; an unknown id gives -1; id 3 gives 2,
    // not 4.
    EXPECT_EQ(economy::FindGoodsIndex(c, 0), 0);
    EXPECT_EQ(economy::FindGoodsIndex(c, 42), -1);
    EXPECT_EQ(economy::FindGoodsIndex(c, 3), 2);
    EXPECT_EQ(economy::FindGoodsIndex(c, 7), 3);
}

TEST_F(LookUps, GetGoodsValueGivesThePriceOfTheFirstMatch) {
    EXPECT_EQ(economy::GetGoodsValue(c, 3), 150);
    EXPECT_EQ(economy::GetGoodsValue(c, 7), 40000);  // beyond 16 bits
    EXPECT_EQ(economy::GetGoodsValue(c, 42), 0);
    // Although id 0 matches element 0, its value is 0.
    EXPECT_EQ(economy::GetGoodsValue(c, 0), 0);  // element 0 is no item
    TestClient empty;
    // A client that has loaded no catalogue gives 0 for any id.
    EXPECT_EQ(economy::GetGoodsValue(empty.client, 3), 0);
}

TEST_F(LookUps, GetMyItemNumCountsTheFirstOwnedEntry) {
    EXPECT_EQ(economy::GetMyItemNum(c, 3), 0);
    // Id 3 is owned twice; only the first entry's 5 is counted, not 5 + 9.
    own({{3, 5}, {1, 100}, {3, 9}});
    EXPECT_EQ(economy::GetMyItemNum(c, 3), 5);
    EXPECT_EQ(economy::GetMyItemNum(c, 1), 100);
    EXPECT_EQ(economy::GetMyItemNum(c, 42), 0);
}

TEST_F(LookUps, GoodsListTextNamesTheItemsTheCatalogueHolds) {
    // n is the number of positions to read, ids and counts are the parallel lists, and text is the
    // expected result of name, count and unit word for each item, each followed by a blank.
    struct Row {
        std::uint8_t n;
        std::vector<std::int32_t> ids, counts;
        std::string text;
    };
    // An unknown id such as 99 adds nothing. An n of 0 still gives the first pair, just as an n of
    // 1 does.
    const Row rows[] = {
        {1, {3, 99}, {5, 7}, "香烟5包 "},
        {0, {3, 7}, {5, 2}, "香烟5包 "},
        {1, {7, 1}, {2, 300}, "玉石2块 金币300枚 "},
        {1, {99, 98}, {1, 1}, ""},
        // Positions beyond the lists are not read.
        {5, {7}, {1}, "玉石1块 "},
        {2, {7, 1, 3}, {1}, "玉石1块 "},
    };
    for (const Row& r : rows)
        EXPECT_EQ(economy::GoodsListText(c, r.n, r.ids, r.counts), r.text) << r.text;
}

TEST_F(LookUps, GoodsAtIsBoundsChecked) {
    // Only positions 1 to GoodsNum (here 4) give an item; 0, 5 and -1 give null.
    EXPECT_EQ(economy::GoodsAt(c, 0), nullptr);
    EXPECT_EQ(economy::GoodsAt(c, 5), nullptr);
    EXPECT_EQ(economy::GoodsAt(c, -1), nullptr);
    ASSERT_NE(economy::GoodsAt(c, 4), nullptr);
    // Position 4 is the second id-3 item, which FindGoodsIndex never returns.
    EXPECT_EQ(economy::GoodsAt(c, 4)->na, "香烟二");
}

}  // namespace
}  // namespace economytest
