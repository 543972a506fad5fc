// The table reset: the state a hand starts from, at both scales, and that a second reset in a
// row changes nothing.
#include <sstream>

#include "table_fixture.h"

namespace tabletest {
namespace {

// Leaves the table as a hand may: cards, buttons, flags and records all in use.
void dirty(app::Client& c) {
    // Touches every control group and record that the reset must restore, plus the hands,
    // g_bPlaying and g_bReady, which the reset must leave unchanged.
    auto& f = c.MainForm();
    auto& cs = c.cards;
    // Indexes 0..32 cover the 33 card images of each of the four seats.
    for (int i = 0; i <= 32; ++i)
        for (int s = 0; s <= 3; ++s) {
            f.cardImage(s)[i].Visible = true;
            f.cardImage(s)[i].Enabled = true;
        }
    for (int i = 0; i <= 4; ++i) {
        f.Operation[i].Visible = true;
        f.Operation[i].Enabled = true;
    }
    for (int i = 0; i <= 5; ++i) f.jiaozhu[i].Visible = true;
    for (int i = 0; i <= 7; ++i) f.imgDiPai[i].Visible = true;
    for (int i = 0; i <= 23; ++i) f.imgDeFen[i].Visible = true;
    for (int i = 0; i <= 3; ++i) {
        f.lblMingXi[i].Visible = true;
        f.lblMingXi[i].Caption = "x";
    }
    for (auto* c2 : std::initializer_list<ui::Control*>{
             &f.Time_Img, &f.Number, &f.imgBaopai, &f.Img_MingxiKuang, &f.ImageGaiPai,
             &f.ImageZhuangJia, &f.imgKanDiPai, &f.Img_fan, &f.Img_dyn, &f.lbwealth, &f.Imgwealth})
        c2->Visible = true;
    // Bank starts hidden so that the reset showing it can be observed.
    f.Bank.Visible = false;
    f.lblTishi[0].Tag = "1";
    f.lbwealth.Caption = "8";
    c.Talk().Show();
    for (auto& seat : cs.custom) {
        seat.sum = 25;
        seat.rowLeft = 1;
        // A marker card in each hand, checked after the reset to show that the hands survive it.
        seat.card[0].value = 0x0E04;
    }
    cs.g_ZhuPaiMian = 5;
    cs.g_zhuhuase = 4;
    cs.g_BankerSeat = 2;
    cs.g_bClickJiaoZhu = false;
    cs.g_bFanFlag = true;
    cs.g_bKittyView = cs.g_bKittyCover = cs.g_bKittyPhase = true;
    cs.RecvDiPai[3] = 77;
    cs.g_PointTotal = 85;
    cs.g_PointCardCount = 9;
    cs.TrickPm[1][5] = 9;
    cs.PlayedSlot[2][27] = 4;
    cs.TrickSlot2[3][0] = 6;
    cs.PlayedCards[2] = 7;
    c.cards.countdown.g_DeclareSeconds = 10;
    c.cards.countdown.g_bDeclareCountdown = true;
    cs.g_bKittyTaken = true;
    cs.g_bCanPlay = true;
    c.table.g_bPlaying = true;
    c.table.g_bReady = true;
    c.table.F1_flag = true;
    c.economy.g_bPropExitPending = true;
}

// Writes the geometry and the Visible/Enabled flags (printed as 1 or 0) of the controls the reset
// lays out, plus the layout records, into one string so two resets can be compared as a whole.
std::string snapshot(app::Client& c) {
    auto& f = c.MainForm();
    std::ostringstream o;
    auto ctl = [&](const char* n, const ui::Control& x) {
        o << n << ' ' << x.Left << ',' << x.Top << ',' << x.Width << ',' << x.Height << ' '
          << x.Visible << x.Enabled << '\n';
    };
    for (int s = 0; s <= 3; ++s)
        for (int i = 0; i <= 32; ++i) ctl("card", f.cardImage(s)[i]);
    for (int i = 0; i <= 4; ++i) ctl("op", f.Operation[i]);
    for (int i = 0; i <= 23; ++i) ctl("defen", f.imgDeFen[i]);
    for (int i = 0; i <= 1; ++i) ctl("xianshi", f.imgXianShiDiPai[i]);
    for (int i = 0; i <= 3; ++i) ctl("mingxi", f.lblMingXi[i]);
    ctl("kan", f.imgKanDiPai);
    ctl("fan", f.Img_fan);
    ctl("zhuang", f.ImageZhuangJia);
    ctl("baopai", f.imgBaopai);
    auto& cs = c.cards;
    o << cs.g_CardTop << ' ' << cs.g_DealLeft << ' ' << cs.g_bClickJiaoZhu << cs.g_bFanFlag;
    for (auto& seat : cs.custom) o << ' ' << seat.rowLeft << ',' << seat.rowTop << ',' << seat.sum;
    o << ' ' << c.cards.countdown.g_DeclareSeconds << ' ' << f.lbwealth.Caption << f.Bank.Visible
      << c.Talk().Visible;
    return o.str();
}

// One scale's window size with its expected card top, deal left and each seat's row origin as
// {left, top}.
struct ResetRow {
    int w, h;
    int cardTop, dealLeft;
    int rows[4][2];
};

class Reset : public TableTest, public ::testing::WithParamInterface<ResetRow> {};

TEST_P(Reset, EmptyTableTwiceInARow) {
    const ResetRow& r = GetParam();
    startAt(r.w, r.h);
    const bool full = r.w == 1024;
    // The scale is 1 at 1024 wide and 800 / 1024 = 0.78125 at 800 wide.
    const double s = client().foundations.g_ScaleX;
    dirty(client());
    table::ResetTable(client());
    auto& f = form();
    auto& cs = client().cards;

    EXPECT_EQ(cs.g_CardTop, r.cardTop);
    EXPECT_EQ(cs.g_DealLeft, r.dealLeft);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(cs.custom[i].rowLeft, r.rows[i][0]) << i;
        EXPECT_EQ(cs.custom[i].rowTop, r.rows[i][1]) << i;
        EXPECT_EQ(cs.custom[i].sum, 0);
        EXPECT_EQ(cs.custom[i].card[0].value, 0x0E04);  // the hands stay
    }
    for (int i = 0; i <= 32; ++i) {
        EXPECT_FALSE(f.cardImage0[i].Visible);
        EXPECT_FALSE(f.cardImage0[i].Enabled);
        // Cards are 90 × 120 scaled, so 70.3125 × 93.75 at the reduced scale.
        EXPECT_EQ(f.cardImage0[i].Width, 90 * s);
        EXPECT_EQ(f.cardImage0[i].Height, 120 * s);
        EXPECT_FALSE(f.cardImage1[i].Visible);
        EXPECT_TRUE(f.cardImage1[i].Enabled);  // only the own cards are disabled
    }
    for (int i = 0; i <= 2; ++i) EXPECT_FALSE(f.Operation[i].Visible);
    for (int i = 3; i <= 4; ++i) {
        EXPECT_TRUE(f.Operation[i].Visible);
        EXPECT_FALSE(f.Operation[i].Enabled);
    }
    for (int i = 0; i <= 5; ++i) EXPECT_FALSE(f.jiaozhu[i].Visible);
    for (int i = 0; i <= 7; ++i) {
        EXPECT_FALSE(f.imgDiPai[i].Visible);
        // The kitty images stretch only at the reduced scale.
        EXPECT_EQ(f.imgDiPai[i].Stretch, !full);
    }
    for (int i = 0; i <= 3; ++i) {
        EXPECT_FALSE(f.lblMingXi[i].Visible);
        EXPECT_EQ(f.lblMingXi[i].Caption, "");
    }
    EXPECT_FALSE(f.Time_Img.Visible);
    EXPECT_FALSE(f.Number.Visible);
    EXPECT_FALSE(f.imgKanDiPai.Visible);
    EXPECT_FALSE(f.imgKanDiPai.Enabled);
    EXPECT_FALSE(f.Img_fan.Visible);
    EXPECT_EQ(f.Img_fan.Stretch, !full);
    EXPECT_TRUE(f.Bank.Visible);
    EXPECT_FALSE(client().Talk().Visible);
    // Notices land on the same pixels at both scales.
    EXPECT_EQ(f.lblTishi[0].Left, 288);
    EXPECT_EQ(f.lblTishi[0].Top, 312);
    EXPECT_EQ(f.lblTishi[0].Width, 500);
    EXPECT_EQ(f.lblTishi[0].Tag, "0");
    EXPECT_EQ(f.lblTishi[1].Left, 288);
    EXPECT_EQ(f.lblTishi[1].Top, 368);
    // No wealth multiplier: the label reads "1" and hides with its icon.
    EXPECT_EQ(f.lbwealth.Caption, "1");
    EXPECT_FALSE(f.lbwealth.Visible);
    EXPECT_FALSE(f.Imgwealth.Visible);

