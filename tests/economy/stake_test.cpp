// The cigarette purchase and the stake per hand: their rules, command 93 and userinfo.ini.
#include <fstream>
#include <sstream>

#include "foundations/ini_file.h"
#include "stake_fixture.h"

using namespace economytest;

namespace {

// One case for MaxBuyNum: the coins that can be spent, the price of one cigarette and the count
// the purchase panel may go up to.
struct MaxRow {
    double available;
    int price;
    int expected;
};

// The rows expect the quotient to round halves to the even count (700 at 200 is 3.5, giving 4; 500
// at 200 is 2.5, giving 2). They also expect a count of at least 1 even for no, negative or too
// few coins and for price 0, and at most 1000, as 1e9 at price 1 shows.
TEST(PurchaseRules, MostCigarettesTheCoinsBuy) {
    const MaxRow rows[] = {
        {700, 200, 4},  {500, 200, 2}, {350, 100, 4}, {100, 100, 1}, {50, 100, 1}, {-300, 100, 1},
        {1e9, 1, 1000}, {250, 100, 2}, {150, 100, 2}, {5000, 0, 1},  {0, 0, 1},
    };
    for (const MaxRow& r : rows)
        EXPECT_EQ(economy::MaxBuyNum(r.available, r.price), r.expected)
            << r.available << " at " << r.price;
}

// One case for PurchaseCount: the number typed, whether a hand is being played, the cigarettes
// already ordered in it, the maximum, and the count expected.
struct CountRow {
    double typed;
    bool inHand;
    int pending, maxBuy, expected;
};

TEST(PurchaseRules, CountBetweenAndDuringHands) {
    const CountRow rows[] = {
        {0, false, 0, 10, 1},   {-5, false, 0, 10, 1}, {12.7, false, 0, 10, 10},
        {7.9, false, 0, 10, 7}, {3, true, 0, 10, 3},   {3, true, 9, 10, 1},
        {1, true, 10, 10, 0},   {0, true, 10, 10, 0},  {0, true, 0, 10, 1},
        {50, true, 4, 10, 6},
    };
    for (const CountRow& r : rows)
        EXPECT_EQ(economy::PurchaseCount(r.typed, r.inHand, r.pending, r.maxBuy), r.expected)
            << r.typed << (r.inHand ? " in a hand, pending " : " between hands, pending ")
            << r.pending;
}

// Entry 0 of each stake table is left empty; RoomMaxChip is given the last index, size - 1, as the
// count of rows.
struct ChipRow {
    int room;
    std::vector<matches::RoomChipRec> rows;
    int expected;
};

// A row whose id is the room wins, then the "other" row, and 99 when only the empty entry is
// there. A matching row with 0 gives 0. Ids are compared as numbers, so "1e1" is room 10 and " 12
// " is room 12. "&H10" is not read as 16, and "1e400" matches no room.
TEST(StakeRules, RoomMaximumFromTheStakeTable) {
    const std::vector<matches::RoomChipRec> table = {{}, {"12", 499}, {"other", 50}};
    const ChipRow rows[] = {
        {12, table, 499},
        {7, table, 50},
        {0, table, 50},
        {0, {{}}, 99},
        {5, {{}}, 99},
        {5, {{}, {"5", 0}}, 0},
        {3, {{}, {"3", 0}, {"other", 20}}, 20},
        // Ids read as the configuration file's numbers: an exponent counts, spaces in front.
        {10, {{}, {"1e1", 30}, {"other", 50}}, 30},
        {1, {{}, {"1e1", 30}, {"other", 50}}, 50},
        {12, {{}, {" 12 ", 40}}, 40},
        {16, {{}, {"&H10", 40}, {"other", 50}}, 50},
        {1, {{}, {"1e400", 40}, {"other", 50}}, 50},
    };
    for (const ChipRow& r : rows)
        EXPECT_EQ(
            economy::RoomMaxChip(r.room, r.rows, static_cast<std::int16_t>(r.rows.size() - 1)),
            r.expected)
            << "room " << r.room;
}

TEST_F(StakeTest, RoomNumberIsBitsSixteenToTwentyThreeOfTheRoomRecord) {
    // 0x0A0C0102 holds 0x0C, that is 12, in bits 16 to 23; the other bytes are ignored.
    c.foundations.Detail[0].roomPlace = 0x0A0C0102;
    EXPECT_EQ(economy::OwnRoomNumber(c), 12);
    c.foundations.Detail[0].roomPlace = 0;
    EXPECT_EQ(economy::OwnRoomNumber(c), 0);
}

TEST_F(StakeTest, CommandNinetyThreeBytes) {
    economy::Send93(c, 2, 3, 258);
    economy::Send93(c, 3, 3, 7);
    const auto sent = queued();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0], Order(2, 258));
    EXPECT_EQ(sent[1], Order(3, 7));
    // 258 is 0x0102, written low byte first from byte 21: 2 then 1.
    EXPECT_EQ(sent[0][21], 2);
    EXPECT_EQ(sent[0][22], 1);
}

