// Cigarette purchase: immediate between hands, an order sent with the hand result during one.
#include "economy/purchase.h"

#include <algorithm>
#include <cmath>

#include "app/client.h"
#include "economy/box_numbers.h"
#include "economy/goods.h"
#include "economy/stakes.h"
#include "foundations/frame.h"
#include "foundations/pictures.h"
#include "foundations/sysmsg.h"
#include "matches/matches.h"

namespace economy {

namespace {

// The coins above the room base; this can be negative when the coins are below it.
double available(app::Client& c) {
    return c.foundations.Detail[0].coin - c.economy.roombase;
}

std::int32_t price(app::Client& c) {
    return GetGoodsValue(c, kCigarette);
}

std::int32_t maxBuy(app::Client& c) {
    // For example, 1150 available at price 100 gives 11.5, which the default rounding makes 12.
    // 1050 gives 10.5, which rounds to the even 10.
    return MaxBuyNum(available(c), price(c));
}

// Writes a box; writing its current text again raises no change.
void writeBox(ui::TextBox& box, const std::string& text) {
    if (box.Text.get() == text)
        return;
    box.setText(text);
}

// Loads a GIF resource by number into the image.
void loadGif(app::Client& c, int number, ui::Image& image) {
    foundations::LoadResGif(c, number, "GIF", image);
}

void hover(app::Client& c, ui::Image& button, int picture) {
    // The Tag holds "1" while the hover picture is shown, so repeated mouse moves do not reload
    // it.
    if (BoxValue(button.Tag.get()) == 1)
        return;
    loadGif(c, picture, button);
    button.Tag = "1";
}

void restore(app::Client& c, ui::Image& button, int picture) {
    if (BoxValue(button.Tag.get()) == 0)
        return;
    loadGif(c, picture, button);
    button.Tag = "0";
}

void showPanel(app::Client& c) {
    auto& f = c.MainForm();
    // Placed like the rest of the panel, with the table's scale.
    f.Pic_buy.Left = 408 * c.foundations.g_ScaleX;
    f.Pic_buy.Top = 376 * c.foundations.g_ScaleY;
    f.Pic_buy.Visible = true;
    f.Pic1.bringToFront(f.Pic_buy);
}

// Applies the count rule to the box's value and returns it.
std::int32_t countNow(app::Client& c) {
    auto& f = c.MainForm();
    // The count rule gets the box value, whether a hand is running, the count already ordered in
    // this hand and the most the coins can buy.
    const std::int32_t v = PurchaseCount(BoxValue(f.Txt_buy_num.Text.get()), c.table.g_bInHand,
                                         c.economy.g_buy_smoke_num, maxBuy(c));
    writeBox(f.Txt_buy_num, WholeText(v));
    return v;
}

}  // namespace

std::int32_t MaxBuyNum(double available, std::int32_t price) {
    double n = 1;
    // The result is 1 when the price is not positive or the coins do not exceed one price, and it
    // is capped at kMaxBuy.
    if (price > 0 && available > price)
        n = std::nearbyint(available / price);
    return static_cast<std::int32_t>(std::clamp(n, 1.0, static_cast<double>(kMaxBuy)));
}

// Between hands, the count is kept in [1, maxBuy]. In a hand, typed plus pending must stay within
// maxBuy: pending 5, maxBuy 8 and typed 10 give 3. Pending 8 gives 0, which the next round keeps.
std::int32_t PurchaseCount(double typed, bool inHand, std::int32_t pending, std::int32_t maxBuy) {
    std::int64_t v = static_cast<std::int64_t>(std::trunc(typed));
    // The rule runs again on each text it writes, until the text stays.
    for (int round = 0; round < 4; ++round) {
        std::int64_t next = v;
        if (!inHand) {
            if (v <= 0)
                next = 1;
            else if (v > maxBuy)
                next = maxBuy;
        } else if (v + pending <= 0) {
            next = 1;
        } else if (v + pending > maxBuy) {
            const std::int64_t r = std::int64_t{maxBuy} - pending;
            next = r >= 1 ? r : 0;
        }
        if (next == v)
            break;
        v = next;
    }
    return static_cast<std::int32_t>(v);
}

// A frame for command 93: kind as one byte at offset 16, then item and count as little-endian
// 32-bit values at offsets 17 and 21.
void Send93(app::Client& c, int kind, int item, std::int32_t count) {
    foundations::FrameBuilder b;
    b.command(93);
    b.byte(16, static_cast<std::uint8_t>(kind));
    b.le32(17, static_cast<std::uint32_t>(item));
    b.le32(21, static_cast<std::uint32_t>(count));
    matches::SendMatchCmd(c, b.frame());
}

void WritePurchaseTotals(app::Client& c) {
    auto& f = c.MainForm();
    const double v = BoxValue(f.Txt_buy_num.Text.get());
    f.Lb_buy_all.Caption = "合计：" + WholeText(v * price(c));
    const double coin = c.foundations.Detail[0].coin;
    // When the coins are below the room base, the raw coin count is shown instead of a negative
    // amount.
    const double shown = coin >= c.economy.roombase ? coin - c.economy.roombase : coin;
    f.Lb_buy_my.Caption = "可用金额：" + WholeText(shown) + "金";
}

void Txt_buy_num_Change(app::Client& c) {
    auto& f = c.MainForm();
    const std::string text = f.Txt_buy_num.Text.get();
    const std::int32_t v =
        PurchaseCount(BoxValue(text), c.table.g_bInHand, c.economy.g_buy_smoke_num, maxBuy(c));
    if (WholeText(v) != text) {
        // The nested run of the rule on the new text writes the totals.
        f.Txt_buy_num.setText(WholeText(v));
        return;
    }
    WritePurchaseTotals(c);
}

void Txt_buy_num_KeyPress(app::Client&, int& keyAscii) {
    // Only digits and backspace (8) get through. Any other key is turned into 0, so the box never
    // receives it.
    if ((keyAscii >= '0' && keyAscii <= '9') || keyAscii == 8)
        return;
    keyAscii = 0;
}

void OpenPurchaseFromStake(app::Client& c) {
    auto& f = c.MainForm();
    // Without a positive price the panel is not shown, but the box and totals are still reset.
    if (price(c) > 0)
        showPanel(c);
    f.Lb_buy_all.Caption = "";
    writeBox(f.Txt_buy_num, "1");
    WritePurchaseTotals(c);
}

void Img_buy_bt_Click(app::Client& c) {
    auto& f = c.MainForm();
    // The button toggles the panel: a second click hides it.
    if (f.Pic_buy.Visible) {
        f.Pic_buy.Visible = false;
        return;
    }
    if (price(c) == 0)
        return;
    showPanel(c);
    f.Lb_buy_all.Caption = "";
    writeBox(f.Txt_buy_num, "1");
    WritePurchaseTotals(c);
}

void Img_buy_add_bt_Click(app::Client& c) {
    auto& f = c.MainForm();
    // Steps up to the next multiple of 100: 37 becomes 100 and 250 becomes 300. The count rule
    // then caps the result.
    std::int64_t n =
        static_cast<std::int64_t>(std::trunc(BoxValue(f.Txt_buy_num.Text.get()))) + 100;
    n -= n % 100;
    writeBox(f.Txt_buy_num, WholeText(static_cast<double>(n)));
    countNow(c);
    WritePurchaseTotals(c);
}

void Img_buy_reduce_bt_Click(app::Client& c) {
    auto& f = c.MainForm();
    const double v = BoxValue(f.Txt_buy_num.Text.get());
    // Counts below 100 stay as they are. 250 becomes 150, and exactly 100 becomes 1 instead of 0.
    if (v >= 100) {
        const double n = std::trunc(v - 100);
        writeBox(f.Txt_buy_num, n <= 0 ? "1" : WholeText(n));
    }
    WritePurchaseTotals(c);
}

void Img_buy_buy_bt_Click(app::Client& c) {
    auto& f = c.MainForm();
    auto& e = c.economy;
    const std::int32_t p = price(c);
    // Buying needs at least one price's worth of available coins, in a hand as well as between
    // hands.
    if (available(c) < p) {
        foundations::ShowSysMsg(c, "您的可用金额不足！");
        return;
    }
    const std::int32_t most = maxBuy(c);
    const std::int32_t v = countNow(c);
    if (c.table.g_bInHand) {
        if (v <= 0)
            return;
        // In a hand, nothing is sent: the count is added to the pending order, which is confirmed
        // only while it stays within the most the coins can buy.
        e.g_buy_smoke_num += v;
        if (e.g_buy_smoke_num > 0 && e.g_buy_smoke_num <= most) {
            e.g_bSmokeOrder = true;
            foundations::ShowSysMsg(c, "您提交购买" + std::to_string(e.g_buy_smoke_num) +
                                           "根香烟的订单，游戏结束时交易生效！");
        }
        return;
    }
    if (v < 1)
        return;
    // Between hands, the purchase is sent at once, and the shown available amount drops by price
    // times count when something is left.
    Send93(c, 2, kCigarette, v);
    const double left = available(c) - static_cast<double>(p) * v;
    if (left > 0)
        f.Lb_buy_my.Caption = "可用金额：" + WholeText(left) + "金";
}

void Img_buy_close_bt_Click(app::Client& c) {
    c.MainForm().Pic_buy.Visible = false;
}

void Pic_buy_KeyDown(app::Client& c, int keyCode) {
    auto& f = c.MainForm();
    // 27 is the Escape key code; it closes the panel only while the panel is shown.
    if (keyCode == 27 && f.Pic_buy.Visible)
        f.Pic_buy.Visible = false;
}

// Moving over the panel's background puts the normal pictures back on the buttons. Two more images
// in img_chzhi are reset the same way, through their Tag flag.
void Pic_buy_MouseMove(app::Client& c) {
    auto& f = c.MainForm();
    restore(c, f.Img_buy_add_bt, 770);
    restore(c, f.Img_buy_reduce_bt, 772);
    restore(c, f.Img_buy_buy_bt, 778);
    for (int i = 1; i <= 2; ++i) {
        if (ui::Image* b = f.img_chzhi.get(i); b && BoxValue(b->Tag.get()) != 0) {
            loadGif(c, 805 + 3 * i, *b);
            b->Tag = "0";
        }
    }
}

void Img_buy_add_bt_MouseMove(app::Client& c) {
    hover(c, c.MainForm().Img_buy_add_bt, 771);
}

void Img_buy_reduce_bt_MouseMove(app::Client& c) {
    hover(c, c.MainForm().Img_buy_reduce_bt, 773);
}

void Img_buy_buy_bt_MouseMove(app::Client& c) {
    hover(c, c.MainForm().Img_buy_buy_bt, 779);
}

}  // namespace economy
