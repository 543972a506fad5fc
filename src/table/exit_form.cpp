/*
 * Builds the exit confirmation window: a fixed size, the dialogs' back colour, three centred
 * labels sharing one bold pale-yellow font, and two picture buttons whose pictures are loaded
 * later by frmExit_Form_Load. Only Label1 starts visible.
 */
#include "table/exit_form.h"

namespace table {

ExitForm::ExitForm(ui::Desktop& desktop) : ui::Form(desktop, "frmExit") {
    Caption = "退出";
    Width = 320;
    Height = 179;
    BackColor = kDialogBackColor;
    Label1.Move(48, 64, 233, 22);
    Label1.Caption = "您真的要退出吗？";
    Label2.Move(32, 32, 265, 22);
    Label2.Caption = "游戏正在进行，逃跑会扣分！";
    Label2.Visible = false;
    Label3.Move(32, 40, 256, 43);
    Label3.Caption = "游戏马上开始，请不要退出，退出会被托管扣分！";
    Label3.Visible = false;
    // Label3 overlaps the places of Label1 and Label2, so ShowExitWarning hides both when it shows
    // Label3.
    for (ui::Label* l : {&Label1, &Label2, &Label3}) {
        l->BackStyle = 0;
        l->Align = ui::Alignment::Center;
        l->Font.Name = "宋体";
        l->Font.Size = 14.25;
        l->Font.Bold = true;
        l->ForeColor = ui::rgb(255, 255, 192);
        add(*l);
    }
    pbCloseMe.Move(56, 112);
    pbCancel.Move(192, 112);
    for (ui::Image* b : {&pbCloseMe, &pbCancel}) {
        b->MousePointer = 99;
        add(*b);
    }
}

}  // namespace table