TEST_F(StakeTest, PurchaseButtonOpensWithOneAndTheTotals) {
    // 1200 coins less the room base of 200 leave 1000 to spend; one cigarette at 200 makes the
    // total.
    coins(1200, 200);
    f().Img_buy_bt.Click();
    EXPECT_TRUE(f().Pic_buy.Visible);
    EXPECT_EQ(countBox(), "1");
    EXPECT_EQ(f().Lb_buy_all.Caption.get(), "合计：200");
    EXPECT_EQ(f().Lb_buy_my.Caption.get(), "可用金额：1000金");
    f().Img_buy_bt.Click();
    EXPECT_FALSE(f().Pic_buy.Visible);
}

TEST_F(StakeTest, PriceZeroPurchaseButtonDoesNothing) {
    // Price 0 takes the cigarette out of the catalogue, so the panel stays closed.
    setPrice(0);
    coins(1200, 200);
    f().Img_buy_bt.Click();
    EXPECT_FALSE(f().Pic_buy.Visible);
}

TEST_F(StakeTest, CountBoxSteps) {
    coins(450, 100);  // 350 available at 200: at most 2
    setPrice(100);    // 3.5 rounds to 4
    f().Img_buy_bt.Click();
    // At price 100 the 350 coins buy at most 4, so one press of add already reaches the maximum.
    f().Img_buy_add_bt.Click();
    EXPECT_EQ(countBox(), "4");
    coins(100000, 0);
    typeCount("1");
    // With coins to spare, add goes from 1 to 100 and then in steps of 100.
    f().Img_buy_add_bt.Click();
    EXPECT_EQ(countBox(), "100");
    f().Img_buy_add_bt.Click();
    EXPECT_EQ(countBox(), "200");
    typeCount("250");
    f().Img_buy_reduce_bt.Click();
    EXPECT_EQ(countBox(), "150");
    typeCount("100");
    // Reduce takes 100 off but not below 1, and leaves a count under 100 as it is.
    f().Img_buy_reduce_bt.Click();
    EXPECT_EQ(countBox(), "1");
    typeCount("99");
    f().Img_buy_reduce_bt.Click();
    EXPECT_EQ(countBox(), "99");
    // Typed text is read as its leading number and held to at least 1.
    typeCount("");
    EXPECT_EQ(countBox(), "1");
    typeCount("12ab");
    EXPECT_EQ(countBox(), "12");
    typeCount("-4");
    EXPECT_EQ(countBox(), "1");
    EXPECT_EQ(f().Lb_buy_all.Caption.get(), "合计：100");
}

TEST_F(StakeTest, KeyFilterLetsDigitsAndBackspaceThrough) {
    // KeyPress lets a key through by leaving it unchanged; 8 is backspace. Any key it refuses is
    // set to 0.
    for (int key : {int{'0'}, int{'9'}, 8}) {
        int k = key;
        f().Txt_buy_num.KeyPress(k);
        EXPECT_EQ(k, key);
    }
    for (int key : {int{'a'}, int{'-'}, int{' '}}) {
        int k = key;
        f().Txt_buy_num.KeyPress(k);
        EXPECT_EQ(k, 0);
    }
}

TEST_F(StakeTest, BuyBetweenHandsSendsAtOnce) {
    coins(1200, 200);
    f().Img_buy_bt.Click();
    typeCount("3");
    // Between hands the order goes out at once as kind 2. The available amount drops by 3 × 200,
    // to 400, and the panel stays open.
    f().Img_buy_buy_bt.Click();
    const auto sent = queued();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], Order(2, 3));
    EXPECT_EQ(f().Lb_buy_my.Caption.get(), "可用金额：400金");
    EXPECT_TRUE(f().Pic_buy.Visible);
}

TEST_F(StakeTest, TooFewCoinsSaysSoAndSendsNothing) {
    coins(150, 200);
    f().Img_buy_bt.Click();
    EXPECT_EQ(f().Lb_buy_my.Caption.get(), "可用金额：150金");
    // 150 coins cannot pay 200, so only the message line changes.
    f().Img_buy_buy_bt.Click();
    EXPECT_TRUE(queued().empty());
    ASSERT_GT(f().Sysmsg[0].ListCount(), 0);
    EXPECT_EQ(f().Sysmsg[0].List(f().Sysmsg[0].ListCount() - 1), "您的可用金额不足！");
}

