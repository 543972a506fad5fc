// The sound settings window: four on/off options (background music, system sounds, function
// sounds, table colour) with OK and Cancel. Its load and handlers are media::VosSet_Form_Load
// and the Command handlers (media/settings.h).
#pragma once

#include "ui/control_array.h"
#include "ui/form.h"

namespace media {

// The window's own pictures: resources of the type "DESIGN", numbered after the main window's.
inline constexpr const char* kVosSetDesignType = "DESIGN";
enum VosSetDesignPicture {
    kVosSetBackground = 9,  // 220 x 330
    kVosSetLabel0 = 10,     // 10..13: the four option labels, 91 x 35
};

class VosSetForm : public ui::Form {
  public:
    explicit VosSetForm(ui::Desktop& desktop);

    // The option labels, all four designed.
    ui::ControlArray<ui::Image> Image1{*this, "Image1"};
    // The option buttons: element 0 designed, 1..3 made at load.
    ui::ControlArray<ui::Image> Command2{*this, "Command2"};
    // OK (0) and Cancel (1).
    ui::ControlArray<ui::Image> Command1{*this, "Command1"};
};

}  // namespace media
