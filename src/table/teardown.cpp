// Teardown: the main window's unload event.
#include "app/client.h"
#include "chat/chat.h"
#include "chat/windows.h"
#include "economy/props.h"
#include "economy/windows.h"
#include "media/effects.h"
#include "media/settings_window.h"
#include "result/board_windows.h"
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
    // The other windows, each subsystem unloading its own.
    client.frmExit.unload();
    client.frmOtherExit.unload();
    client.frmReconnect.unload();
    client.Information.unload();
    client.rule.unload();
    result::UnloadBoards(client);
    chat::UnloadChatWindows(client);
    media::UnloadSoundSettings(client);
    economy::UnloadGoodsWindows(client);
    // Every speech bubble still loaded, the bubble window's own instance among them.
    chat::UnloadSpeechBubbles(client);
    // The program's end runs no destructors: the plug-in goes now.
    economy::EndProps(client);
    client.runtime().endProgram(0, "main window closed");
}

}  // namespace table