TEST_F(StakeTest, OrdersDuringAHandAddUpToTheMaximum) {
    coins(2000, 0);  // at most 10 at 200
    c.table.g_bInHand = true;
    f().Img_buy_bt.Click();
    typeCount("3");
    // Each press adds the box's count to the pending order, then the box shows what is left under
    // the maximum of 10. After 9 only 1 remains, and after 10 the box shows 0.
    const struct {
        std::string box;
        int pending;
    } presses[] = {{"3", 3}, {"3", 6}, {"3", 9}, {"1", 10}, {"0", 10}};
    for (const auto& p : presses) {
        f().Img_buy_buy_bt.Click();
        EXPECT_EQ(countBox(), p.box);
        EXPECT_EQ(c.economy.g_buy_smoke_num, p.pending);
    }
    // During a hand the order is only kept, to be sent later, so nothing is queued.
    EXPECT_TRUE(c.economy.g_bSmokeOrder);
    EXPECT_TRUE(queued().empty());
    auto& list = f().Sysmsg[1];  // the newer of the two lines
    ASSERT_GT(list.ListCount(), 0);
    EXPECT_EQ(list.List(list.ListCount() - 1), "您提交购买10根香烟的订单，游戏结束时交易生效！");
}

TEST_F(StakeTest, StakeButtonsAndTheBoxRule) {
    cigarettes(5);
    typeStake("3");
    f().Img_add_bt.Click();
    EXPECT_EQ(stakeBox(), "4");
    EXPECT_FALSE(f().Pic_buy.Visible);
    // Reaching the 5 owned cigarettes opens the purchase panel with a count of 1.
    f().Img_add_bt.Click();
    EXPECT_EQ(stakeBox(), "5");
    EXPECT_TRUE(f().Pic_buy.Visible) << "reaching the owned count opens the purchase panel";
    EXPECT_EQ(countBox(), "1");
    f().Pic_buy.Visible = false;
    f().Img_reduce_bt.Click();
    EXPECT_EQ(stakeBox(), "4");
    typeStake("1");
    // Reduce does not go below 1. An empty box stays empty until add makes it 1, and typed text is
    // read as its leading number, at least 1.
    f().Img_reduce_bt.Click();
    EXPECT_EQ(stakeBox(), "1");
    typeStake("");
    EXPECT_EQ(stakeBox(), "");
    f().Img_add_bt.Click();
    EXPECT_EQ(stakeBox(), "1");
    typeStake("2x");
    EXPECT_EQ(stakeBox(), "2");
    typeStake("-3");
    EXPECT_EQ(stakeBox(), "1");
}

TEST_F(StakeTest, StakeBoxKeepsToTheRoomMaximum) {
    cigarettes(1000);
    c.matches.RoomChip = {{}, {"other", 50}};
    c.matches.RoomChipNum = 1;
    // The "other" row's 50 caps both the typed stake and the add button.
    typeStake("80");
    EXPECT_EQ(stakeBox(), "50");
    f().Img_add_bt.Click();
    EXPECT_EQ(stakeBox(), "50");
    // With a maximum of -4 the box still holds a stake of 1.
    c.economy.g_RoomMaxChip = -4;  // a table that names no positive maximum still settles
    c.matches.RoomChip = {{}, {"other", -4}};
    typeStake("9");
    EXPECT_EQ(stakeBox(), "1");
}

TEST_F(StakeTest, NoCigarettesOpensThePurchasePanelAndSendsNothing) {
    cigarettes(0);
    // With none owned the stake shows 0 and the purchase panel opens instead of a send.
    economy::ApplyStake(c, true);
    EXPECT_EQ(stakeBox(), "0");
    EXPECT_TRUE(f().Pic_buy.Visible);
    EXPECT_TRUE(queued().empty());
}

TEST_F(StakeTest, ApplyStakeFromTheSavedDefault) {
    {
        foundations::classIniFile ini;
        ini.INIFileName(userInfo());
        // The fixture names seat 0's player li, so this row is the one LoadUserChip reads.
        ini.WriteIniKey("user", "num", "1");
        ini.WriteIniKey("user", "username1", "li");
        ini.WriteIniKey("user", "chip1", "20");
    }
    cigarettes(10);
    // The saved 20 exceeds the 10 owned, so the stake becomes 1 and is sent as kind 3. With 30
    // owned, 20 is used.
    economy::ApplyStake(c, true);
    EXPECT_EQ(stakeBox(), "1") << "a default above the owned count falls back to 1";
    EXPECT_EQ(queued(), (std::vector<foundations::Frame>{Order(3, 1)}));
    cigarettes(30);
    economy::ApplyStake(c, false);
    EXPECT_EQ(stakeBox(), "20");
    EXPECT_EQ(queued(), (std::vector<foundations::Frame>{Order(3, 20)}));
    // The boolean forces a send even when the stake has not changed since the last one.
    economy::ApplyStake(c, false);
    EXPECT_TRUE(queued().empty()) << "an unchanged stake is not sent again unless forced";
    economy::ApplyStake(c, true);
    EXPECT_EQ(queued(), (std::vector<foundations::Frame>{Order(3, 20)}));
}

