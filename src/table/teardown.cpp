// Teardown: the main window's unload event.
#include "app/client.h"
#include "chat/chat.h"
#include "economy/props.h"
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
    if (client.media.g_bMusic)
        media::StopMusic(client);
    if (client.media.g_bSound)
        media::StopWav(client);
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
    if (client.economy.g_PropState > 0)
        economy::ExitProp(client, 1);
    client.economy.g_PropState = 0;
    // The program's end runs no destructors: the plug-in object goes now, so that its own
    // shutdown runs and its library is closed.
    client.economy.g_PropObj.reset();
    client.runtime().endProgram(0, "main window closed");
}

}  // namespace table
