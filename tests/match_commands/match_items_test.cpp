// The item, coin, marquee and prize commands: what each frame hands to the economy and shows.
#include <gtest/gtest.h>

#include "match_fixture.h"
#include "protocol/dispatcher.h"

namespace matchtest {
namespace {

// Builds a command-85 frame: byte 16 holds the item count (the number of pairs, or `count` when it
// is not negative), then up to 42 six-byte records from byte 17, each a little-endian 16-bit id
// followed by a 32-bit count. For example, record 1 puts its id at bytes 23-24 and its count at
// 25-28, and record 41 ends at byte 268.
FrameBuilder itemList(const std::vector<std::pair<std::uint16_t, std::uint32_t>>& items,
                      int count = -1) {
    auto b = frameOf(85);
    b.byte(16, static_cast<std::uint8_t>(count < 0 ? items.size() : count));
    for (std::size_t k = 0; k < items.size() && k < 42; ++k) {
        le16(b, 17 + 6 * k, items[k].first);
        b.le32(19 + 6 * k, items[k].second);
    }
    return b;
}

// Command 86 changes one item: the id is a little-endian 16-bit value at byte 16 and the new count
// a 32-bit value at byte 18.
FrameBuilder itemChanged(std::uint16_t id, std::uint32_t count) {
    auto b = frameOf(86);
    le16(b, 16, id);
    b.le32(18, count);
    return b;
}

// Adds a goods catalogue and a reading of the owned items. Both keep slot 0 as a blank record, so
// real entries start at index 1.
class ItemTest : public MatchTest {
  protected:
    // Replaces the economy's goods with a blank slot 0 followed by the given ids in order, and
    // sets GoodsNum to the count without that slot. For example, {7, 3, 3} gives Goods[1].id 7,
    // Goods[2].id 3 and Goods[3].id 3.
    void catalogue(std::vector<std::int32_t> ids) {
        auto& e = c().economy;
        e.Goods.assign(1, economy::GoodsRec{});
        for (auto id : ids) {
            economy::GoodsRec g;
            g.id = id;
            e.Goods.push_back(g);
        }
        e.GoodsNum = static_cast<std::int16_t>(ids.size());
    }
    // Lists the (id, count) pairs of MyItems from index 1, skipping the blank slot 0.
    std::vector<std::pair<std::int32_t, std::int32_t>> owned() {
        std::vector<std::pair<std::int32_t, std::int32_t>> out;
        for (std::size_t i = 1; i < m().MyItems.size(); ++i)
            out.emplace_back(m().MyItems[i].id, m().MyItems[i].count);
        return out;
    }
};

TEST_F(ItemTest, ItemListReplacesTheItems) {
    // Id 3 appears twice in this catalogue. The expected goodsIndex of 2 shows that the first
    // matching slot is kept, and item 9, which is not listed, gets 0.
    catalogue({7, 3, 3});
    fakeOwned(3) = 12;
    // The goods window's Tag is the page that reaches ShowMyGoodsPage, and the bank starts hidden
    // so the test can see the list show it.
    c().FrmGoods().Tag = "2";
    f().Bank.Visible = false;
    decode(itemList({{3, 12}, {9, 1}}));
    ASSERT_EQ(m().MyItems.size(), 3u);
    EXPECT_EQ(m().MyItems[0].id, 0);
    EXPECT_EQ(m().MyItems[1].id, 3);
    EXPECT_EQ(m().MyItems[1].count, 12);
    EXPECT_EQ(m().MyItems[1].goodsIndex, 2);
    EXPECT_EQ(m().MyItems[2].goodsIndex, 0);
    EXPECT_TRUE(f().Bank.Visible);
    EXPECT_TRUE(f().Bank.Enabled);
    // The cigarette caption is the count GetMyItemNum returns for item 3, here fakeOwned(3) = 12.
    EXPECT_EQ(std::string(f().Lb_mysmoke.Caption), "12");
    EXPECT_EQ(economyCalls(), (std::vector<std::string>{"splitGoodsInfo", "ShowMyGoodsPage 2",
                                                        "ApplyStake false", "Send95"}));
}

TEST_F(ItemTest, ItemListEmptyAndClamped) {
    // An empty list leaves only slot 0 and still ends the economy calls with Send95.
    decode(itemList({}));
    EXPECT_EQ(m().MyItems.size(), 1u);
    EXPECT_TRUE(f().Bank.Visible);
    EXPECT_EQ(economyCalls().back(), "Send95");
    std::vector<std::pair<std::uint16_t, std::uint32_t>> many(42, {5, 1});
    // A count byte of 200 with 42 records still yields 42 items plus slot 0.
    decode(itemList(many, 200));
    EXPECT_EQ(m().MyItems.size(), 43u);
    economyCalls().clear();
    decode(itemList({{5, 0x90000000u}}));  // a count with its top bit set: dropped
    // The list from the previous frame stays whole, and the economy is not called.
    EXPECT_EQ(m().MyItems.size(), 43u);
    EXPECT_TRUE(economyCalls().empty());
}

TEST_F(ItemTest, ItemChangedEditsOneRecord) {
    catalogue({8});
    decode(itemList({{1, 1}, {2, 2}, {5, 5}}));
    // A count of 0 removes the record, and the records after it move up.
    decode(itemChanged(2, 0));
    EXPECT_EQ(owned(), (std::vector<std::pair<std::int32_t, std::int32_t>>{{1, 1}, {5, 5}}));
    decode(itemChanged(5, 9));
    // Item 8 is not owned, so it is appended; it takes goodsIndex 1 because the catalogue holds 8
    // in slot 1.
    decode(itemChanged(8, 4));
    decode(itemChanged(6, 0));  // not owned, count 0: nothing
    EXPECT_EQ(owned(),
              (std::vector<std::pair<std::int32_t, std::int32_t>>{{1, 1}, {5, 9}, {8, 4}}));
    EXPECT_EQ(m().MyItems[3].goodsIndex, 1);
    // Item 11 is not in the catalogue, so its new record has goodsIndex 0.
    decode(itemChanged(11, 1));
    EXPECT_EQ(m().MyItems[4].goodsIndex, 0);
}

TEST_F(ItemTest, CigarettesGoingDownReapplyTheStake) {
    // Each case gives item 3's count before and after the change, the stake box text, the saved
    // chip LoadUserChip returns, whether an ApplyStake false call is expected, and the stake flag
    // expected afterwards. In the three cases where the count falls, g_bStakeApplied ends up true.
    struct Case {
        std::int32_t before, after;
        const char* box;
        std::int16_t saved;
        bool applied;
        bool stakeFlag;
    };
    // The box is read as the stake box's other readers read it: "1e3" is 1, not 1000.
    const Case cases[] = {
        {5, 3, "4", 0, true, true},  {5, 3, "2", 0, false, true},  {3, 5, "2", 2, false, false},
        {3, 5, "4", 2, true, false}, {5, 5, "9", 0, false, false}, {5, 3, "1e3", 0, false, true},
    };
    for (const auto& tc : cases) {
        // Every case starts over: item 3 at its old count, the stake flag cleared and no economy
        // calls recorded.
        m().MyItems.assign(1, matches::ItemRec{});
        m().MyItems.push_back({3, tc.before, 0});
        c().economy.g_bStakeApplied = false;
        f().Txt_chip.Text = tc.box;
        fakeSavedChip() = tc.saved;
        fakeOwned(3) = tc.before;
        economyCalls().clear();
        // The economy counts the owned items after the change.
        m().hooks.GetMyItemNum = [](app::Client& cl, std::int32_t id) {
            // The hook reads MyItems itself, so it sees the count the decoder has just stored
            // rather than fakeOwned.
            for (std::size_t i = 1; i < cl.matches.MyItems.size(); ++i)
                if (cl.matches.MyItems[i].id == id)
                    return cl.matches.MyItems[i].count;
            return 0;
        };
        decode(itemChanged(3, static_cast<std::uint32_t>(tc.after)));
        const auto& calls = economyCalls();
        // The call may come anywhere in the recorded order, so the whole list is searched.
        const bool applied =
            std::find(calls.begin(), calls.end(), "ApplyStake false") != calls.end();
        EXPECT_EQ(applied, tc.applied) << tc.before << "->" << tc.after << " box " << tc.box;
        EXPECT_EQ(c().economy.g_bStakeApplied, tc.stakeFlag);
        EXPECT_EQ(std::string(f().Lb_mysmoke.Caption), std::to_string(tc.after));
    }
}

TEST_F(ItemTest, GoodsFourRisingHidesTheWindows) {
    // As in the stake test, the owned count is read back from MyItems after the decoder writes it.
    m().hooks.GetMyItemNum = [](app::Client& cl, std::int32_t id) {
        for (std::size_t i = 1; i < cl.matches.MyItems.size(); ++i)
            if (cl.matches.MyItems[i].id == id)
                return cl.matches.MyItems[i].count;
        return 0;
    };
    c().Hero().Visible = true;
    c().Score().Visible = true;
    // A count of 0 for goods 4 does not hide anything.
    decode(itemChanged(4, 0));
    EXPECT_TRUE(c().Hero().Visible);
    decode(itemChanged(4, 2));
    EXPECT_FALSE(c().Hero().Visible);
    EXPECT_FALSE(c().Score().Visible);
    EXPECT_FALSE(c().frmBiaoqing.loaded());
}

// Lays out a coin frame: a sign byte at 16, a 64-bit little-endian amount at bytes 17-24, and text
// from byte 25 up to `end`. The seat tests pass 42, so a user id fills at most bytes 25-41.
FrameBuilder coins(std::uint8_t cmd, std::uint8_t sign, std::uint64_t amount, const std::string& t,
                   std::size_t end = 272) {
    auto b = frameOf(cmd);
    b.byte(16, sign);
    for (int i = 0; i < 8; ++i) b.byte(17 + i, static_cast<std::uint8_t>(amount >> (8 * i)));
    text(b, 25, t, end);
    return b;
}

TEST_F(ItemTest, OwnCoins) {
    struct Case {
        std::uint8_t sign;
        std::uint64_t amount;
        double before;
        const char* cash;
        const char* message;
    };
    const Case cases[] = {
        {1, 500, 300, "0金币", "扣除500金币"},
        {0, 500, 300, "800金币", "扣除500金币"},
        {0, 1ull << 40, 0, "1099511627776金币", "扣除1099511627776金币"},
    };
    for (const auto& tc : cases) {
        c().foundations.Detail[0].coin = tc.before;
        decode(coins(91, tc.sign, tc.amount, "扣除%d金币"));
        EXPECT_EQ(std::string(f().Cash[0].Caption), tc.cash);
        EXPECT_EQ(lastMessage(), tc.message);
    }
    // Both %D and %d in the template take the amount.
    decode(coins(91, 0, 7, "%D和%d"));
    EXPECT_EQ(lastMessage(), "7和7");
}

TEST_F(ItemTest, SeatCoinsFindTheSeatByUserId) {
    for (int i = 0; i < 4; ++i) {
        f().Cash.load(i);
        c().foundations.Detail[static_cast<std::size_t>(i)].uid = "u" + std::to_string(i);
        c().foundations.Detail[static_cast<std::size_t>(i)].coin = 100;
    }
    // Sign 0 adds 50 to seat 2's 100, giving 150.
    decode(coins(92, 0, 50, "u2", 42));
    EXPECT_EQ(c().foundations.Detail[2].coin, 150);
    EXPECT_EQ(std::string(f().Cash[2].Caption), "150金币");
    decode(coins(92, 1, 500, "u0", 42));  // the own seat is not searched
    EXPECT_EQ(c().foundations.Detail[0].coin, 100);
    // Sign 1 takes 500 from 100 and stops at 0.
    decode(coins(92, 1, 500, "u3", 42));
    EXPECT_EQ(c().foundations.Detail[3].coin, 0);
    // Command 92 writes nothing to the message history.
    EXPECT_TRUE(history().empty());
}

TEST_F(ItemTest, MarqueeGoesToTheScrollingLine) {
    auto b = frameOf(93);
    text(b, 16, "<b>公告</b>");
    decode(b);
    media::MoveWord& line = f().moveWord1;
    // The text waits in the scrolling line's queue until a timer pass makes it current, with its
    // tags kept as sent.
    EXPECT_EQ(line.waiting(), 1);
    line.Timer1_Timer();
    EXPECT_EQ(line.current().text, "<b>公告</b>");
}

TEST_F(ItemTest, PrizeListGoesToTheEconomy) {
    auto b = frameOf(94);
    b.byte(20, 42);
    // This test goes through the general dispatcher, not the match decoder, to show that command
    // 94 reaches the hook the fixture installed. The hook records byte 20.
    protocol::MsgDecode(c(), b.frame());
    EXPECT_EQ(economyCalls(), std::vector<std::string>{"MsgDecode_94 42"});
}

// Command 95 carries colour bytes at 9-11 and a little-endian type at 16. Its text starts at byte
// 19 for types 7 and 8 and at byte 18 for every other type.
FrameBuilder prizeInfo(std::uint16_t type, const std::string& t, std::uint8_t r = 0,
                       std::uint8_t g = 0, std::uint8_t bl = 0) {
    auto b = frameOf(95);
    b.byte(9, r).byte(10, g).byte(11, bl);
    le16(b, 16, type);
    text(b, type == 7 || type == 8 ? 19 : 18, t);
    return b;
}

// The pool's amount goes to the economy, which rolls or shows it (the economy's prize tests).
TEST_F(ItemTest, PrizePoolAmount) {
    decode(prizeInfo(1, "1500"));
    // A repeated amount is passed on again, not skipped.
    decode(prizeInfo(1, "2000"));
    decode(prizeInfo(1, "2000"));
    // Exponent notation is read as a number: 1.5e3 gives 1500.
    decode(prizeInfo(1, "1.5e3"));
    decode(prizeInfo(1, "1e-400"));  // too small for a double: a number, 0
    EXPECT_EQ(economyCalls(), (std::vector<std::string>{"SetPrizePool 1500", "SetPrizePool 2000",
                                                        "SetPrizePool 2000", "SetPrizePool 1500",
                                                        "SetPrizePool 0"}));
}

TEST_F(ItemTest, PrizeTextsThatAreNotNumbersAreIgnoredWhole) {
    auto& e = c().economy;
    // These values differ from their defaults so that any write by a rejected frame would show.
    e.g_PrizePool = 1500;
    e.g_bPoolAni = true;
    e.g_PoolAniState = 3;
    e.g_MyPrize = 7;
    e.g_JadeAmount = "keep";
    const std::pair<std::uint16_t, const char*> frames[] = {
        {1, "12abc"},
        {1, ""},
        {1, "   "},
        {1, "0x10"},
        {1, "inf"},
        {7, "a;x;b;20"},
        {7, "a;5000;b;"},
        {7, "a;5000;b;2o"},
        {7, "a;;b;20"},
        // Too large for a double: no amount holds it.
        {1, "1e400"},
        {7, "a;1e400;b;20"},
        {7, "a;5000;b;-1e400"},
    };
    for (const auto& [type, text] : frames) {
        SCOPED_TRACE(text);
        // A rejected frame changes no prize state, calls no economy hook and adds no message.
        decode(prizeInfo(type, text));
        EXPECT_EQ(e.g_PrizePool, 1500);
        EXPECT_TRUE(e.g_bPoolAni);
        EXPECT_EQ(e.g_PoolAniState, 3);
        EXPECT_EQ(e.g_MyPrize, 7);
        EXPECT_EQ(e.g_JadeAmount, "keep");
        EXPECT_FALSE(e.g_bJadePrize);
        EXPECT_TRUE(economyCalls().empty());
        EXPECT_TRUE(history().empty());
    }
    decode(prizeInfo(1, " 2500 "));  // blanks around a number are fine
    EXPECT_EQ(economyCalls(), std::vector<std::string>{"SetPrizePool 2500"});
}

TEST_F(ItemTest, PrizeInfoMessages) {
    // The expected text shows that the span from the first XX through the second XX becomes
    // "Ravolt".
    decode(prizeInfo(5, "欢迎来到XX游戏XX!"));
    EXPECT_EQ(lastMessage(), "欢迎来到Ravolt!");
    decode(prizeInfo(3, "<i>原样</i>"));
    EXPECT_EQ(lastMessage(), "<i>原样</i>");
    // Type 8 sets both the wealth caption and g_WealthOdds to the text as sent.
    decode(prizeInfo(8, "3倍"));
    EXPECT_EQ(std::string(f().lbwealth.Caption), "3倍");
    EXPECT_EQ(c().economy.g_WealthOdds, "3倍");
}

TEST_F(ItemTest, PrizeInfoBroadcast) {
    struct Case {
        const char* text;
        std::uint8_t r, g, b;
        const char* shown;
        ui::Color colour;
    };
    const Case cases[] = {
        {"XX12XX恭喜中奖", 255, 0, 0, "恭喜中奖", ui::rgb(255, 0, 0)},
        {"只有XX一个", 0, 0, 0, "只有XX一个", media::MoveWord::kDefaultColor},
        {"没有标记", 0, 0, 1, "没有标记", ui::rgb(0, 0, 1)},
    };
    for (const auto& tc : cases) {
        // Each case uses a new client, so no queued line or colour is left over from the case
        // before it.
        TestClient fresh;
        matches::MatchMsgDecode(fresh.client, prizeInfo(6, tc.text, tc.r, tc.g, tc.b).frame());
        media::MoveWord& line = fresh.client.MainForm().moveWord1;
        line.Timer1_Timer();
        EXPECT_EQ(line.current().text, tc.shown);
        EXPECT_EQ(line.current().foreColor, tc.colour) << tc.text;
        EXPECT_EQ(fresh.client.Talk().Text1.items().back(), tc.shown);
    }
}

// The own prize (part 1) and the jade won (part 3, as sent) go to the economy, which applies
// them (the economy's prize tests); a jade worth more than nothing starts its reward.
TEST_F(ItemTest, OwnPrize) {
    // Jade 20 is worth more than nothing, so the call carries the jade flag; the jade of 0 on the
    // next line does not.
    decode(prizeInfo(7, "a;999;b;20"));
    decode(prizeInfo(7, "a;5000;b;0"));
    decode(prizeInfo(7, "a;5000;b"));           // fewer than four parts: ignored
    decode(prizeInfo(0x8001, "x"));             // no such type
    // Both parts read as 0: the amount is sent as 0, and the jade text goes on as sent but without
    // the flag.
    decode(prizeInfo(7, "a;1e-400;b;1e-400"));  // too small for a double: numbers, 0
    EXPECT_EQ(economyCalls(),
              (std::vector<std::string>{"SetOwnPrize 999 20 jade", "SetOwnPrize 5000 0",
                                        "SetOwnPrize 0 1e-400"}));
    // None of these prize frames adds a message to the history.
    EXPECT_TRUE(history().empty());
}

}  // namespace
}  // namespace matchtest