    // Points cards: two rows of twelve inside the detail box.
    const auto& box = f.Img_MingxiKuang;
    // At the reduced scale the box's left is 625, and its right edge must land on 1024 × s = 800,
    // which makes the box 224 × s wide.
    EXPECT_EQ(box.Left, 800 * s);
    EXPECT_EQ(box.Top, 88 * s);
    // The points cards start 20 × s inside the box and step 16 × s, twelve per row; the second row
    // drops from 88 × s to 117 × s below the box top, at the same lefts as the first row.
    EXPECT_EQ(f.imgDeFen[0].Left, box.Left + 20 * s);
    EXPECT_EQ(f.imgDeFen[0].Top, box.Top + 88 * s);
    EXPECT_NEAR(f.imgDeFen[11].Left, box.Left + 20 * s + 11 * 16 * s, 1e-9);
    EXPECT_EQ(f.imgDeFen[12].Left, f.imgDeFen[0].Left);
    EXPECT_EQ(f.imgDeFen[12].Top, box.Top + 117 * s);
    EXPECT_NEAR(f.imgDeFen[23].Left, f.imgDeFen[11].Left, 1e-9);
    EXPECT_TRUE(f.imgDeFen[5].Stretch);
    EXPECT_EQ(f.lblMingXi[1].Top, box.Top + 34 * s);
    EXPECT_EQ(f.Img_BaopaiHS[1].Left, box.Left + 161 * s);
    // The box's frame ends at the table's right edge and holds both rows.
    EXPECT_DOUBLE_EQ(box.Left + box.Width, 1024 * s);
    EXPECT_LE(f.imgDeFen[23].Left + f.imgDeFen[23].Width, box.Left + box.Width);
    EXPECT_LE(f.imgDeFen[23].Top + f.imgDeFen[23].Height, box.Top + box.Height);
    // Declaration cards below their anchor.
    const double below = (full ? 60 : 75) * s;
    EXPECT_EQ(f.imgBaopai.Left, f.Tou[3].Left + 235 * s);
    EXPECT_EQ(f.imgXianShiDiPai[0].Top, f.imgBaopai.Top + below);
    EXPECT_EQ(f.imgXianShiDiPai[1].Left - f.imgXianShiDiPai[0].Left, (full ? 10 : 15) * s);

