// Screen fit: the main window, the table and its bars for the screen's size, and the scale the
// layouts use.
#include "app/client.h"
#include "table/main_window.h"

namespace table {

// Screen fit: window and table size, frame, scale and the two bars.
void fitScreen(app::Client& client) {
    auto& f = client.MainForm();
    platform::ScreenSize screen = client.svc.screen.size();

    if (screen.height > 768) {
        f.Height = 796;
        f.Top = 0;
        DrawSkinFrame(client);
        f.Pic1.Height = 768;
        f.Pic1.Top = 20;
    } else {
        f.Height = screen.height;
        f.Top = 0;
        f.Pic1.Height = f.Height;
        f.Pic1.Top = 0;
    }
    if (screen.width > 1024) {
        f.Width = 1040;
        f.Left = 0;
        DrawSkinFrame(client);
        f.Pic1.Width = 1024;
        f.Pic1.Left = 8;
    } else {
        f.Width = screen.width;
        f.Left = 0;
        f.Pic1.Width = f.Width;
        f.Pic1.Left = 0;
    }

    if (static_cast<float>(screen.height) >= 768 && static_cast<float>(screen.width) >= 1024) {
        client.foundations.g_ScaleX = client.foundations.g_ScaleY = 1.0f;
    } else {
        client.foundations.g_ScaleY = 600.0f / 768.0f;
        client.foundations.g_ScaleX = 800.0f / 1024.0f;
        // The small table picture replaces the large one.
        f.Pic1.setPicture(f.Pic2.picture());
        f.sendToBack(f.Pic1);
        f.Sysmsg[0].Font.Size = 8;
        f.Sysmsg[1].Font.Size = 8;
        f.imgDilan.Stretch = true;
        f.imgDilan.Width = 800;
        f.imgDilan.Height = client.foundations.g_ScaleY * 117.0;
        f.imgDinglan.Stretch = true;
        f.imgDinglan.Width = 800;
        f.imgDinglan.Height = client.foundations.g_ScaleY * 96.0;
    }
    f.imgDilan.Top = f.Pic1.Height - f.imgDilan.Height;
    f.imgDilan.Left = 0;
    f.imgDinglan.Top = 0;
    f.imgDinglan.Left = 0;
}

}  // namespace table
