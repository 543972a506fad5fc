// The quick-phrase window; its controls come with the phrases.
#pragma once

#include "ui/form.h"

namespace chat {

class HuifuForm : public ui::Form {
  public:
    explicit HuifuForm(ui::Desktop& desktop) : ui::Form(desktop, "huifu") {}
};

}  // namespace chat
