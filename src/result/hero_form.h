// The hero list window: per relative seat the name ID(i), the avatar Tou(i), the running total
// sunScore(i) and the hands' lines Grade(i); Num numbers the hands. Its layout and handlers
// come with the hero list.
#pragma once

#include "ui/control_array.h"
#include "ui/form.h"

namespace result {

class HeroForm : public ui::Form {
  public:
    explicit HeroForm(ui::Desktop& desktop) : ui::Form(desktop, "Hero") {
        add(Num);
        for (int i = 1; i <= 3; ++i) {
            ID.load(i);
            Tou.load(i);
            sunScore.load(i);
            Grade.load(i);
        }
    }

    ui::ControlArray<ui::Label> ID{*this, "ID"};
    ui::ControlArray<ui::Image> Tou{*this, "Tou"};
    ui::ControlArray<ui::Label> sunScore{*this, "sunScore"};
    ui::ControlArray<ui::ListBox> Grade{*this, "Grade"};
    ui::ListBox Num{"Num"};
};

}  // namespace result
