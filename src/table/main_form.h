// The main window: the table box Pic1 and the controls on it. Handlers are wired by the
// subsystems whose behaviour they are.
#pragma once

#include "platform/runtime.h"
#include "ui/control_array.h"
#include "ui/form.h"
#include "ui/timer.h"

namespace table {

class MainForm : public ui::Form {
  public:
    MainForm(ui::Desktop& desktop, platform::Runtime& rt);

    ui::PictureBox Pic1{"Pic1"};  // the table
    ui::PictureBox Pic2{"Pic2"};

    // Cards of the four relative seats; cardImage0 also shows the own hand.
    ui::ControlArray<ui::Image> cardImage0{Pic1, "cardImage0"};
    ui::ControlArray<ui::Image> cardImage1{Pic1, "cardImage1"};
    ui::ControlArray<ui::Image> cardImage2{Pic1, "cardImage2"};
    ui::ControlArray<ui::Image> cardImage3{Pic1, "cardImage3"};
    ui::ControlArray<ui::Image>& cardImage(int seat);

    // The two one-line system-message lists under the table.
    ui::ControlArray<ui::ListBox> Sysmsg{Pic1, "Sysmsg"};

    // Play-phase controls on the table.
    ui::ControlArray<ui::Label> lblTishi{Pic1, "lblTishi"};  // 0 the notice, 1 the waiting line
    ui::ControlArray<ui::Image> Operation{
        Pic1, "Operation"};  // 0 play, 1 hint, 3 last trick, 4 lower all
    ui::Image Time_Img{"Time_Img"};
    ui::Label Number{"Number"};
    ui::Image ImageGaiPai{"ImageGaiPai"};
    // Controls kept in front of the own hand.
    ui::Image imgLocation{"imgLocation"};
    ui::Label Location{"Location"};
    ui::Image imgword1{"imgword1"};
    ui::Image imgword2{"imgword2"};
    ui::Image Bank{"Bank"};

    ui::Timer TimerBong;
    ui::Timer TimerKeepAlive;
};

}  // namespace table