    // Records.
    EXPECT_EQ(cs.g_ZhuPaiMian, 0);
    EXPECT_EQ(cs.g_zhuhuase, 0);
    EXPECT_EQ(cs.g_BankerSeat, 0);
    EXPECT_TRUE(cs.g_bClickJiaoZhu);
    EXPECT_FALSE(cs.g_bFanFlag);
    EXPECT_FALSE(cs.g_bKittyView || cs.g_bKittyCover || cs.g_bKittyPhase);
    EXPECT_EQ(cs.RecvDiPai[3], 0);
    EXPECT_EQ(cs.g_PointTotal, 0);
    EXPECT_EQ(cs.g_PointCardCount, 0);
    EXPECT_EQ(cs.PlayedCards[2], 0);
    for (int seat = 0; seat < 4; ++seat)
        for (int k = 0; k < 28; ++k) {
            // Played slots go back to -1, not 0, while the trick arrays go back to 0.
            EXPECT_EQ(cs.PlayedSlot[seat][k], -1);
            EXPECT_EQ(cs.TrickPm[seat][k], 0);
            EXPECT_EQ(cs.TrickSlot2[seat][k], 0);
        }
    // The declare countdown returns to 8 seconds, whatever value dirty left in it.
    EXPECT_EQ(client().cards.countdown.g_DeclareSeconds, 8);
    EXPECT_FALSE(client().cards.countdown.g_bDeclareCountdown);
    EXPECT_FALSE(cs.g_bKittyTaken);
    EXPECT_FALSE(cs.g_bCanPlay);
    EXPECT_FALSE(client().table.F1_flag);
    EXPECT_FALSE(client().economy.g_bPropExitPending);
    // Left alone.
    EXPECT_TRUE(client().table.g_bPlaying);
    EXPECT_TRUE(client().table.g_bReady);

