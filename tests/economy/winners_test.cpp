// The winners list: the request, the reply's records, the merge and the big prizes.
#include "economy/winners.h"

#include "platform/gbk.h"
#include "stake_fixture.h"

using namespace economytest;

namespace {

// Describes one winner record for Reply to encode. Aggregate initialisation takes the id first, so
// {5} is a record with id 5 and every default. Level 255 is the level the big-prize test says
// never counts.
struct Rec {
    std::uint32_t id;
    std::uint8_t level = 255;
    std::string name = "w";
    std::vector<std::pair<std::uint16_t, std::uint32_t>> goods = {};
    std::uint32_t time = 0;
    std::uint32_t coins = 0;
    std::uint16_t cigarettes = 0;
};

// Writes v low byte first: 0x11223344 written at 10 puts 0x44 at 10 and 0x11 at 13. There is no
// bounds check, so the caller keeps at + 3 inside the frame.
void put32(foundations::Frame& f, std::size_t at, std::uint32_t v) {
    for (std::size_t i = 0; i < 4; ++i) f[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// A command 94 reply of kind 4 with the records back to back; `n` overrides the count.
foundations::Frame Reply(const std::vector<Rec>& recs, bool stale = false, int n = -1) {
    foundations::Frame f{};
    f[3] = 94;
    f[16] = 4;
    // A stale reply carries 255 here. The first test shows that after such a reply the next
    // opening of the list sends a fresh request.
    f[17] = stale ? 255 : 0;
    f[18] = static_cast<std::uint8_t>(n < 0 ? static_cast<int>(recs.size()) : n);
    std::size_t at = 19;
    for (const Rec& r : recs) {
        // A record is 56 fixed bytes: id 4, award text 16, time 4, name 24, cigarettes 2, coins 4,
        // goods count 1 and level 1, plus 6 per goods entry. Building stops at the first record
        // that would not fit, so the count byte can claim more records than were written. Records
        // without goods start at 19, 75, 131 and 187; a fifth would start at 243 and end at 299,
        // past the frame, so at most four fit.
        if (at + 56 + 6 * r.goods.size() > f.size())
            break;
        put32(f, at, r.id);
        // The award text fills the 16 bytes from at + 4. The frame starts zeroed, so whatever the
        // text leaves unused stays zero.
        const std::string award = platform::toGbk("奖");
        std::copy(award.begin(), award.end(), f.begin() + static_cast<long>(at + 4));
        put32(f, at + 20, r.time);
        const std::string name = platform::toGbk(r.name);
        // The name is cut to 24 GBK bytes, and a shorter name leaves zero bytes after it.
        std::copy_n(name.begin(), std::min<std::size_t>(name.size(), 24),
                    f.begin() + static_cast<long>(at + 24));
        // Cigarettes take two bytes, low byte first, and coins take the four bytes from at + 50.
        f[at + 48] = static_cast<std::uint8_t>(r.cigarettes);
        f[at + 49] = static_cast<std::uint8_t>(r.cigarettes >> 8);
        put32(f, at + 50, r.coins);
        // Each goods entry is a 2-byte id then a 4-byte count, both low byte first.
        f[at + 54] = static_cast<std::uint8_t>(r.goods.size());
        std::size_t g = at + 55;
        for (auto [id, count] : r.goods) {
            f[g] = static_cast<std::uint8_t>(id);
            f[g + 1] = static_cast<std::uint8_t>(id >> 8);
            put32(f, g + 2, count);
            g += 6;
        }
        // The level byte follows the last goods entry. With two goods it sits at at + 67, and the
        // next record starts at at + 68.
        f[g] = r.level;
        at = g + 1;
    }
    return f;
}

// Fixture helpers read the winner slots 1 to 9 and the big-prize slots 1 to 3 as id lists. Slot 0
// is never read. merge builds a minimal record and hands it to InsertPrizeInfo.
class WinnersTest : public StakeTest {
  protected:
    std::vector<std::int64_t> winners() {
        std::vector<std::int64_t> ids;
        for (int i = 1; i <= 9; ++i)
            ids.push_back(c.economy.PrizeWinners[static_cast<std::size_t>(i)].Id);
        return ids;
    }
    std::vector<std::int64_t> big() {
        std::vector<std::int64_t> ids;
        for (int i = 1; i <= 3; ++i)
            ids.push_back(c.economy.BigPrizes[static_cast<std::size_t>(i)].Id);
        return ids;
    }
    void merge(std::uint32_t id, std::uint8_t level = 255) {
        economy::PrizeWinnerRec w;
        w.Id = id;
        w.PrizeLevel = level;
        w.NickName = "w";
        economy::InsertPrizeInfo(c, w);
    }
};

// A first click opens the panel and sends a command 94 request with bytes 16 to 19 all zero. The
// second click closes it, and the third reopens it without sending. After a stale reply holding id
// 8, closing and reopening sends a request from id 8 and clears the stale flag.
TEST_F(WinnersTest, FirstOpeningAsksForTheWholeListLaterOnesOnlyWhenNeeded) {
    f().bt_prizesort.Click();
    EXPECT_TRUE(f().Pic_prizesort.Visible);
    auto sent = queued();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0][3], 94);
    // The OR of the four bytes is zero only when each of them is zero.
    EXPECT_EQ(sent[0][16] | sent[0][17] | sent[0][18] | sent[0][19], 0);
    economy::MsgDecode_94(c, Reply({{5}, {7}}));
    f().bt_prizesort.Click();
    EXPECT_FALSE(f().Pic_prizesort.Visible);
    f().bt_prizesort.Click();
    EXPECT_TRUE(queued().empty()) << "the list is complete and slot 1 is held";
    economy::MsgDecode_94(c, Reply({{8}}, true));
    f().bt_prizesort.Click();
    f().bt_prizesort.Click();
    sent = queued();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0][16], 8) << "asks from the newest id held";
    EXPECT_FALSE(c.economy.g_bPrizeListStale);
}

