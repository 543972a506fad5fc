// The chat windows' events and the main window's chat controls, connected to their handlers.
#include "app/client.h"
#include "chat/biaoqing_form.h"
#include "chat/chat.h"
#include "chat/chat_input.h"
#include "chat/huifu_form.h"
#include "chat/talk_form.h"

namespace chat {

// Each window's handlers are connected in its onLoad, so its controls get them when the window is
// loaded, and its own load routine runs after that. The lambdas hold a raw pointer to the client,
// so the client must outlive these windows.
void wireChat(app::Client& client) {
    app::Client* c = &client;
    client.Talk.onLoad = [c](Talk& w) {
        w.Label1.Click = [c] { Talk_Label1_Click(*c); };
        // The control passes keyCode by reference, but Talk_Text1_KeyDown takes it by value, so
        // this handler never changes the key.
        w.Text1.KeyDown = [c](int& keyCode, int shift) { Talk_Text1_KeyDown(*c, keyCode, shift); };
        Talk_Form_Load(*c);
    };
    client.huifu.onLoad = [c](HuifuForm& w) {
        w.Label1.Click = [c] { huifu_Label1_Click(*c); };
        w.List1.DblClick = [c] { huifu_List1_DblClick(*c); };
        huifu_Form_Load(*c);
    };
    client.frmBiaoqing.onLoad = [c](BiaoqingForm& w) {
        w.Cmd_Dnp.Click = [c] { Cmd_Dnp_Click(*c); };
        w.Cmd_Dpp.Click = [c] { Cmd_Dpp_Click(*c); };
        w.Cmd_Dnp.MouseMove = [c](int, int, double, double) { Cmd_Dnp_MouseMove(*c); };
        w.Cmd_Dpp.MouseMove = [c](int, int, double, double) { Cmd_Dpp_MouseMove(*c); };
        w.Pic_dynamicBQ.MouseMove = [c](int, int, double, double) { Pic_dynamicBQ_MouseMove(*c); };
        w.Img_dd.Click = [c] { Img_dd_Click(*c); };
        w.ucAni_DBQ.Click = [c](int index) { ucAni_DBQ_Click(*c, index); };
        frmBiaoqing_Form_Load(*c);
    };
}

// Unlike the chat windows, the main window's chat controls are connected at once, on the window
// c.MainForm() returns. The mouse-move coordinates are dropped, and Tou passes on the index of the
// clicked element.
void wireMainFormChat(app::Client& client) {
    app::Client* c = &client;
    auto& f = client.MainForm();
    f.Chat.KeyPress = [c](int& keyAscii) { Chat_KeyPress(*c, keyAscii); };
    f.Chat.onChange = [c] { Chat_Change(*c); };
    f.Chat.GotFocus = [c] { Chat_GotFocus(*c); };
    f.Chat.LostFocus = [c] { Chat_LostFocus(*c); };
    f.TimerChat.onTimer = [c] { TimerChat_Timer(*c); };
    f.Tou.Click = [c](int index) { Tou_Click(*c, index); };
    f.Lbchat.Click = [c] { Lbchat_Click(*c); };
    f.imgword1.Click = [c] { imgword1_Click(*c); };
    f.imgword1.MouseMove = [c](int, int, double, double) { imgword1_MouseMove(*c); };
    f.imgword2.Click = [c] { imgword2_Click(*c); };
    f.imgword2.MouseMove = [c](int, int, double, double) { imgword2_MouseMove(*c); };
    f.imgLocation.MouseMove = [c](int, int, double, double) { imgLocation_MouseMove(*c); };
}

}  // namespace chat
