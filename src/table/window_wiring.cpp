// The load events of the exit confirmation, the forced-leave notice, the player card and the
// rules window: each wires its controls, then runs its Form_Load.
#include "app/client.h"
#include "table/around.h"

namespace table {

void WireTableWindows(app::Client& client) {
    app::Client* c = &client;
    client.frmExit.onLoad = [c](ExitForm& f) {
        f.MouseDown = [c](int button, int, double, double) { frmExit_Form_MouseDown(*c, button); };
        f.pbCloseMe.Click = [c] { frmExit_pbCloseMe_Click(*c); };
        f.pbCancel.Click = [c] { frmExit_pbCancel_Click(*c); };
        frmExit_Form_Load(*c, f);
    };
    client.frmOtherExit.onLoad = [c](OtherExitForm& f) {
        f.imgOK.Click = [c] { frmOtherExit_imgOK_Click(*c); };
        f.imgCancel.Click = [c] { frmOtherExit_imgCancel_Click(*c); };
        frmOtherExit_Form_Load(*c, f);
    };
    client.Information.onLoad = [c](InformationForm& f) { Information_Form_Load(*c, f); };
    client.rule.onLoad = [c](RuleForm& f) {
        f.MouseDown = [c](int button, int, double, double) { rule_Form_MouseDown(*c, button); };
        rule_Form_Load(*c, f);
    };
}

}  // namespace table
