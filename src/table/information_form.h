// The player card shown when hovering over a seat: nine rows of a title and a value Inf(k).
#pragma once

#include "ui/control_array.h"
#include "ui/form.h"

namespace table {

// The card's background: the numbered picture of the player card window.
inline constexpr int kInformationBackground = 519;

class InformationForm : public ui::Form {
  public:
    explicit InformationForm(ui::Desktop& desktop);

    ui::ControlArray<ui::Label> Title{*this, "Title"};  // the row titles, fixed texts
    ui::ControlArray<ui::Label> Inf{*this, "Inf"};      // the values
};

}  // namespace table
