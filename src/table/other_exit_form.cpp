#include "table/other_exit_form.h"

namespace table {

OtherExitForm::OtherExitForm(ui::Desktop& desktop) : ui::Form(desktop, "frmOtherExit") {
    Caption = "退出";
    Width = 319;
    Height = 180;
    Label1.Move(32, 40, 257, 60);
    Label1.ForeColor = 0xC0FFFF;
    imgOK.Move(48, 112, 70, 30);
    imgCancel.Move(168, 112, 70, 30);
    add(Label1);
    add(imgOK);
    add(imgCancel);
}

}  // namespace table
