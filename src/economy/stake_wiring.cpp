// The events of the purchase panel, the stake bar, the winners list, the VIP popup and the
// jade-exchange button.
#include "app/client.h"
#include "economy/exchange_form.h"
#include "economy/portal.h"
#include "economy/purchase.h"
#include "economy/winners.h"

namespace economy {

// Each handler captures a raw pointer to the client, so the client has to outlive the form's
// events.
void wireStakeAndPrizeControls(app::Client& c) {
    auto& f = c.MainForm();
    app::Client* cp = &c;
    // Adapts a handler that takes only the client to the mouse-event signature, discarding the
    // event's four arguments, including the point.
    auto move = [cp](void (*handler)(app::Client&)) {
        return [cp, handler](int, int, double, double) { handler(*cp); };
    };
    f.Img_buy_bt.Click = [cp] { Img_buy_bt_Click(*cp); };
    f.Txt_buy_num.onChange = [cp] { Txt_buy_num_Change(*cp); };
    f.Txt_buy_num.KeyPress = [cp](int& key) { Txt_buy_num_KeyPress(*cp, key); };
    f.Img_buy_add_bt.Click = [cp] { Img_buy_add_bt_Click(*cp); };
    f.Img_buy_reduce_bt.Click = [cp] { Img_buy_reduce_bt_Click(*cp); };
    f.Img_buy_buy_bt.Click = [cp] { Img_buy_buy_bt_Click(*cp); };
    f.Img_buy_close_bt.Click = [cp] { Img_buy_close_bt_Click(*cp); };
    // The key is passed on by value, so the handler cannot change or cancel it.
    f.Pic_buy.KeyDown = [cp](int& key, int) { Pic_buy_KeyDown(*cp, key); };
    f.Pic_buy.MouseMove = move(Pic_buy_MouseMove);
    f.Img_buy_add_bt.MouseMove = move(Img_buy_add_bt_MouseMove);
    f.Img_buy_reduce_bt.MouseMove = move(Img_buy_reduce_bt_MouseMove);
    f.Img_buy_buy_bt.MouseMove = move(Img_buy_buy_bt_MouseMove);
    // In control arrays the handlers receive the element's index.
    f.img_chzhi.Click = [cp](int i) { img_chzhi_Click(*cp, i); };
    f.img_chzhi.MouseMove = [cp](int i, int, int, double, double) { img_chzhi_MouseMove(*cp, i); };

    // The stake buttons' writes to the box come back through this change event, which applies the
    // box rule.
    f.Txt_chip.onChange = [cp] { Txt_chip_Change(*cp); };
    f.Img_add_bt.Click = [cp] { Img_add_bt_Click(*cp); };
    f.Img_reduce_bt.Click = [cp] { Img_reduce_bt_Click(*cp); };
    f.Img_chip_bt.Click = [cp] { Img_chip_bt_Click(*cp); };

    f.bt_prizesort.Click = [cp] { bt_prizesort_Click(*cp); };
    f.bt_prizesort.MouseMove = move(bt_prizesort_MouseMove);
    f.Pic_prizesort.KeyDown = [cp](int& key, int) { Pic_prizesort_KeyDown(*cp, key); };

    f.img_vip.Click = [cp](int i) { img_vip_Click(*cp, i); };
    f.img_vipclose.Click = [cp] { img_vipclose_Click(*cp); };
    f.img_vipshow.MouseMove = move(img_vipshow_MouseMove);
    f.img_buyvip.MouseMove = move(img_buyvip_MouseMove);
    f.img_vipclose.MouseMove = move(img_vipclose_MouseMove);
    f.img_buyvip.Click = [cp] { img_buyvip_Click(*cp); };

    // MouseUp goes through the same adapter, so the button and the point are ignored.
    f.ImgJadeExch.MouseUp = move(ImgJadeExch_MouseUp);
    f.ImgJadeExch.MouseMove = move(ImgJadeExch_MouseMove);
}

}  // namespace economy
