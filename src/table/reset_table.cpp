// The table reset between hands and on every way out of the table.
#include "app/client.h"
#include "cards/countdowns.h"
#include "cards/hand_state.h"
#include "chat/windows.h"
#include "protocol/link_updates.h"
#include "table/main_window.h"

namespace table {

// Returns every table control to its between-hands state. Places that use sx and sy are recomputed
// on each call, so a reset also re-lays them out for the current scale. `reduced` (horizontal
// scale below 1) selects the alternative sizes.
void ResetTable(app::Client& client) {
    auto& f = client.MainForm();
    const double sx = client.foundations.g_ScaleX;
    const double sy = client.foundations.g_ScaleY;
    const bool reduced = client.foundations.g_ScaleX < 1.0f;

    cards::ResetHandState(client);
    for (int i = 0; i <= 2; ++i) f.Speak[i].Visible = false;
    chat::HideTalk(client);

    // Cards.
    for (int i = 0; i <= 32; ++i) {
        auto& own = f.cardImage0[i];
        own.Visible = false;
        own.Enabled = false;
        own.Width = 90 * sx;
        own.Height = 120 * sy;
        f.cardImage1[i].Visible = false;
        f.cardImage2[i].Visible = false;
        f.cardImage3[i].Visible = false;
    }

    cards::ResetDeclareCountdown(client);
    protocol::ResetReconnection(client);

    // Play buttons.
    for (int i = 0; i <= 2; ++i) {
        f.Operation[i].Visible = false;
        f.Operation[i].Enabled = false;
    }
    // Buttons 3 and 4 stay visible but disabled between hands while 0..2 disappear. Buttons 2..4
    // are then raised above the rest of the table picture.
    for (int i = 3; i <= 4; ++i) {
        f.Operation[i].Visible = true;
        f.Operation[i].Enabled = false;
    }
    for (int i = 2; i <= 4; ++i) f.Pic1.bringToFront(f.Operation[i]);

    if (reduced) {
        // In the reduced layout the size is a fixed 52 by 25 pixels, stretched, while its place
        // still follows the scale.
        f.imgKanDiPai.Width = 52;
        f.imgKanDiPai.Height = 25;
        f.imgKanDiPai.Stretch = true;
        f.imgKanDiPai.Left = 942 * sx;
        f.imgKanDiPai.Top = 510 * sy;
    }

    // Notices at fixed places.
    auto& tishi0 = f.lblTishi[0];
    // The two notice labels use unscaled coordinates. The second shares the first's left and width
    // and sits 56 lower.
    tishi0.Left = 288;
    tishi0.Top = 312;
    tishi0.Width = 500;
    tishi0.Visible = false;
    tishi0.Tag = "0";
    auto& tishi1 = f.lblTishi[1];
    tishi1.Left = tishi0.Left;
    tishi1.Width = tishi0.Width;
    tishi1.Top = 368;
    tishi1.Visible = false;

    f.jiaozhu.forEach([](int, ui::Image& b) { b.Visible = false; });
    f.Time_Img.Visible = false;
    f.Number.Visible = false;
    f.imgBaopai.Visible = false;
    f.Img_MingxiKuang.Visible = false;
    f.Img_BaopaiHS[0].Visible = false;
    f.Img_BaopaiHS[1].Visible = false;
    for (int i = 0; i <= 3; ++i) {
        f.lblMingXi[i].Caption.clear();
        f.lblMingXi[i].Visible = false;
    }
    f.ImageGaiPai.Visible = false;
    f.ImageZhuangJia.Visible = false;

    // The detail box and its anchors.
    f.imgBaopai.Left = f.Tou[3].Left + 235 * sx;
    f.imgBaopai.Top = f.imgDinglan.Top + f.imgDinglan.Height * 0.95 * sy;
    auto& box = f.Img_MingxiKuang;
    box.Left = 800 * sx;
    box.Top = 88 * sy;
    static const int lineTops[4] = {14, 34, 52, 70};
    for (int i = 0; i <= 3; ++i) {
        f.lblMingXi[i].Left = box.Left + 64 * sx;
        f.lblMingXi[i].Top = box.Top + lineTops[i] * sy;
    }
    f.Img_BaopaiHS[0].Move(box.Left + 140 * sx, box.Top + 12 * sy, 20 * sx, 20 * sy);
    f.Img_BaopaiHS[1].Move(box.Left + 161 * sx, f.Img_BaopaiHS[0].Top, 20 * sx, 20 * sy);
    f.Pic1.bringToFront(f.ImageGaiPai);

    // Points cards: two rows of twelve.
    for (int i = 0; i <= 23; ++i) {
        // At sx = 1, card 0 sits 20 right of the box, and each of cards 1..11 steps 16 further
        // right, so card 11 is at +196. Card 12 starts the second row back at card 0's left and 29
        // lower (117 against 88).
        auto& card = f.imgDeFen[i];
        card.Visible = false;
        card.Width = 9 * sx;
        card.Height = 24 * sy;
        card.Stretch = true;
        if (i == 0) {
            card.Left = box.Left + 20 * sx;
            card.Top = box.Top + 88 * sy;
        } else if (i == 12) {
            card.Left = f.imgDeFen[0].Left;
            card.Top = box.Top + 117 * sy;
        } else {
            card.Left = f.imgDeFen[i - 1].Left + 16 * sx;
            card.Top = f.imgDeFen[i - 1].Top;
        }
    }

    // Declaration cards from their anchor.
    auto& d0 = f.imgXianShiDiPai[0];
    auto& d1 = f.imgXianShiDiPai[1];
    // Both the drop below the anchor and the sideways offsets scale by sx. At sx = 1, unreduced,
    // d0 sits 10 and d1 20 right of the anchor, both 60 below it. Reduced, the offsets are 5 and
    // 20 and the drop is 75.
    const double below = (reduced ? 75 : 60) * sx;
    d0.Left = f.imgBaopai.Left + (reduced ? 5 : 10) * sx;
    d0.Top = f.imgBaopai.Top + below;
    d1.Left = d0.Left + (reduced ? 15 : 10) * sx;
    d1.Top = f.imgBaopai.Top + below;
    d0.Visible = false;
    d1.Visible = false;
    f.Pic1.bringToFront(d0);
    f.Pic1.bringToFront(d1);

    // The banker badge keeps its picture's own scale at the reduced size.
    if (reduced) {
        f.ImageZhuangJia.Width = 60 * sx;
        f.ImageZhuangJia.Height = 50 * sx;
        f.ImageZhuangJia.Stretch = false;
    }

    for (int i = 0; i <= 3; ++i) f.lblMingXi[i].Caption.clear();
    if (reduced)
        for (int i = 0; i <= 2; ++i) {
            f.Speak[i].Height = 75 * sx;
            f.Speak[i].Width = 75 * sx;
            f.Speak[i].Stretch = true;
        }

    // Clearing F1_flag lets run-out turns in the next hand count again toward the automatic mode.
    client.table.F1_flag = false;
    f.imgKanDiPai.Visible = false;
    f.imgKanDiPai.Enabled = false;
    f.Pic1.bringToFront(f.imgKanDiPai);

    // Kitty cards.
    for (int i = 0; i <= 7; ++i) {
        f.imgDiPai[i].Stretch = reduced;
        f.imgDiPai[i].Visible = false;
    }

    // Width and height both scale by sx, while the top uses sy.
    f.Img_fan.Height = 108 * sx;
    f.Img_fan.Width = 250 * sx;
    f.Img_fan.Visible = false;
    f.Img_fan.Left = 460 * sx;
    f.Img_fan.Top = 304 * sy;
    f.Img_fan.Stretch = reduced;

    f.Img_dyn.Visible = false;
    for (int i = 0; i <= 2; ++i) f.lbfont[i].Visible = false;
    // With no multiplier, the wealth label goes back to "1" and is hidden together with its image.
    // With a multiplier, both are left untouched.
    if (client.table.g_WealthRate == 0) {
        f.lbwealth.Caption = "1";
        f.lbwealth.Visible = false;
        f.Imgwealth.Visible = false;
    }

    client.economy.g_bPropExitPending = false;
    client.economy.g_PropResultState = 0;
    // Bank is raised last, so it ends up above every control raised earlier in this reset.
    f.Bank.Visible = true;
    f.Pic1.bringToFront(f.Bank);
}

}  // namespace table
