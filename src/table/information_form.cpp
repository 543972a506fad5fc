/*
 * Builds the player card: nine rows, each a fixed title from the table below and an empty value
 * label. Both are made with load into the Title and Inf arrays, one pair per row.
 */
#include "table/information_form.h"

#include "table/exit_form.h"

namespace table {

InformationForm::InformationForm(ui::Desktop& desktop) : ui::Form(desktop, "Information") {
    Caption = "Information";
    Width = 220;
    Height = 331;
    BackColor = kDialogBackColor;
    static const char* titles[9] = {"玩家昵称", "性    别", "所 在 地", "积    分", "会员等级",
                                    "登录次数", "掉线次数", "胜场次数", "败场次数"};
    for (int k = 0; k < 9; ++k) {
        ui::Label& title = Title.load(k);
        title.Visible = true;
        title.Caption = titles[k];
        title.Font.Name = "宋体";
        title.Font.Size = 14.25;
        title.Font.Bold = true;
        title.BackStyle = 0;
        title.AutoSize = true;
        title.ForeColor = ui::rgb(255, 255, 192);
        title.Align = k <= 1 ? ui::Alignment::Center : ui::Alignment::Left;
        // Row k sits at 40 + 32k, so the last row (k = 8) is at 296, inside the height of 331; the
        // first title sits two pixels further left than the others.
        title.Move(k == 0 ? 22 : 24, 40 + 32 * k);
        ui::Label& value = Inf.load(k);
        value.Visible = true;
        value.ForeColor = ui::rgb(128, 255, 128);
        value.Move(128, 40 + 32 * k, 88, 18);
    }
}

}  // namespace table
