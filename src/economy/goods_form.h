// The goods window and the bag; its controls come with the catalogue browser.
#pragma once

#include "ui/form.h"

namespace economy {

class GoodsForm : public ui::Form {
  public:
    explicit GoodsForm(ui::Desktop& desktop) : ui::Form(desktop, "FrmGoods") {}
};

}  // namespace economy
