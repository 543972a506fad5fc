/*
 * Builds the hidden sound settings window: four stacked option labels, the first option button and
 * OK button stretched, and a second Cancel button loaded and shown.
 */
#include "media/vosset_form.h"

namespace media {

VosSetForm::VosSetForm(ui::Desktop& desktop) : ui::Form(desktop, "VosSet") {
    Caption = "音效设置";
    Width = 221;
    Height = 331;
    Visible = false;
    for (int i = 0; i < 4; ++i) {
        ui::Image& label = Image1.load(i);
        label.Stretch = true;
        // Labels sit 56 apart, so label 3's top is 40 + 168 = 208.
        label.Move(16, 40 + 56 * i, 91, 35);
        label.Visible = true;
    }
    for (auto* buttons : {&Command2, &Command1}) {
        ui::Image& first = (*buttons)[0];
        first.Stretch = true;
        first.MousePointer = 99;
    }
    Command1.load(1).Visible = true;
}

}  // namespace media
