// The main window's events, connected to the procedures that handle them here.
#include "app/client.h"
#include "cards/declaring.h"
#include "cards/input.h"
#include "cards/kitty.h"
#include "table/around.h"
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
    // The toolbar, the keys, the clicks on the table and the hover pictures.
    f.AnNiu.Click = [c](int i) { AnNiu_Click(*c, i); };
    f.AnNiu.MouseMove = [c](int i, int, int, double, double) { AnNiu_MouseMove(*c, i); };
    f.KeyDown = [c](int& key, int shift) { Form_KeyDown(*c, key, shift); };
    f.Pic1.KeyDown = [c](int& key, int shift) { Pic1_KeyDown(*c, key, shift); };
    f.Pic2.KeyDown = [c](int& key, int shift) { Pic2_KeyDown(*c, key, shift); };
    f.pic3.KeyDown = [c](int& key, int shift) { pic3_KeyDown(*c, key, shift); };
    f.pic4.KeyDown = [c](int& key, int shift) { pic4_KeyDown(*c, key, shift); };
    f.Sysmsg.forEach([c](int i, ui::ListBox& list) {
        list.KeyDown = [c, i](int& key, int shift) { Sysmsg_KeyDown(*c, i, key, shift); };
    });
    f.Chat.KeyDown = [c](int& key, int shift) { Chat_KeyDown(*c, key, shift); };
    f.Pic1.Click = [c] { Pic1_Click(*c); };
    f.Pic2.Click = [c] { Pic2_Click(*c); };
    f.Pic1.MouseMove = [c](int, int, double, double) { Pic1_MouseMove(*c); };
    f.imgDilan.MouseMove = [c](int, int, double, double) { imgDilan_MouseMove(*c); };
    f.imgDinglan.MouseMove = [c](int, int, double, double) { imgDinglan_MouseMove(*c); };
    f.Operation.MouseMove = [c](int i, int, int, double, double) { Operation_MouseMove(*c, i); };
    // The seats' avatars and labels open the player card; the wealth icon and label their tip.
    f.Tou.MouseMove = [c](int i, int, int, double, double) { Tou_MouseMove(*c, i); };
    f.Nid.MouseMove = [c](int i, int, int, double, double) { Nid_MouseMove(*c, i); };
    f.Level.MouseMove = [c](int i, int, int, double, double) { Level_MouseMove(*c, i); };
    f.Cash.MouseMove = [c](int i, int, int, double, double) { Cash_MouseMove(*c, i); };
    f.Imgwealth.MouseMove = [c](int, int, double, double) { Imgwealth_MouseMove(*c); };
    f.lbwealth.MouseMove = [c](int, int, double, double) { lbwealth_MouseMove(*c); };
    // The start countdown and the shuffle captions.
    f.Timer_ani.onTimer = [c] { Timer_ani_Timer(*c); };
    f.TimerShuffle.onTimer = [c] { TimerShuffle_Timer(*c); };
    // Closing the window from outside unloads it; teardown then ends the program.
    f.QueryUnload = [c] { c->MainForm.unload(); };
    client.MainForm.onUnload = [c](MainForm&) { Form_Unload(*c); };
}

}  // namespace table
