// The cigarette-rules popup over the stake bar and the bar's hover pictures.
#include "app/client.h"
#include "economy/box_numbers.h"
#include "economy/goods.h"
#include "economy/props.h"
#include "economy/stakes.h"
#include "foundations/pictures.h"

namespace economy {

namespace {

constexpr std::int32_t kFallbackPrice = 200;

// The numeric value of a button's tag (a tag that starts with no number counts 0).
double tagValue(const ui::Control& c) {
    return BoxValue(c.Tag.get());
}

void loadGif(app::Client& c, int number, ui::Image& image) {
    foundations::LoadResGif(c, number, "GIF", image);
}

void showPopup(app::Client& c) {
    auto& f = c.MainForm();
    f.Pic_chipinfo.Visible = true;
    f.Pic1.bringToFront(f.Pic_chipinfo);
}

// A hover picture shown when the tag is not "1".
void hover(app::Client& c, ui::Image& button, int picture) {
    // Tag "1" marks the hover picture as already shown, so repeated mouse moves do not load it
    // again.
    if (tagValue(button) == 1)
        return;
    loadGif(c, picture, button);
    button.Tag = "1";
}

// The normal picture shown back when the tag is not "0".
void restore(app::Client& c, ui::Image& button, int picture) {
    if (tagValue(button) == 0)
        return;
    loadGif(c, picture, button);
    button.Tag = "0";
}

}  // namespace

std::string StakeRulesText(std::int32_t price) {
    return "1.系统默认下注为1支香烟，玩家可以更改默认下注数，下局生效；\r\n"
           "2.最小房间最高下注为每局99支香烟，较大房间最高下注为每局499支香烟；\r\n"
           "3.下注后在该局牌局胜利后可抽奖，抽奖次数为该局下注数；\r\n"
           "4.抽奖可以获得金币、翡翠，最高可获得百万翡翠大奖！\r\n"
           "5.每支香烟价值" +
           std::to_string(price) + "金币。";
}

std::int32_t StakeRulesPrice(app::Client& c) {
    // Item 3 is the cigarette; a price of 0 from the catalogue is shown as 200.
    const std::int32_t p = GetGoodsValue(c, 3);
    return p == 0 ? kFallbackPrice : p;
}

bool InPrizeDigitsArea(double xTwips, double yTwips) {
    return xTwips >= 350 && xTwips <= 2160 && yTwips >= 100 && yTwips <= 360;
}

void Img_yan_Click(app::Client& c) {
    auto& f = c.MainForm();
    if (f.Pic_chipinfo.Visible) {
        f.Pic_chipinfo.Visible = false;
        return;
    }
    // A click only toggles the popup and leaves its Tag as it is.
    f.lb_chipinfo.Caption = "";
    f.lb_chipinfo.Caption = StakeRulesText(StakeRulesPrice(c));
    showPopup(c);
}

void Lb_prize_MouseMove(app::Client& c) {
    auto& f = c.MainForm();
    if (f.Pic_chipinfo.Visible)
        return;
    showPopup(c);
    // Tag "1" marks the popup as opened by pointing, so that Pic_prize_MouseMove closes it again
    // when the pointer leaves the digits.
    f.Pic_chipinfo.Tag = "1";
}

void Pic_prize_MouseMove(app::Client& c, double x, double y) {
    auto& f = c.MainForm();
    // The bar is scaled with the table: its points are measured back in designed twips.
    const double xTwips = x * 15 / c.foundations.g_ScaleX;
    const double yTwips = y * 15 / c.foundations.g_ScaleY;
    if (InPrizeDigitsArea(xTwips, yTwips)) {
        if (!f.Pic_chipinfo.Visible) {
            showPopup(c);
            f.Pic_chipinfo.Tag = "1";
        }
    } else if (f.Pic_chipinfo.Visible && f.Pic_chipinfo.Tag.get() == "1") {
        f.Pic_chipinfo.Visible = false;
    }
    // Moving over the bar's background means the pointer has left the buttons, so their normal
    // pictures are shown back.
    restore(c, f.Img_add_bt, 770);
    restore(c, f.Img_reduce_bt, 772);
    // Only tag 1 is reset, so after a confirm the button, tagged "2", keeps its picture.
    if (tagValue(f.Img_chip_bt) == 1) {
        loadGif(c, 774, f.Img_chip_bt);
        f.Img_chip_bt.Tag = "0";
    }
    restore(c, f.Img_buy_bt, 766);
    restore(c, f.Img_yan, 753);
}

void Pic_chipinfo_KeyDown(app::Client& c, int keyCode) {
    auto& f = c.MainForm();
    // Key code 27 is Esc.
    if (keyCode == 27 && f.Pic_chipinfo.Visible)
        f.Pic_chipinfo.Visible = false;
}

void Img_yan_MouseMove(app::Client& c) {
    hover(c, c.MainForm().Img_yan, 752);
}

void Img_add_bt_MouseMove(app::Client& c) {
    hover(c, c.MainForm().Img_add_bt, 771);
}

void Img_reduce_bt_MouseMove(app::Client& c) {
    hover(c, c.MainForm().Img_reduce_bt, 773);
}

void Img_chip_bt_MouseMove(app::Client& c) {
    auto& f = c.MainForm();
    // A disabled button, or one tagged 1 or 2, keeps its current picture.
    if (!f.Img_chip_bt.Enabled || tagValue(f.Img_chip_bt) != 0)
        return;
    loadGif(c, 775, f.Img_chip_bt);
    f.Img_chip_bt.Tag = "1";
}

void Img_buy_bt_MouseMove(app::Client& c) {
    hover(c, c.MainForm().Img_buy_bt, 767);
}

}  // namespace economy
