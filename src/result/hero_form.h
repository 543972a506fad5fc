// The hero list window "英雄榜": one row per hand played at the table. Num numbers the hands;
// per relative seat Grade(i) holds what each hand brought the player, sunScore(i) the running
// total, ID(i) the name and Tou(i) the avatar. Image1(0) and Image1(1) lie over the minimise and
// close glyphs. Its layout is fixed, whatever the table's scale.
#pragma once

#include "app/client_fwd.h"
#include "ui/control_array.h"
#include "ui/form.h"

namespace result {

class HeroForm : public ui::Form {
  public:
    explicit HeroForm(ui::Desktop& desktop);

    ui::Label Label1{"Label1"};
    ui::ListBox Num{"Num"};
    ui::ControlArray<ui::Image> Tou{*this, "Tou"};
    ui::ControlArray<ui::Label> ID{*this, "ID"};
    ui::ControlArray<ui::ListBox> Grade{*this, "Grade"};
    ui::Label Label2{"Label2"};
    ui::ControlArray<ui::Label> sunScore{*this, "sunScore"};
    ui::ControlArray<ui::Image> Image1{*this, "Image1"};
};

// Once, when the window is created: translucent, centred over the main window, each seat's
// list scrolled to its end, its handlers connected.
void Hero_Form_Load(app::Client& c, HeroForm& f);
// Either glyph hides the window.
void Hero_Image1_Click(HeroForm& f, int index);
// A click on a list keeps all five lists on the same row.
void Hero_Num_Click(HeroForm& f);
void Hero_Grade_Click(HeroForm& f, int index);
// A double click shows that row's hand again on the score board (Num's row for index -1).
void Hero_DblClick(app::Client& c, int index);
// Leaving the table: the hero list and the score board forget the table's players, the totals
// go to 0 and the ready marks go.
void ForgetSeats(app::Client& c);
// The four total labels sunScore(0..3) emptied, when the window is loaded.
void ClearHeroTotals(app::Client& c);

}  // namespace result
