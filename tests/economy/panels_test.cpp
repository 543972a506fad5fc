// The stake, purchase and prize panels at both scales, the stake rules with the cigarette price,
// the rules popup's hover area and the stake bar's hover pictures.
#include "economy/stakes.h"
#include "economy_fixture.h"
#include "foundations/pictures.h"
#include "support/pictures.h"

namespace economytest {
namespace {

struct Scale {
    const char* name;
    double sx, sy;
};
void PrintTo(const Scale& s, std::ostream* os) {
    *os << s.name;
}

class Panels : public EconomyTest, public ::testing::WithParamInterface<Scale> {
  protected:
    Panels() {
        for (int id : {752, 753, 766, 767, 770, 771, 772, 773, 774, 775, 776, 778, 808, 811})
            tc.resources.add("GIF", id, fakes::gifHeader(20, 20));
        tc.resources.add("GIF", 754, fakes::gifHeader(97, 33));
        c.foundations.g_ScaleX = static_cast<float>(GetParam().sx);
        c.foundations.g_ScaleY = static_cast<float>(GetParam().sy);
        economy::InitChipUI(c);
    }
    table::MainForm& f() { return c.MainForm(); }
    double sx() const { return c.foundations.g_ScaleX; }
    double sy() const { return c.foundations.g_ScaleY; }
    static void expectRect(const ui::Control& ctl, double l, double t, double w, double h) {
        SCOPED_TRACE(ctl.Name);
        EXPECT_DOUBLE_EQ(ctl.Left, l);
        EXPECT_DOUBLE_EQ(ctl.Top, t);
        EXPECT_DOUBLE_EQ(ctl.Width, w);
        EXPECT_DOUBLE_EQ(ctl.Height, h);
    }
};

TEST_P(Panels, InitChipUIPlacesEveryPanelByTheScale) {
    const double x = sx(), y = sy();
    // The purchase panel and the stake bar with their children: designed places (twips inside
    // the panels) times the scale.
    expectRect(f().Pic_buy, 408 * x, 376 * y, 276 * x, 232 * y);
    expectRect(f().Pic_prize, 104 * x, 654 * y, 528 * x, 33 * y);
    expectRect(f().Img_chip_bt, 4680 / 15.0 * x, 50 / 15.0 * y, 705 / 15.0 * x, 375 / 15.0 * y);
    expectRect(f().Txt_chip, 3800 / 15.0 * x, 120 / 15.0 * y, 375 / 15.0 * x, 225 / 15.0 * y);
    expectRect(f().Img_buy_bt, 7440 / 15.0 * x, 50 / 15.0 * y, 360 / 15.0 * x, 390 / 15.0 * y);
    expectRect(f().Img_buy_buy_bt, 1520 / 15.0 * x, 1600 / 15.0 * y, 1065 / 15.0 * x,
               450 / 15.0 * y);
    expectRect(f().img_chzhi[2], 2400 / 15.0 * x, 2200 / 15.0 * y, 1170 / 15.0 * x, 735 / 15.0 * y);
    for (int i = 0; i <= 11; ++i) {
        EXPECT_DOUBLE_EQ(f().Lb_prize[i].Left, (350 + 150 * i) / 15.0 * x) << i;
        EXPECT_FALSE(f().Lb_prize[i].Visible) << i;
    }
    // The popup, the prize-ranking panel and button and the own prize.
    expectRect(f().Pic_chipinfo, 300 * x, 170 * y, 437 * x, 367 * y);
    expectRect(f().lb_chipinfo, 240 * x / 15, 1200 * y / 15, 6255 * x / 15, 3975 * y / 15);
    expectRect(f().Pic_prizesort, 150 * x, 200 * y, 717 * x, 293 * y);
    EXPECT_DOUBLE_EQ(f().bt_prizesort.Left, 930 * x);
    EXPECT_DOUBLE_EQ(f().bt_prizesort.Top, 622 * y);
    ASSERT_TRUE(f().APNG_prize);
    expectRect(f().APNG_prize->surface(), 200 * x, 280 * y, 603, 115);
    ASSERT_EQ(f().APNG_prizenum.size(), 11u);
    for (int i = 0; i <= 10; ++i) {
        SCOPED_TRACE(i);
        expectRect(f().APNG_prizenum[static_cast<std::size_t>(i)]->surface(),
                   200 * x + (140 + 40 * i) * x, 280 * y + 35 * y, 38, 53);
        EXPECT_FALSE(f().APNG_prizenum[static_cast<std::size_t>(i)]->surface().Visible);
        EXPECT_FALSE(f().APNG_prizenum[static_cast<std::size_t>(i)]->running());
    }
    // What shows: the stake bar and the prize-ranking button only.
    EXPECT_FALSE(f().Pic_buy.Visible);
    EXPECT_TRUE(f().Pic_prize.Visible);
    EXPECT_FALSE(f().Pic_chipinfo.Visible);
    EXPECT_FALSE(f().Pic_prizesort.Visible);
    EXPECT_TRUE(f().bt_prizesort.Visible);
    EXPECT_FALSE(f().APNG_prize->surface().Visible);
}

// On either screen every control of the stake bar and the purchase panel lies inside its panel
// and the panels inside the table, so staking and buying can be reached.
TEST_P(Panels, TheBarAndThePurchasePanelFitTheTable) {
    const double tableW = 1024 * sx(), tableH = 768 * sy();
    for (ui::PictureBox* panel : {&f().Pic_buy, &f().Pic_prize, &f().Pic_chipinfo}) {
        SCOPED_TRACE(panel->Name);
        EXPECT_LE(panel->Left + panel->Width, tableW);
        EXPECT_LE(panel->Top + panel->Height, tableH);
        for (ui::Control* child : panel->children()) {
            SCOPED_TRACE(child->Name + std::to_string(child->Index));
            EXPECT_LE(child->Left + child->Width, panel->Width + 1e-9);
            EXPECT_LE(child->Top + child->Height, panel->Height + 1e-9);
        }
    }
    // The buttons keep the size of their place whatever picture they show.
    EXPECT_TRUE(f().Img_chip_bt.Stretch);
    EXPECT_DOUBLE_EQ(f().Lb_mysmoke.Font.Size, 12 * sy());
}

TEST_P(Panels, InitChipUIStartsButtonsAndTextsAfresh) {
    EXPECT_EQ(f().Img_add_bt.pictureNumber(), 770);
    EXPECT_EQ(f().Img_reduce_bt.pictureNumber(), 772);
    EXPECT_EQ(f().Img_chip_bt.pictureNumber(), 774);
    EXPECT_EQ(f().Img_buy_bt.pictureNumber(), 766);
    EXPECT_EQ(f().Img_buy_buy_bt.pictureNumber(), 778);
    EXPECT_EQ(f().img_chzhi[1].pictureNumber(), 808);
    EXPECT_EQ(f().img_chzhi[2].pictureNumber(), 811);
    EXPECT_EQ(f().Img_yan.pictureNumber(), 753);
    EXPECT_EQ(f().bt_prizesort.pictureNumber(), 754);
    for (ui::Image* b : {&f().Img_add_bt, &f().Img_chip_bt, &f().Img_buy_close_bt, &f().Img_yan,
                         &f().bt_prizesort})
        EXPECT_EQ(b->Tag.get(), "0") << b->Name;
    EXPECT_TRUE(f().Img_chip_bt.Enabled);
    for (ui::Label* l : {&f().Lb_buy_all, &f().Lb_buy_my, &f().Lb_mysmoke})
        EXPECT_TRUE(l->Caption.get().empty());
    EXPECT_TRUE(f().Txt_chip.Text.get().empty());
}

INSTANTIATE_TEST_SUITE_P(Scales, Panels,
                         ::testing::Values(Scale{"full", 1.0, 1.0},
                                           Scale{"small", 800.0 / 1024, 600.0 / 768}),
                         [](const auto& info) { return std::string(info.param.name); });

class FullTable : public Panels {};

TEST_P(FullTable, ASecondCallKeepsTheDigitsAndResetsTheState) {
    auto& e = c.economy;
    const ui::Control* third = &f().APNG_prizenum[3]->surface();
    f().APNG_prizenum[3]->surface().Visible = true;
    f().APNG_prizenum[3]->Start(0, 100);
    e.g_PrizePool = 123456;
    e.g_bPoolAni = true;
    e.g_PoolAniState = 3;
    e.g_MyPrize = 5000;
    e.g_bMyPrizeAni = true;
    e.g_bStakeApplied = true;
    e.g_RoomMaxChip = 99;
    f().Img_chip_bt.Enabled = false;
    f().Pic_buy.Visible = true;
    f().Pic_chipinfo.Visible = true;
    e.PrizeColWidth[0] = 1;
    e.g_bPrizeListFirst = false;
    e.g_bPrizeListStale = true;
    e.g_BigPrizeCount = 2;
    e.PrizeWinners[1].Id = 9;
    e.PrizeWinners[1].Award = "大奖";
    e.PrizeWinners[1].GoodsCount = 1;
    e.PrizeWinners[1].GoodsIds = {0, 3};
    e.PrizeWinners[2].Id = 8;
    e.PrizeWinners[4].Id = 5;  // beyond the first empty slot (3)
    e.BigPrizes[3].Id = 4;

    economy::InitChipUI(c);
    EXPECT_EQ(f().APNG_prizenum.size(), 11u);
    EXPECT_EQ(&f().APNG_prizenum[3]->surface(), third);
    EXPECT_FALSE(third->Visible);
    EXPECT_FALSE(f().APNG_prizenum[3]->running());
    EXPECT_EQ(e.g_PrizePool, 0);
    EXPECT_FALSE(e.g_bPoolAni);
    EXPECT_EQ(e.g_PoolAniState, 0);
    EXPECT_EQ(e.g_MyPrize, 0);
    EXPECT_FALSE(e.g_bMyPrizeAni);
    EXPECT_FALSE(e.g_bStakeApplied);
    EXPECT_EQ(e.g_RoomMaxChip, 0);
    EXPECT_TRUE(f().Img_chip_bt.Enabled);
    EXPECT_FALSE(f().Pic_buy.Visible);
    EXPECT_FALSE(f().Pic_chipinfo.Visible);
    EXPECT_EQ(e.PrizeColWidth, (std::array<int, 6>{120, 130, 105, 140, 120, 90}));
    EXPECT_TRUE(e.g_bPrizeListFirst);
    EXPECT_FALSE(e.g_bPrizeListStale);
    EXPECT_EQ(e.g_BigPrizeCount, 0);
    EXPECT_EQ(e.PrizeWinners[1].Id, 0);
    EXPECT_EQ(e.PrizeWinners[1].GoodsCount, 0);
    EXPECT_TRUE(e.PrizeWinners[1].GoodsIds.empty());
    EXPECT_EQ(e.PrizeWinners[1].Award, "大奖");  // only the slot's id and goods are emptied
    EXPECT_EQ(e.PrizeWinners[2].Id, 0);
    EXPECT_EQ(e.PrizeWinners[4].Id, 5);
    EXPECT_EQ(e.BigPrizes[3].Id, 0);
}

// ---- The stake rules ----

TEST_P(FullTable, TheRulesCarryTheCigarettePrice) {
    const std::string head =
        "1.系统默认下注为1支香烟，玩家可以更改默认下注数，下局生效；\r\n"
        "2.最小房间最高下注为每局99支香烟，较大房间最高下注为每局499支香烟；\r\n"
        "3.下注后在该局牌局胜利后可抽奖，抽奖次数为该局下注数；\r\n"
        "4.抽奖可以获得金币、翡翠，最高可获得百万翡翠大奖！\r\n";
    // Before the catalogue: 200.
    EXPECT_EQ(f().lb_chipinfo.Caption.get(), head + "5.每支香烟价值200金币。");
    ASSERT_TRUE(load(catalogue({Item{"3", "香烟", "d", "包", "smoke", "1", "0", "150"}})));
    // A reset after the catalogue: its price.
    economy::InitChipUI(c);
    EXPECT_EQ(f().lb_chipinfo.Caption.get(), head + "5.每支香烟价值150金币。");
    // The rules button writes the current price at every opening.
    ASSERT_TRUE(load(catalogue({Item{"3", "香烟", "d", "包", "smoke", "1", "0", "70000"}})));
    f().Img_yan.Click();
    EXPECT_TRUE(f().Pic_chipinfo.Visible);
    EXPECT_EQ(f().lb_chipinfo.Caption.get(), head + "5.每支香烟价值70000金币。");
    f().Img_yan.Click();
    EXPECT_FALSE(f().Pic_chipinfo.Visible);
    // Without item 3 (or at price 0): 200 again.
    ASSERT_TRUE(load(catalogue({Item{"4", "x", "d", "包", "smoke", "1", "0", "150"}})));
    f().Img_yan.Click();
    EXPECT_EQ(f().lb_chipinfo.Caption.get(), head + "5.每支香烟价值200金币。");
    EXPECT_EQ(economy::StakeRulesText(0), head + "5.每支香烟价值0金币。");
}

TEST(StakeRules, TheDigitsAreaIncludesItsBounds) {
    struct Row {
        double x, y;
        bool in;
    };
    const Row rows[] = {
        {350, 100, true},  {349, 100, false}, {2160, 360, true}, {2161, 360, false},
        {350, 99, false},  {350, 361, false}, {1000, 200, true}, {0, 0, false},
        {2160, 100, true}, {350, 360, true},
    };
    for (const Row& r : rows)
        EXPECT_EQ(economy::InPrizeDigitsArea(r.x, r.y), r.in) << r.x << "," << r.y;
}

TEST_P(Panels, PointingAtTheDigitsOpensThePopupAndLeavingThemClosesIt) {
    auto& bar = f().Pic_prize;
    auto& popup = f().Pic_chipinfo;
    // Bar points in pixels, for designed twips scaled with the bar.
    auto at = [&](double xTwips, double yTwips) {
        bar.MouseMove(0, 0, xTwips / 15 * sx(), yTwips / 15 * sy());
    };
    // A popup opened by the button stays while no hover has opened it.
    f().Img_yan.Click();
    at(3000, 200);
    EXPECT_TRUE(popup.Visible);
    f().Img_yan.Click();
    EXPECT_FALSE(popup.Visible);
    // Pointing at the digits opens it and marks the hover; leaving them closes it.
    at(1000, 200);
    EXPECT_TRUE(popup.Visible);
    EXPECT_EQ(popup.Tag.get(), "1");
    at(1000, 50);
    EXPECT_FALSE(popup.Visible);
    // From now on a popup opened by the button closes as soon as the pointer leaves the digits.
    f().Img_yan.Click();
    EXPECT_TRUE(popup.Visible);
    at(3000, 200);
    EXPECT_FALSE(popup.Visible);
    // The digit labels open it too; Esc on it closes it.
    f().Lb_prize.MouseMove(4, 0, 0, 1, 1);
    EXPECT_TRUE(popup.Visible);
    int esc = 27;
    popup.KeyDown(esc, 0);
    EXPECT_FALSE(popup.Visible);
    int other = 13;
    f().Lb_prize.MouseMove(4, 0, 0, 1, 1);
    popup.KeyDown(other, 0);
    EXPECT_TRUE(popup.Visible);
}

TEST_P(FullTable, TheBarButtonsHoverAndComeBack) {
    struct Row {
        ui::Image* button;
        int normal, hover;
    };
    const Row rows[] = {
        {&f().Img_add_bt, 770, 771}, {&f().Img_reduce_bt, 772, 773}, {&f().Img_chip_bt, 774, 775},
        {&f().Img_buy_bt, 766, 767}, {&f().Img_yan, 753, 752},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.button->Name);
        r.button->MouseMove(0, 0, 1, 1);
        EXPECT_EQ(r.button->pictureNumber(), r.hover);
        EXPECT_EQ(r.button->Tag.get(), "1");
        f().Pic_prize.MouseMove(0, 0, 300, 20);
        EXPECT_EQ(r.button->pictureNumber(), r.normal);
        EXPECT_EQ(r.button->Tag.get(), "0");
    }
    // A confirmed stake keeps its picture: no hover, no restore.
    auto& chip = f().Img_chip_bt;
    chip.Enabled = false;
    chip.Tag = "2";
    tc.resources.add("GIF", 776, fakes::gifHeader(47, 25));
    foundations::LoadResGif(c, 776, "GIF", chip);
    chip.MouseMove(0, 0, 1, 1);
    f().Pic_prize.MouseMove(0, 0, 300, 20);
    EXPECT_EQ(chip.pictureNumber(), 776);
    EXPECT_EQ(chip.Tag.get(), "2");
}

INSTANTIATE_TEST_SUITE_P(Scales, FullTable, ::testing::Values(Scale{"full", 1.0, 1.0}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace economytest
