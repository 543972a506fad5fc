// The player card shown when hovering over a seat; its controls come with the seat tips.
#pragma once

#include "ui/form.h"

namespace table {

class InformationForm : public ui::Form {
  public:
    explicit InformationForm(ui::Desktop& desktop) : ui::Form(desktop, "Information") {}
};

}  // namespace table
