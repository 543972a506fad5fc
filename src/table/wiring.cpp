// The main window's events, connected to the procedures that handle them here.
#include "app/client.h"
#include "cards/declaring.h"
#include "cards/input.h"
#include "cards/kitty.h"
#include "table/main_window.h"

namespace table {

void wireMainForm(app::Client& client) {
    auto& f = client.MainForm();
    app::Client* c = &client;
    f.ImgClose.Click = [c](int i) { ImgClose_Click(*c, i); };
    f.ImgClose.MouseDown = [c](int i, int, int, double, double) { ImgClose_MouseDown(*c, i); };
    f.ImgClose.MouseMove = [c](int i, int, int, double, double) { ImgClose_MouseMove(*c, i); };
    f.ImgClose.MouseUp = [c](int i, int, int, double, double) { ImgClose_MouseUp(*c, i); };
    f.ImgMin.Click = [c](int i) { ImgMin_Click(*c, i); };
    f.ImgMin.MouseDown = [c](int i, int, int, double, double) { ImgMin_MouseDown(*c, i); };
    f.ImgMin.MouseMove = [c](int i, int, int, double, double) { ImgMin_MouseMove(*c, i); };
    f.ImgMin.MouseUp = [c](int i, int, int, double, double) { ImgMin_MouseUp(*c, i); };
    f.LbMove.MouseDown = [c](int button, int, double, double) { LbMove_MouseDown(*c, button); };
    f.LbMove.MouseMove = [c](int, int, double, double) { LbMove_MouseMove(*c); };
    f.MouseMove = [c](int, int, double, double) { Form_MouseMove(*c); };
    f.Activate = [c] { Form_Activate(*c); };
    f.Resize = [c] { Form_Resize(*c); };
    f.WebBrowser1.DocumentComplete = [c](const std::string& url) {
        WebBrowser1_DocumentComplete(*c, url);
    };
    f.WebBrowser1.NavigateError = [c](const std::string& url, int code) {
        WebBrowser1_NavigateError(*c, url, code);
    };
    f.WebBrowser1.DownloadComplete = [c] { WebBrowser1_DownloadComplete(*c); };
    // Card selection and play input: the own cards, the table, Pic2 and the play buttons.
    cards::wireCardInput(client);
    // The declare buttons and the deal animation's timer.
    cards::wireDeclaring(client);
    // The bury and kitty-view buttons.
    cards::wireKitty(client);
    // Closing the window from outside unloads it; teardown then ends the program.
    f.QueryUnload = [c] { c->MainForm.unload(); };
    client.MainForm.onUnload = [c](MainForm&) { Form_Unload(*c); };
}

}  // namespace table
