// The prize-exchange window; its controls come with the exchange.
#pragma once

#include "ui/form.h"

namespace economy {

class ExchangeForm : public ui::Form {
  public:
    explicit ExchangeForm(ui::Desktop& desktop) : ui::Form(desktop, "exchangeFrm") {}
};

}  // namespace economy
