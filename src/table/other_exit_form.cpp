/*
 * Builds the forced-leave notice: a fixed 319 by 180 dialog holding a large pale-yellow label with
 * no backdrop, over the dialog colour, and two stretched OK and Cancel images. Each control is
 * placed before it is added.
 */
#include "table/other_exit_form.h"

#include "table/exit_form.h"

namespace table {

OtherExitForm::OtherExitForm(ui::Desktop& desktop) : ui::Form(desktop, "frmOtherExit") {
    Caption = "退出";
    Width = 319;
    Height = 180;
    BackColor = kDialogBackColor;
    Label1.Move(32, 40, 257, 60);
    Label1.ForeColor = ui::rgb(255, 255, 192);
    Label1.BackStyle = 0;
    Label1.Font.Name = "宋体";
    Label1.Font.Size = 14.25;
    imgOK.Move(48, 112, 70, 30);
    imgCancel.Move(168, 112, 70, 30);
    for (ui::Image* b : {&imgOK, &imgCancel}) {
        b->Stretch = true;
        b->MousePointer = 99;
    }
    add(Label1);
    add(imgOK);
    add(imgCancel);
}

}  // namespace table
