// The two layouts of the table, run once at start-up for the screen scale: the seat side
// (avatars, toolbar, seat labels, kitty, declare buttons) and the play side (play buttons,
// card rows, countdown, system lines, chat box, advertisement corner, banners).
#include <string>

#include "app/client.h"
#include "foundations/pictures.h"
#include "table/main_window.h"

namespace table {

namespace {

// Designed pixel positions and sizes, times the screen scale.
struct Scaled {
    // The scales from fitScreen: both 1 at full size, both 0.78125 when reduced (800/1024 and
    // 600/768).
    double sx, sy;
    // For example, at the reduced scale the design place (458, 370) becomes about (357.8, 289.1).
    void place(ui::Control& c, double left, double top) const {
        c.Left = left * sx;
        c.Top = top * sy;
    }
    void size(ui::Control& c, double width, double height) const {
        c.Width = width * sx;
        c.Height = height * sy;
    }
};

// A number loads a "GIF" resource; a string is a picture id from the foundations' tables.
void loadPicture(app::Client& client, int id, ui::Image& image) {
    foundations::LoadResGif(client, id, "GIF", image);
}

void loadPicture(app::Client& client, const std::string& id, ui::Image& image) {
    foundations::LoadPicIdGif(client, id, image);
}

}  // namespace

// Reads the scale fitScreen set, so it must run after it; "reduced" means an X scale below 1.
void LayoutSeatControls(app::Client& client) {
    auto& f = client.MainForm();
    auto& t = client.table;
    const double sx = client.foundations.g_ScaleX;
    const double sy = client.foundations.g_ScaleY;
    const bool reduced = client.foundations.g_ScaleX < 1.0f;
    const Scaled scaled{sx, sy};

    // Start-countdown frames.
    for (int i = 0; i <= 2; ++i) {
        auto& a = f.Picture_ani[i];
        scaled.place(a, 458, 370);
        scaled.size(a, 111, 133);
        f.Pic1.bringToFront(a);
        a.Visible = false;
    }
    // The countdown timer and its flag start off, so no start animation survives the layout.
    f.Timer_ani.setEnabled(false);
    t.g_bStartAni = false;

    // Avatars.
    scaled.place(f.Tou[0], 10, 668);
    scaled.size(f.Tou[0], 85, 90);
    f.Pic1.bringToFront(f.Tou[0]);
    // Avatars 1 to 3 are loaded as new members and take the smaller 70 by 62 size; avatar 0 alone
    // is 85 by 90.
    for (int i = 1; i <= 3; ++i) {
        auto& a = f.Tou.load(i);
        scaled.size(a, 70, 62);
        a.Visible = true;
        f.Pic1.bringToFront(a);
    }
    scaled.place(f.Tou[1], 7, 15);
    scaled.place(f.Tou[2], 350, 15);
    scaled.place(f.Tou[3], 693, 15);

    // VIP badges and the membership pop-up.
    static const int vip[4][2] = {{68, 730}, {50, 60}, {394, 60}, {740, 60}};
    // Seat 0's badge sits near the bottom avatar; seats 1 to 3 sit beside the top row.
    for (int i = 0; i <= 3; ++i) scaled.place(f.img_vip[i], vip[i][0], vip[i][1]);
    for (int i = 0; i <= 3; ++i) {
        f.img_vip[i].Visible = false;
        t.VipAniFrame[i] = 0;
        t.VipAniTicks[i] = 0;
    }
    t.g_bVipAni = false;
    scaled.place(f.img_vipshow, 360, 140);
    scaled.size(f.img_vipshow, 308, 292);
    scaled.place(f.img_buyvip, 400, 390);
    scaled.size(f.img_buyvip, 223, 32);
    scaled.place(f.img_vipclose, 635, 150);
    scaled.size(f.img_vipclose, 25, 25);
    f.img_vipshow.Visible = f.img_buyvip.Visible = f.img_vipclose.Visible = false;

    // Jade exchange.
    scaled.place(f.ImgJadeExch, 3, 623);
    // Tag "0" marks the button as not hovered; hover.cpp treats any other Tag, the empty one
    // included, as hovered, so the Tag is set before first use.
    f.ImgJadeExch.Tag = "0";
    f.ImgJadeExch.Visible = true;
    loadPicture(client, 738, f.ImgJadeExch);

    // Toolbar.
    for (int i = 1; i <= 8; ++i) {
        auto& b = f.AnNiu.load(i);
        b.Visible = true;
        f.Pic1.bringToFront(b);
    }
    for (int i = 0; i <= 8; ++i) {
        auto& b = f.AnNiu[i];
        t.AnNiuState[i] = false;
        t.AnNiuHover[i] = 0;
        scaled.size(b, i == 0 ? 50 : 60, 30);
        // Buttons 0 to 2 take entries 0, 2 and 4; from button 3 on, entry 6 is skipped, so button
        // 3 takes 8 and button 8 takes 18.
        loadPicture(client, client.foundations.ButtonPicId[i <= 2 ? 2 * i : 2 * i + 2], b);
    }
    t.AnNiuState[2] = true;
    scaled.place(f.AnNiu[0], 573, 731);
    scaled.place(f.AnNiu[1], 648, 699);
    // Each button sits 70 design pixels right of the one before, except button 5, which starts a
    // second row 32 below button 1. At full scale, buttons 1 to 4 are at 648, 718, 788 and 858;
    // button 5 is back at 648, top 731.
    for (int i = 2; i <= 8; ++i) {
        auto& b = f.AnNiu[i];
        if (i == 5) {
            b.Left = f.AnNiu[1].Left;
            b.Top = f.AnNiu[1].Top + 32 * sy;
        } else {
            b.Top = f.AnNiu[i - 1].Top;
            b.Left = f.AnNiu[i - 1].Left + 70 * sx;
        }
    }

    // Seat labels.
    for (int s = 1; s <= 3; ++s) {
        // Seats 1 to 3 of the five label arrays are loaded and shown; seat 0 exists already.
        for (auto* a : {&f.Nid, &f.Cash, &f.Level, &f.lbl_score, &f.lbl_sort})
            a->load(s).Visible = true;
        if (reduced) {
            f.Cash[s].Font.Size = 8;
            f.Level[s].Font.Size = 8;
            // At the reduced scale, seat 0's level label is shrunk too.
            f.Level[0].Font.Size = 8;
            f.lbl_score[s].Font.Size = 8;
            f.lbl_sort[s].Font.Size = 8;
        }
    }
    for (int i = 0; i <= 2; ++i) f.lbl_matchinfo[i].Caption.clear();
    // Per seat: the places of the name, the cash and the level labels.
    static const int labels[4][3][2] = {{{181, 700}, {181, 724}, {181, 744}},
                                        {{165, 15}, {165, 40}, {165, 64}},
                                        {{509, 15}, {509, 40}, {509, 64}},
                                        {{852, 15}, {852, 40}, {852, 64}}};
    for (int s = 0; s <= 3; ++s) {
        scaled.place(f.Nid[s], labels[s][0][0], labels[s][0][1]);
        scaled.place(f.Cash[s], labels[s][1][0], labels[s][1][1]);
        scaled.place(f.Level[s], labels[s][2][0], labels[s][2][1]);
    }

    // Bottom bar.
    scaled.place(f.Location, 760, 668);
    f.Pic1.bringToFront(f.Location);
    scaled.place(f.imgword1, 640, 660);
    // The same Tag rule as the jade exchange button.
    f.imgword1.Tag = "0";
    loadPicture(client, 782, f.imgword1);
    scaled.place(f.imgword2, 668, 660);
    f.imgword2.Tag = "0";
    loadPicture(client, 786, f.imgword2);
    f.imgLocation.Stretch = true;
    scaled.place(f.imgLocation, 632, 654);
    scaled.size(f.imgLocation, 394, 39);

    // Ready marks.
    for (int i = 1; i <= 3; ++i) f.OK.load(i).Visible = false;
    // The ready mark of each seat, by seat number.
    static const int ok[4][2] = {{460, 530}, {90, 330}, {460, 128}, {900, 330}};
    for (int i = 0; i <= 3; ++i) scaled.place(f.OK[i], ok[i][0], ok[i][1]);

    f.imgBaopai.Visible = false;
    f.Img_MingxiKuang.Visible = false;
    // The detail box's frame reaches from its place (800, 88) to the table's right edge, at
    // either scale.
    f.Img_MingxiKuang.Stretch = true;
    scaled.size(f.Img_MingxiKuang, 224, 150);
    f.Img_BaopaiHS[0].Visible = false;
    f.Img_BaopaiHS[1].Visible = false;
    for (int i = 0; i <= 3; ++i) f.lblMingXi[i].Visible = false;

    // Kitty: eight overlapping cards.
    for (int i = 1; i <= 7; ++i) f.imgDiPai.load(i);
    // At the reduced scale, stretching makes the card pictures fill the smaller size.
    for (int i = 0; i <= 7; ++i) {
        f.imgDiPai[i].Stretch = reduced;
        scaled.size(f.imgDiPai[i], 90, 120);
    }
    if (reduced)
        scaled.place(f.imgDiPai[0], 390, 300);
    else
        scaled.place(f.imgDiPai[0], 402, 310);
    // Each kitty card is shifted by k times the first card's width. At full scale (width 90), card
    // i is at 402 + 22.5i, so card 7 is at 559.5. At the reduced scale (width about 70.3, step
    // about 12.66), card 7 is at about 304.7 + 88.6 = 393.3.
    const double k = reduced ? 0.18 : 0.25;
    for (int i = 1; i <= 7; ++i) {
        auto& d = f.imgDiPai[i];
        d.Top = f.imgDiPai[0].Top;
        d.Left = static_cast<float>(f.imgDiPai[0].Left + i * k * f.imgDiPai[0].Width);
    }

    f.ImageGaiPai.Visible = false;
    f.ImageZhuangJia.Visible = false;
    f.imgXianShiDiPai[0].Visible = false;
    f.imgXianShiDiPai[1].Visible = false;
    scaled.size(f.Img_fan, 250, 108);
    f.Img_fan.Visible = false;
    scaled.place(f.Img_fan, 460, 304);
    f.Img_fan.Stretch = reduced;

    // The props exit and result state are reset along with the layout.
    client.economy.g_bPropExitPending = false;
    client.economy.g_PropResultState = 0;

    // Declare buttons.
    auto& j0 = f.jiaozhu[0];
    scaled.size(j0, 29, 26);
    // The declare row sits one button height below design row 470: 496 at full scale, with the
    // first button at 450.
    j0.Top = 470 * sy + j0.Height;
    j0.Left = (reduced ? 425 : 450) * sx;
    for (int i = 1; i <= 5; ++i) {
        auto& b = f.jiaozhu.load(i);
        f.Pic1.bringToFront(b);
        scaled.size(b, i == 5 ? 36 : 29, 26);
        // Each button sits 29 design pixels right of the one before; button 5, the wider one, is
        // last, so nothing follows its extra width.
        b.Left = f.jiaozhu[i - 1].Left + 29 * sx;
        b.Top = j0.Top;
    }
    for (int i = 0; i <= 5; ++i) {
        // Pictures are counted down: button 0 takes 908 and button 5 takes 898.
        loadPicture(client, 908 - 2 * i, f.jiaozhu[i]);
        f.jiaozhu[i].Visible = false;
    }

    // Goods button.
    if (reduced) {
        // The goods button is scaled from its current size, not from a design size; at full scale
        // it keeps the size it has.
        f.Bank.Width *= sx;
        f.Bank.Height *= sy;
    }
    scaled.place(f.Bank, 698, 659);
    f.Bank.Visible = true;
    f.Pic1.bringToFront(f.Bank);

    f.lbl_matchtime.Caption.clear();
    f.lbl_matchtime.Visible = false;
}

// Reads imgLocation.Top and avatar 2's place, both set by LayoutSeatControls, so it must run after
// it.
void LayoutPlayControls(app::Client& client) {
    auto& f = client.MainForm();
    auto& t = client.table;
    const double sx = client.foundations.g_ScaleX;
    const double sy = client.foundations.g_ScaleY;
    const bool reduced = client.foundations.g_ScaleX < 1.0f;
    const auto& op = client.foundations.OperationPicId;
    const Scaled scaled{sx, sy};

    // Turn countdown, below the table until the dispatcher places it.
    scaled.size(f.Time_Img, 81, 38);
    // At design top 778, the countdown is past the 768-high table.
    scaled.place(f.Time_Img, 920, 668 + 90 + 20);
    scaled.size(f.Number, 24, 24);
    f.Number.Left = f.Time_Img.Left + 48 * sx;
    f.Number.Top = f.Time_Img.Top + 5 * sy;
    if (reduced) {
        f.Number.Font.Size = 12;
        // At the reduced scale this gives 521.9 + 37.5 + 2, about 561.4, in place of the value
        // taken from Time_Img.
        f.Number.Left = 668 * sy + 48 * sx + 2;
    }
    f.Time_Img.Visible = false;
    f.Number.Visible = false;

    // Play buttons; each takes its picture's size, and the places follow from it.
    auto& o0 = f.Operation[0];
    o0.Top = 470 * sy;
    o0.Left = (reduced ? 475 : 500) * sx;
    loadPicture(client, op[0], o0);
    o0.Visible = false;
    o0.Enabled = false;
    // Made afresh as copies of button 0 as it is now, even where the window held them already.
    for (int i = 1; i <= 4; ++i) {
        f.Operation.unload(i);
        f.Operation.load(i);
    }
    const double screenWidth = client.svc.screen.size().width;
    // Buttons 0 and 1 take one size, and buttons 3 and 4 another, stacked at the right screen
    // edge; button 2 keeps the size and place it was copied with.
    for (int i = 0; i <= 4; ++i) {
        auto& b = f.Operation[i];
        t.g_OpHover[i] = 0;
        if (i <= 1) {
            if (reduced)
                scaled.size(b, 65, 45);
            else
                scaled.size(b, 60, 40);
            loadPicture(client, op[2 * i], b);
            // Button 1 sits 1.3 button-0 widths left of button 0. At full scale, with a width of
            // 60, that is 500 - 78 = 422.
            f.Operation[1].Top = o0.Top;
            f.Operation[1].Left = o0.Left - 1.3 * o0.Width;
        } else if (i >= 3) {
            if (reduced)
                scaled.size(b, 72, 33);
            else
                scaled.size(b, 62, 25);
            loadPicture(client, op[2 * i], b);
            // Buttons 3 and 4 stack upward from 35 above imgLocation. At full scale (top 654,
            // height 25), button 3 is at 591.5 and button 4 at 564; the left comes from the real
            // screen width, not a design width.
            b.Top = f.imgLocation.Top - 35 * sy - (i - 2) * b.Height * 1.1;
            b.Left = screenWidth - b.Width - 10;
        }
        b.Enabled = false;
        b.Visible = false;
    }

    // Full scale only.
    if (!reduced) {
        // At full scale, these fixed places replace the computed ones for buttons 2 to 4, and
        // buttons 3 and 4 are shown.
        f.ImageGaiPai.Move(450, 440);
        loadPicture(client, 193, f.ImageGaiPai);
        f.ImageGaiPai.Visible = false;
        f.imgKanDiPai.Move(950, 534);
        f.imgKanDiPai.Visible = false;
        f.Operation[2].Move(950, 570);
        f.Operation[2].Visible = false;
        f.Operation[3].Move(950, 565);
        f.Operation[3].Visible = true;
        f.Operation[4].Move(950, 595);
        f.Operation[4].Visible = true;
    }

    // Card rows.
    for (int k = 1; k <= 32; ++k)
        for (int s = 0; s <= 3; ++s) f.cardImage(s).load(k);
    for (int k = 0; k <= 32; ++k) {
        scaled.size(f.cardImage0[k], 90, 120);
        f.cardImage0[k].Visible = false;
        for (int s = 1; s <= 3; ++s) {
            scaled.size(f.cardImage(s)[k], 80, 108);
            f.cardImage(s)[k].Visible = false;
        }
    }

    // Speech pictures.
    scaled.place(f.Speak[0], 94, 513);
    scaled.place(f.Speak[1], 8, 280);
    auto& tou2 = f.Tou[2];
    // At full scale, avatar 2 at (350, 15), size 70 by 62, puts this at left 406, top 64.6.
    f.Speak[2].Top = tou2.Top + 0.8 * tou2.Height;
    f.Speak[2].Left = tou2.Left + 0.8 * tou2.Width;
    for (int i = 0; i <= 2; ++i) f.Speak[i].Visible = false;

    // System-message lines; the second sits under the first as the first really is.
    auto& m0 = f.Sysmsg[0];
    auto& m1 = f.Sysmsg[1];
    // Each line is half a slot: 13 at full scale, and (20 × 0.78125 + 4) / 2, about 9.8, when
    // reduced.
    m0.Height = reduced ? (20 * sy + 4) / 2 : 26.0 / 2;
    m1.Height = m0.Height;
    m0.Top = reduced ? 696 * sy - 2 : 696 * sy;
    m1.Top = m0.Top + m0.Height;
    scaled.size(f.Lbchat, 25, 33);
    scaled.place(f.Lbchat, 594, 695);
    m0.Width = 281 * sx;
    m0.Left = 312 * sx;
    m1.Width = m0.Width;
    m1.Left = m0.Left;
    m0.Visible = m1.Visible = true;

    // Window font and the chat box.
    f.Font.Size = 10;
    f.Chat.Visible = true;
    f.Chat.Height = reduced ? 25 : 33 * sy;
    f.Chat.Width = 250 * sx;
    f.Chat.Left = 312 * sx;
    f.Chat.Top = 732 * sy;

    // Advertisement corner.
    scaled.size(f.Bird, 82, 80);
    scaled.place(f.Bird, 936, 680);
    f.Bird.Visible = true;
    f.Pic1.bringToFront(f.Bird);
    // The browser sits 2 pixels inside the corner, at the same scaled size.
    f.WebBrowser1.Top = f.Bird.Top + 2;
    f.WebBrowser1.Left = f.Bird.Left + 2;
    scaled.size(f.WebBrowser1, 82, 80);

    // Declaring display.
    auto declaring = [&](ui::Image& img) {
        if (reduced)
            scaled.size(img, 45, 60);
        else
            scaled.size(img, 54, 72);
        img.Visible = false;
        img.Stretch = true;
    };
    declaring(f.imgJiaoZhu[0]);
    // Sixteen declaring images in all, each sized, hidden and stretched on its own.
    for (int i = 1; i <= 15; ++i) declaring(f.imgJiaoZhu.load(i));

    // Points cards.
    scaled.size(f.imgDeFen[0], 9, 24);
    f.imgDeFen[0].Visible = false;
    f.imgDeFen[0].Stretch = true;
    // Member 0 is set up before members 1 to 23 are loaded, because loads copy it as it is at that
    // moment.
    for (int i = 1; i <= 23; ++i) f.imgDeFen.load(i);

    for (int i = 0; i <= 1; ++i) {
        auto& d = f.imgXianShiDiPai[i];
        // Unlike the declaring images, the reduced scale takes the larger design size here: 54 by
        // 72 becomes about 42 by 56, against 45 by 60 at full scale.
        if (reduced)
            scaled.size(d, 54, 72);
        else
            scaled.size(d, 45, 60);
        d.Visible = false;
        d.Stretch = true;
    }

    client.table.g_HandCount = 0;
    if (reduced) {
        // At the reduced scale, the kitty-view button gets a fixed 50 by 22 pixels, unscaled.
        f.imgKanDiPai.Width = 50;
        f.imgKanDiPai.Height = 22;
        f.imgKanDiPai.Stretch = true;
    }

    // Wealth display.
    scaled.place(f.Imgwealth, 3, 174);
    f.Pic1.bringToFront(f.Imgwealth);
    f.Imgwealth.Visible = false;
    // The left is 55 at full scale and 53 × 0.78125, about 41.4, when reduced.
    f.lbwealth.Left = (reduced ? 53 : 55) * sx;
    f.lbwealth.Font.Size = 18;
    f.lbwealth.Top = f.Imgwealth.Top + 3 * sy;
    f.Pic1.bringToFront(f.lbwealth);
    f.lbwealth.Visible = false;

    // Banners and notices.
    static const int bannerTops[3] = {280, 312, 344};
    for (int i = 0; i <= 2; ++i) {
        f.lbfont[i].Visible = false;
        f.lbfont[i].Top = bannerTops[i] * sy;
    }
    f.lblTishi[0].Visible = false;
    f.lblTishi[1].Visible = false;
    // Reduced: 424 × 0.78125 - 10 = 321.25; full scale: 424.
    for (int i = 0; i <= 2; ++i) f.lbfont[i].Left = reduced ? 424 * sx - 10 : 424;

    // All wealth rates start at zero with the layout.
    client.table.WealthRate.fill(0);
}

}  // namespace table
