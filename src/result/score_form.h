// The score board window "战绩板": per relative seat the sheet list State(i), the final line
// State(i + 4), the name ID(i) and the avatar Tou(i); Image1(0) and Image1(1) lie over the
// minimise and close glyphs of its background. Its layout is fixed, whatever the table's scale.
#pragma once

#include "app/client_fwd.h"
#include "ui/control_array.h"
#include "ui/form.h"

namespace result {

// The windows' own background pictures: resources of the type "DESIGN", numbered after those
// of the main window and the sound settings.
inline constexpr const char* kDesignType = "DESIGN";
inline constexpr int kDesignScoreBoard = 14;  // 640 x 480
inline constexpr int kDesignHeroList = 15;    // 655 x 454

class ScoreForm : public ui::Form {
  public:
    explicit ScoreForm(ui::Desktop& desktop);

    ui::ControlArray<ui::Image> Tou{*this, "Tou"};
    ui::ControlArray<ui::Label> ID{*this, "ID"};
    ui::ControlArray<ui::ListBox> State{*this, "State"};
    ui::ControlArray<ui::Image> Image1{*this, "Image1"};
};

// Once, when the window is created: translucent, centred over the main window, its handlers
// connected.
void Score_Form_Load(app::Client& c, ScoreForm& f);
// A left-button press on the background drags the window; other buttons do nothing.
void Score_Form_MouseDown(ScoreForm& f, int button);
// Either glyph hides the window; its lines stay.
void Score_Image1_Click(ScoreForm& f, int index);

}  // namespace result