TEST_F(StakeTest, ConfirmSendsSavesAndDisablesOnce) {
    cigarettes(10);
    // A stake of 0 is not sent, and the button stays usable.
    typeStake("0");
    f().Img_chip_bt.Click();
    EXPECT_TRUE(queued().empty());
    typeStake("6");
    // A valid stake is sent, saved for li and the button disabled; 776 is the picture for that
    // state.
    f().Img_chip_bt.Click();
    EXPECT_EQ(queued(), (std::vector<foundations::Frame>{Order(3, 6)}));
    EXPECT_FALSE(f().Img_chip_bt.Enabled);
    EXPECT_EQ(f().Img_chip_bt.Tag.get(), "2");
    EXPECT_EQ(f().Img_chip_bt.pictureNumber(), 776);
    EXPECT_EQ(economy::LoadUserChip(c), 6);
    economy::Img_chip_bt_MouseMove(c);
    EXPECT_EQ(f().Img_chip_bt.pictureNumber(), 776) << "no hover picture while disabled";
}

TEST_F(StakeTest, UserInfoRowsOnRealFiles) {
    // Without userinfo.ini, and without a row for the player's name, the stake read is 1.
    EXPECT_EQ(economy::LoadUserChip(c), 1) << "no file";
    {
        std::ofstream out(userInfo());
        out << "[sound]\r\nmusic=0\r\n[user]\r\nnum=2\r\nusername1=wang\r\nchip1=4\r\n"
               "username2=zhao\r\nchip2=0\r\n";
    }
    EXPECT_EQ(economy::LoadUserChip(c), 1) << "no row for li";
    // A new name gets a row after the last, which raises num to 3. Saving again rewrites that row
    // in place, and other sections are kept.
    economy::SaveUserChip(c, 9);
    foundations::classIniFile ini;
    ini.INIFileName(userInfo());
    EXPECT_EQ(ini.GetIniKey("user", "num"), "3");
    EXPECT_EQ(ini.GetIniKey("user", "username3"), "li");
    EXPECT_EQ(ini.GetIniKey("user", "chip3"), "9");
    EXPECT_EQ(ini.GetIniKey("sound", "music"), "0") << "the sound section stays";
    EXPECT_EQ(economy::LoadUserChip(c), 9);
    economy::SaveUserChip(c, 12);
    EXPECT_EQ(ini.GetIniKey("user", "num"), "3");
    EXPECT_EQ(ini.GetIniKey("user", "chip3"), "12");
    c.cards.custom[0].name = "wang";
    EXPECT_EQ(economy::LoadUserChip(c), 4);
    c.cards.custom[0].name = "zhao";
    EXPECT_EQ(economy::LoadUserChip(c), 1) << "a stored 0 reads as 1";
    ini.WriteIniKey("user", "chip2", "99999");
    // 99999 is capped at 32767.
    EXPECT_EQ(economy::LoadUserChip(c), 32767);
    // The values are read as the file writes numbers: the leading number, an exponent counts;
    // one beyond a double's range is capped as any beyond the stake's.
    const std::pair<const char*, int> chips[] = {
        {"1e3", 1000},    {" 7 ", 7},    {"7abc", 7},   {"2.5", 2}, {"&H10", 1},
        {"1e400", 32767}, {"-1e400", 1}, {"1e-400", 1}, {"abc", 1}, {"", 1},
    };
    // Each text is read as the leading number, cut to a whole number and held to 1..32767, so
    // "2.5" gives 2 and "abc" gives 1.
    for (auto [text, chip] : chips) {
        ini.WriteIniKey("user", "chip2", text);
        EXPECT_EQ(economy::LoadUserChip(c), chip) << text;
    }
    ini.WriteIniKey("user", "chip2", "5");
    // num is read as a number too: "0.2e1" is 2, and "1e400" still finds row 2.
    ini.WriteIniKey("user", "num", "0.2e1");
    EXPECT_EQ(economy::LoadUserChip(c), 5) << "a count with an exponent";
    ini.WriteIniKey("user", "num", "1e400");
    EXPECT_EQ(economy::LoadUserChip(c), 5) << "a count beyond a double's range";
    ini.WriteIniKey("user", "num", "3");
    c.cards.custom[0].name = "bad\nname";
    // A name holding a control character is not saved, so num stays 3.
    economy::SaveUserChip(c, 5);
    EXPECT_EQ(ini.GetIniKey("user", "num"), "3") << "no row for a name with a control character";
}

}  // namespace