// A higher id ranks as newer: 5, 7 and 6 end up as 7, 6, 5. The second 7 adds nothing, and unused
// slots read 0.
TEST_F(WinnersTest, MergeOrdersNewestFirstAndDropsDuplicates) {
    merge(5);
    merge(7);
    merge(6);
    merge(7);
    EXPECT_EQ(winners(), (std::vector<std::int64_t>{7, 6, 5, 0, 0, 0, 0, 0, 0}));
}

// Ids 12 to 20 fill all nine slots, so 21 pushes out 12, the lowest. Because 12 has level 1 it
// becomes the first big prize and the count becomes 1. Labels run six per row from index 1. So 6 *
// 7 + 1 + 1 is the second label of the eighth row, which holds 14, the eighth newest winner.
TEST_F(WinnersTest, TheRecordPushedOutBecomesABigPrize) {
    for (std::uint32_t id = 12; id <= 20; ++id) merge(id, id == 12 ? 1 : 255);
    merge(21);
    EXPECT_EQ(winners(), (std::vector<std::int64_t>{21, 20, 19, 18, 17, 16, 15, 14, 13}));
    EXPECT_EQ(big(), (std::vector<std::int64_t>{12, 0, 0}));
    EXPECT_EQ(c.economy.g_BigPrizeCount, 1);
    f().Pic_prizesort.Visible = true;
    economy::DrawPrizeSort(c);
    EXPECT_EQ(f().lb_prizesort[6 * 8 + 0 + 1].Visible, true);
    EXPECT_EQ(f().lb_prizesort[6 * 7 + 1 + 1].Caption.get(), "w") << "row 8 shows winner 14";
}

