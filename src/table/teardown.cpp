// Teardown: the main window's unload event.
#include "app/client.h"
#include "table/main_window.h"
#include "table/standins.h"

namespace table {

void Form_Unload(app::Client& client) {
    auto& t = client.table;
    // 1. Lobby messages go back to the handler that was there before start-up.
    if (t.g_bWndProcInstalled) {
        client.svc.lobby.onMessage = t.g_OldWndProc;
        t.g_bWndProcInstalled = false;
    }
    // 2, 3. Sound.
    if (client.media.g_bMusic)
        detail::StopMusic(client);
    if (client.media.g_bSound)
        detail::StopWav(client);
    // 4. The other windows, in this order.
    for (const char* name :
         {"frmExit", "frmOtherExit", "frmReconnect", "frmSpeakBox", "Hero", "huifu", "Information",
          "Score", "Talk", "VosSet", "rule", "FrmGoods", "frmBiaoqing", "exchangeFrm"}) {
        const std::string n = name;
        if (n == "Talk")
            client.Talk.unload();
        else if (n == "frmOtherExit")
            client.frmOtherExit.unload();
        else if (n == "frmReconnect")
            client.frmReconnect.unload();
        else
            detail::UnloadWindow(client, name);
    }
    // 5. Every speech bubble still loaded.
    detail::UnloadSpeakBoxes(client);
    // 6, 7. The props plug-in.
    if (client.economy.g_PropState > 0)
        detail::ExitProp(client, 1);
    client.economy.g_PropState = 0;
    // 8.
    client.runtime().endProgram(0, "main window closed");
}

}  // namespace table
