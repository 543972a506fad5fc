// The goods catalogue and the prize exchange as the table loads and puts them away.
#include "economy/windows.h"

#include "app/client.h"

namespace economy {

void LoadGoodsWindow(app::Client& c) {
    c.FrmGoods();
}

void HideExchangeWindow(app::Client& c) {
    c.exchangeFrm().Hide();
}

}  // namespace economy
