// The advertisement page in the corner of the table.
#include "app/client.h"
#include "table/main_window.h"

namespace table {

// Shows the ad page two pixels inside the Bird picture, over Pic1, unless a navigation error has
// set g_bAdFailed.
void WebBrowser1_DocumentComplete(app::Client& client, const std::string&) {
    if (client.table.g_bAdFailed)
        return;
    auto& f = client.MainForm();
    f.WebBrowser1.Top = f.Bird.Top + 2;
    f.WebBrowser1.Left = f.Bird.Left + 2;
    f.WebBrowser1.Visible = true;
    f.Pic1.bringToFront(f.WebBrowser1);
}

// Setting g_bAdFailed keeps later DocumentComplete events from showing the page again.
void WebBrowser1_NavigateError(app::Client& client, const std::string&, int) {
    client.MainForm().WebBrowser1.Visible = false;
    client.table.g_bAdFailed = true;
}

void WebBrowser1_DownloadComplete(app::Client& client) {
    auto& f = client.MainForm();
    f.M_Dom = f.WebBrowser1.Document();
    // The handler holds client by reference, so the client must outlive the document.
    if (f.M_Dom)
        f.M_Dom->oncontextmenu = [&client] { return M_Dom_oncontextmenu(client); };
}

// Returning false blocks the page's context menu.
bool M_Dom_oncontextmenu(app::Client&) {
    return false;
}

}  // namespace table
