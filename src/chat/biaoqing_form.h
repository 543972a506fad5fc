// The emoticon picker; its controls come with the emoticons.
#pragma once

#include "ui/form.h"

namespace chat {

class BiaoqingForm : public ui::Form {
  public:
    explicit BiaoqingForm(ui::Desktop& desktop) : ui::Form(desktop, "frmBiaoqing") {}
};

}  // namespace chat