// Ids 25 and 35 are below every held winner, so each leaves the list as soon as it is merged. The
// expectations show level 1 keeping the first big slot and level 2 the second. A newer id of the
// same level replaces the older one, so 35 takes 30's place instead of shifting it along.
TEST_F(WinnersTest, BigPrizeSlotsByLevelAndId) {
    auto& b = c.economy.BigPrizes;
    b[1].Id = 30;
    b[1].PrizeLevel = 1;
    c.economy.g_BigPrizeCount = 1;
    for (std::uint32_t id = 40; id <= 48; ++id) merge(id);
    merge(25, 2);  // older than every winner: displaced at once
    EXPECT_EQ(big(), (std::vector<std::int64_t>{30, 25, 0}));
    merge(35, 1);
    EXPECT_EQ(big(), (std::vector<std::int64_t>{35, 25, 0}));
    merge(36, 255);
    EXPECT_EQ(big(), (std::vector<std::int64_t>{35, 25, 0})) << "level 255 is never a big prize";
}

// GoodsIds and GoodsCounts are read from index 1. The count 70000 needs more than 16 bits, so it
// shows all four count bytes are read.
TEST_F(WinnersTest, GoodsCountsComeFromEachEntrysOwnBytes) {
    const auto reply = economy::ReadPrizeList(Reply({{9, 255, "w", {{3, 5}, {4, 70000}}}}));
    ASSERT_TRUE(reply);
    ASSERT_EQ(reply->records.size(), 1u);
    const auto& w = reply->records[0];
    EXPECT_EQ(w.GoodsCount, 2);
    EXPECT_EQ(w.GoodsIds[2], 4);
    EXPECT_EQ(w.GoodsCounts[1], 5);
    EXPECT_EQ(w.GoodsCounts[2], 70000);
}

// Every value here has its top bit set for its width (40000 is above 32767). Each must come back
// positive in the wider field, so no field may be read as signed.
TEST_F(WinnersTest, UnsignedFieldsReadIntoWiderOnes) {
    Rec r{0xF0000001u};
    r.time = 0xFFFFFFFFu;
    r.coins = 0x80000000u;
    r.cigarettes = 40000;
    const auto reply = economy::ReadPrizeList(Reply({r}));
    ASSERT_TRUE(reply);
    const auto& w = reply->records.at(0);
    EXPECT_EQ(w.Id, 0xF0000001LL);
    EXPECT_EQ(w.WinTime, 0xFFFFFFFFLL);
    EXPECT_EQ(w.Coins, 0x80000000LL);
    EXPECT_EQ(w.Cigarettes, 40000);
}

TEST_F(WinnersTest, RecordsOnlyWhileWhollyInsideTheFrame) {
    auto frame = Reply({{1}, {2}, {3}, {4}});
    frame[18] = 9;  // claims more records than the frame holds
    auto reply = economy::ReadPrizeList(frame);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->records.size(), 4u);
    auto goods = Reply({{1}, {2}, {3}});
    // The third record starts at 19 + 112 = 131. Forty goods would need 240 more bytes, so only
    // the first two records are read.
    goods[19 + 2 * 56 + 54] = 40;  // the third record's goods would run past byte 271
    reply = economy::ReadPrizeList(goods);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->records.size(), 2u);
    auto other = Reply({{1}});
    // Kind 3 instead of 4: the reader gives nothing, and decoding leaves the first winner slot at
    // 0.
    other[16] = 3;
    EXPECT_FALSE(economy::ReadPrizeList(other)) << "another kind is ignored";
    economy::MsgDecode_94(c, other);
    EXPECT_EQ(winners()[0], 0);
}

TEST_F(WinnersTest, NickNamesAndTimes) {
    // A 23-byte name is cut to 22 bytes plus "...", while a 22-byte name stays whole.
    const std::string n23(23, 'a');
    const auto reply =
        economy::ReadPrizeList(Reply({{1, 255, n23}, {2, 255, std::string(22, 'b')}}));
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->records[0].NickName, std::string(22, 'a') + "...");
    EXPECT_EQ(reply->records[1].NickName, std::string(22, 'b'));
    // Times are seconds shown eight hours ahead of UTC. 1765700000 is 29600 seconds, 08:13, past a
    // UTC midnight, and it is shown as 16:13.
    EXPECT_EQ(economy::WinTimeText(0), "01-01 08:00");
    EXPECT_EQ(economy::WinTimeText(1765700000), "12-14 16:13");
}

}  // namespace