    // At both scales the view-kitty button keeps width 52 unscaled.
    if (full) {
        EXPECT_EQ(f.imgKanDiPai.Left, 950);
        EXPECT_EQ(f.imgKanDiPai.Width, 52);
    } else {
        EXPECT_EQ(f.imgKanDiPai.Width, 52);
        EXPECT_EQ(f.imgKanDiPai.Height, 25);
        // 942 × 0.78125 = 735.9375 and 510 × 0.78125 = 398.4375; likewise 75, 60 and 50 scale to
        // 58.59375, 46.875 and 39.0625 below.
        EXPECT_EQ(f.imgKanDiPai.Left, 735.9375);
        EXPECT_EQ(f.imgKanDiPai.Top, 398.4375);
        for (int i = 0; i <= 2; ++i) {
            EXPECT_EQ(f.Speak[i].Width, 58.59375);
            EXPECT_TRUE(f.Speak[i].Stretch);
        }
        EXPECT_EQ(f.ImageZhuangJia.Width, 46.875);
        EXPECT_EQ(f.ImageZhuangJia.Height, 39.0625);
        EXPECT_FALSE(f.ImageZhuangJia.Stretch);
    }

    // A second reset must reproduce the first snapshot exactly, so nothing in the reset builds on
    // the state left by the reset before it.
    std::string once = snapshot(client());
    table::ResetTable(client());
    EXPECT_EQ(snapshot(client()), once);
}

// The reduced row is the full row scaled by 0.78125 and rounded to the nearest whole number, e.g.
// 535 → 417.97 → 418 and 220 → 171.875 → 172.
INSTANTIATE_TEST_SUITE_P(
    Scales, Reset,
    ::testing::Values(
        ResetRow{1024, 768, 535, 220, {{500, 380}, {170, 300}, {300, 165}, {550, 300}}},
        ResetRow{800, 600, 418, 172, {{391, 297}, {133, 234}, {234, 129}, {430, 234}}}),
    [](const auto& info) {
        // Names the two instances so a failure reports Full or Reduced rather than an index.
        return info.param.w == 1024 ? std::string("Full") : std::string("Reduced");
    });

// With a multiplier of 3 the reset leaves the label's caption and the visibility of label and icon
// alone, whereas with no multiplier it writes "1" and hides both.
TEST_F(TableTest, ResetKeepsTheWealthLabelOfARoomWithAMultiplier) {
    start(join(fields()));
    client().table.g_WealthRate = 3;
    form().lbwealth.Caption = "3";
    form().lbwealth.Visible = true;
    form().Imgwealth.Visible = true;
    table::ResetTable(client());
    EXPECT_EQ(form().lbwealth.Caption, "3");
    EXPECT_TRUE(form().lbwealth.Visible);
    EXPECT_TRUE(form().Imgwealth.Visible);
}

}  // namespace
}  // namespace tabletest
