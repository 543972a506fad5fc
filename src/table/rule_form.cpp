#include "table/rule_form.h"

namespace table {

RuleForm::RuleForm(ui::Desktop& desktop) : ui::Form(desktop, "rule") {
    Caption = "规则";
    Width = 335;
    Height = 533;
    BackColor = ui::rgb(156, 107, 16);  // the gold of the sheet's frame, under its corners
    Label1.Move(16, 32, 305, 17);
    Label1.Align = ui::Alignment::Center;
    Label1.BackStyle = 0;
    Label1.ForeColor = ui::rgb(0, 0, 0);
    Label2.Move(16, 56, 302, 460);
    Label2.Font.Name = "宋体";
    Label2.Font.Size = 9;
    Label2.BackStyle = 0;
    Label2.WordWrap = true;
    add(Label1);
    add(Label2);
}

}  // namespace table
