#include "table/main_form.h"

namespace table {

MainForm::MainForm(ui::Desktop& desktop, platform::Runtime& rt)
    : ui::Form(desktop, "MainForm"), TimerBong(rt, 50), TimerKeepAlive(rt, 5000) {
    add(Pic1);
    add(Pic2);
    for (ui::Control* c :
         {static_cast<ui::Control*>(&Time_Img), static_cast<ui::Control*>(&Number),
          static_cast<ui::Control*>(&ImageGaiPai), static_cast<ui::Control*>(&imgLocation),
          static_cast<ui::Control*>(&Location), static_cast<ui::Control*>(&imgword1),
          static_cast<ui::Control*>(&imgword2), static_cast<ui::Control*>(&Bank)})
        Pic1.add(*c);
    lblTishi.load(1);
    for (int i = 1; i <= 4; ++i) Operation.load(i);
    Sysmsg.load(1);
    Sysmsg[1].Visible = true;
}

ui::ControlArray<ui::Image>& MainForm::cardImage(int seat) {
    switch (seat & 3) {
        case 0:
            return cardImage0;
        case 1:
            return cardImage1;
        case 2:
            return cardImage2;
        default:
            return cardImage3;
    }
}

}  // namespace table
