// The score board window: per relative seat the sheet list State(i), the final line
// State(i + 4), the name ID(i) and the avatar Tou(i). Its layout and handlers come with the
// score board.
#pragma once

#include "ui/control_array.h"
#include "ui/form.h"

namespace result {

class ScoreForm : public ui::Form {
  public:
    explicit ScoreForm(ui::Desktop& desktop) : ui::Form(desktop, "Score") {
        for (int i = 1; i <= 7; ++i) State.load(i);
        for (int i = 1; i <= 3; ++i) {
            ID.load(i);
            Tou.load(i);
        }
    }

    ui::ControlArray<ui::ListBox> State{*this, "State"};
    ui::ControlArray<ui::Label> ID{*this, "ID"};
    ui::ControlArray<ui::Image> Tou{*this, "Tou"};
};

}  // namespace result
