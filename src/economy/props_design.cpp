// The props plug-in's controls on the table: the prop icons, the prop label and the effects
// clock, as designed, and their events.
#include "app/client.h"
#include "economy/props.h"

namespace economy {

void DesignPropControls(table::MainForm& f) {
    // Element 0 of the icons; the others are loaded when the plug-in comes. They take the sizes
    // the plug-in's tables give them.
    ui::Image& icon = f.ImgProp[0];
    icon.Visible = false;
    icon.Stretch = true;
    icon.Move(328, 472, 75, 35);
    icon.MousePointer = 99;

    f.Pic1.add(f.LbProp);
    f.LbProp.Visible = false;
    f.LbProp.BackStyle = 0;
    f.LbProp.AutoSize = true;
    f.LbProp.Font.Name = "宋体";
    f.LbProp.Font.Size = 15;
    f.LbProp.Font.Bold = true;
    f.LbProp.ForeColor = ui::rgb(0, 0, 192);
}

void wirePropControls(app::Client& c) {
    auto& f = c.MainForm();
    app::Client* cp = &c;
    f.ImgProp.Click = [cp](int index) { ImgProp_Click(*cp, index); };
    f.TimerProp.onTimer = [cp] { TimerProp_Timer(*cp); };
}

}  // namespace economy
