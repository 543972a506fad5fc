// Teardown: the main window's unload event.
#include "app/client.h"
#include "chat/chat.h"
#include "economy/props.h"
#include "media/effects.h"
#include "media/sound.h"
#include "protocol/reconnect_form.h"
#include "table/main_window.h"

namespace table {

void Form_Unload(app::Client& client) {
    auto& t = client.table;
    // Lobby messages go back to the handler that was there before start-up.
    if (t.g_bWndProcInstalled) {
        client.svc.lobby.onMessage = t.g_OldWndProc;
        t.g_bWndProcInstalled = false;
    }
    media::StopAllSound(client);
    // The other windows, in this order.
    client.frmExit.unload();
    client.frmOtherExit.unload();
    protocol::UnloadReconnectWindow(client);
    client.Hero.unload();
    client.huifu.unload();
    client.Information.unload();
    client.Score.unload();
    client.Talk.unload();
    client.VosSet.unload();
    client.rule.unload();
    client.FrmGoods.unload();
    client.frmBiaoqing.unload();
    client.exchangeFrm.unload();
    // Every speech bubble still loaded, the bubble window's own instance among them.
    chat::UnloadSpeechBubbles(client);
    // The program's end runs no destructors: the plug-in goes now.
    economy::EndProps(client);
    client.runtime().endProgram(0, "main window closed");
}

}  // namespace table
