// The exit confirmation window: the question, the two warnings and the confirm and cancel
// buttons. Its opener chooses the warning and shows it; its handlers are in table/exit_dialogs.h.
#pragma once

#include "ui/control.h"
#include "ui/form.h"

namespace table {

// The window's own pictures: resources of the type "DESIGN", numbered apart from the main
// window's and the sound settings window's.
enum DialogDesignPicture {
    kExitBackground = 20,       // 320 x 179, the exit confirmation
    kOtherExitBackground = 21,  // 319 x 180, the forced-leave notice
    kRuleBackground = 22,       // 335 x 533, the rules window
};

// Under the rounded corners of the dialogs' backgrounds.
inline constexpr ui::Color kDialogBackColor = ui::rgb(20, 36, 68);

class ExitForm : public ui::Form {
  public:
    explicit ExitForm(ui::Desktop& desktop);

    ui::Label Label1{"Label1"};  // the question
    ui::Label Label2{"Label2"};  // the warning of a hand in progress (or of the level)
    ui::Label Label3{"Label3"};  // the warning of the coming start
    ui::Image pbCloseMe{"pbCloseMe"};
    ui::Image pbCancel{"pbCancel"};
};

}  // namespace table
