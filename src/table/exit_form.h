// The exit confirmation window; its controls and handlers come with the exit dialog.
#pragma once

#include "ui/form.h"

namespace table {

class ExitForm : public ui::Form {
  public:
    explicit ExitForm(ui::Desktop& desktop) : ui::Form(desktop, "frmExit") {}
};

}  // namespace table
