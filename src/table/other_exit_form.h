// The forced-leave notice: its opener writes the reason into Label1 and shows it.
#pragma once

#include "ui/control.h"
#include "ui/form.h"

namespace table {

class OtherExitForm : public ui::Form {
  public:
    explicit OtherExitForm(ui::Desktop& desktop);

    ui::Label Label1{"Label1"};
    ui::Image imgOK{"imgOK"};
    ui::Image imgCancel{"imgCancel"};
};

}  // namespace table
