/*
 * Builds the economy's controls on the table and then connects their events. DesignEconomyControls
 * puts the purchase panel, the stake bar's controls, the stake-rules popup, the prize-ranking
 * panel and button, and the jade task panel into their parent pictures. It sets their colours,
 * fonts, visibility and positions, and loads the extra elements of two control arrays.
 * wireEconomyControls connects the stake bar's hover, popup and key events and the bank button. It
 * then calls wireStakeAndPrizeControls for the purchase panel, the stake buttons, the winners
 * list, the VIP popup and the exchange button.
 */
#include "economy/table_design.h"

#include "app/client.h"
#include "economy/chip_layout.h"
#include "economy/goods_form.h"
#include "economy/purchase.h"
#include "economy/stakes.h"

namespace economy {

namespace {

// BackStyle 0 lets the parent picture show through behind the label's text.
void transparentLabel(ui::Label& l, double size, ui::Color color) {
    l.BackStyle = 0;
    l.ForeColor = color;
    l.Font.Name = "MS Sans Serif";
    l.Font.Size = size;
}

}  // namespace

void DesignEconomyControls(table::MainForm& f) {
    // The purchase panel.
    f.Pic1.add(f.Pic_buy);
    f.Pic_buy.Visible = false;
    f.Pic_buy.BackStyle = 0;  // its rounded picture over the table
    f.Pic_buy.BorderStyle = 0;
    f.Pic_buy.BackColor = ui::rgb(60, 40, 20);
    for (ui::Control* c : std::initializer_list<ui::Control*>{
             &f.Img_buy_reduce_bt, &f.Txt_buy_num, &f.Img_buy_add_bt, &f.Lb_buy_all, &f.Lb_buy_my,
             &f.Img_buy_buy_bt, &f.Img_buy_close_bt})
        f.Pic_buy.add(*c);
    f.Txt_buy_num.Font.Name = "MS Sans Serif";
    f.Txt_buy_num.ForeColor = ui::rgb(255, 255, 255);
    f.Txt_buy_num.BackColor = ui::rgb(128, 64, 0);
    transparentLabel(f.Lb_buy_all, 12, ui::rgb(255, 255, 0));
    f.Lb_buy_all.Align = ui::Alignment::Center;
    transparentLabel(f.Lb_buy_my, 12, ui::rgb(192, 192, 0));
    f.Lb_buy_my.Align = ui::Alignment::Center;
    // Element 0 of the array stays hidden, and the two loaded elements 1 and 2 are shown.
    f.img_chzhi[0].Visible = false;
    f.img_chzhi[0].MousePointer = 99;
    f.img_chzhi.load(1).Visible = true;
    f.img_chzhi.load(2).Visible = true;

    // The stake bar's controls.
    f.Pic_prize.BorderStyle = 0;
    f.Pic_prize.BackStyle = 0;
    f.Pic_prize.BackColor = ui::rgb(58, 42, 28);
    for (ui::Control* c : std::initializer_list<ui::Control*>{
             &f.Img_yan, &f.Txt_chip, &f.Img_reduce_bt, &f.Img_add_bt, &f.Img_chip_bt,
             &f.Lb_mysmoke, &f.Img_buy_bt})
        f.Pic_prize.add(*c);
    f.Txt_chip.Font.Name = "MS Sans Serif";
    f.Txt_chip.ForeColor = ui::rgb(128, 255, 255);
    f.Txt_chip.BackColor = ui::rgb(0, 0, 0);
    transparentLabel(f.Lb_mysmoke, 12, ui::rgb(128, 255, 255));
    // The font, the colour and Bold are set on element 0 before elements 1..11 are loaded, and
    // AutoSize is set only after the loads.
    transparentLabel(f.Lb_prize[0], 12, ui::rgb(0, 255, 0));
    f.Lb_prize[0].Font.Bold = true;
    f.Lb_prize[0].Visible = false;
    for (int i = 1; i <= 11; ++i) f.Lb_prize.load(i);
    f.Lb_prize[0].AutoSize = true;
    for (ui::Image* b :
         {&f.Img_yan, &f.Img_reduce_bt, &f.Img_add_bt, &f.Img_chip_bt, &f.Img_buy_bt,
          &f.Img_buy_reduce_bt, &f.Img_buy_add_bt, &f.Img_buy_buy_bt, &f.Img_buy_close_bt})
        b->MousePointer = 99;
    // Places the bar and the panel at their designed size, with scale 1 in both directions.
    PlaceStakeBarAndPurchasePanel(f, 1.0, 1.0);

    // The stake-rules popup.
    f.Pic1.add(f.Pic_chipinfo);
    f.Pic_chipinfo.Visible = false;
    f.Pic_chipinfo.BackStyle = 0;  // its rounded picture over the table
    f.Pic_chipinfo.BackColor = ui::rgb(20, 36, 68);
    f.Pic_chipinfo.Move(300, 170, 437, 367);
    f.Pic_chipinfo.add(f.lb_chipinfo);
    f.lb_chipinfo.BackStyle = 0;
    f.lb_chipinfo.WordWrap = true;
    f.lb_chipinfo.ForeColor = ui::rgb(191, 205, 219);  // the system's inactive-border colour
    f.lb_chipinfo.Font.Size = 18;
    f.lb_chipinfo.Move(16, 80, 417, 265);

    // The prize-ranking panel and its button.
    f.Pic1.add(f.Pic_prizesort);
    f.Pic_prizesort.Visible = false;
    f.Pic_prizesort.BackStyle = 0;  // its rounded picture over the table
    f.Pic_prizesort.BackColor = ui::rgb(20, 36, 68);
    f.Pic_prizesort.Move(150, 200, 717, 293);
    f.Pic1.add(f.bt_prizesort);
    f.bt_prizesort.Move(930, 622, 97, 33);
    f.bt_prizesort.MousePointer = 99;

    // The jade task panel, never shown.
    f.Pic1.add(f.Pic_Jadetask);
    // The panel stays hidden, so laJadetaskname, the only label left visible, is not seen either.
    f.Pic_Jadetask.Visible = false;
    f.Pic_Jadetask.BackColor = ui::rgb(16, 64, 32);
    f.Pic_Jadetask.Move(680, 88, 200, 70);
    for (ui::Label* l : {&f.LbJadedesk, &f.LbJadeprize, &f.laJadetaskname}) {
        f.Pic_Jadetask.add(*l);
        l->BackStyle = 0;
        l->Align = ui::Alignment::Center;
    }
    f.LbJadedesk.Caption = "最后一张牌出单3并获胜可获得";
    f.LbJadedesk.ForeColor = ui::rgb(255, 255, 255);
    f.LbJadedesk.Visible = false;
    f.LbJadedesk.Move(4, 8, 192, 18);
    f.LbJadeprize.Caption = "翡翠任务描述";
    f.LbJadeprize.ForeColor = ui::rgb(255, 255, 255);
    f.LbJadeprize.Visible = false;
    f.LbJadeprize.Move(4, 36, 192, 18);
    f.laJadetaskname.Caption = "翡翠任务名称";
    f.laJadetaskname.ForeColor = ui::rgb(0, 0, 255);
    f.laJadetaskname.Move(4, 74, 192, 18);
}

void wireEconomyControls(app::Client& c) {
    auto& f = c.MainForm();
    app::Client* cp = &c;
    f.Img_yan.Click = [cp] { Img_yan_Click(*cp); };
    f.Img_yan.MouseMove = [cp](int, int, double, double) { Img_yan_MouseMove(*cp); };
    f.Img_add_bt.MouseMove = [cp](int, int, double, double) { Img_add_bt_MouseMove(*cp); };
    f.Img_reduce_bt.MouseMove = [cp](int, int, double, double) { Img_reduce_bt_MouseMove(*cp); };
    f.Img_chip_bt.MouseMove = [cp](int, int, double, double) { Img_chip_bt_MouseMove(*cp); };
    f.Img_buy_bt.MouseMove = [cp](int, int, double, double) { Img_buy_bt_MouseMove(*cp); };
    // The index of the Lb_prize element under the pointer is ignored; each element opens the same
    // popup.
    f.Lb_prize.MouseMove = [cp](int, int, int, double, double) { Lb_prize_MouseMove(*cp); };
    f.Pic_prize.MouseMove = [cp](int, int, double x, double y) { Pic_prize_MouseMove(*cp, x, y); };
    f.Pic_chipinfo.KeyDown = [cp](int& keyCode, int) { Pic_chipinfo_KeyDown(*cp, keyCode); };
    f.Bank.ToolTipText = "单击打开您的道具仓库";
    f.Bank.MousePointer = 99;
    f.Bank.Click = [cp] { Bank_Click(*cp); };
    f.Bank.MouseMove = [cp](int, int, double, double) { Bank_MouseMove(*cp); };
    // The rest of the economy's events are connected after the stake bar's hover and popup events.
    wireStakeAndPrizeControls(c);
}

}  // namespace economy
