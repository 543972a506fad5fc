// The sound settings window as the table's toolbar shows it and the table puts it away.
#include "media/settings_window.h"

#include "app/client.h"

namespace media {

namespace {

// Fifteenths of a pixel, the unit the location bar's Top is compared in.
constexpr double kTwips = 15;

}  // namespace

void ToggleSoundSettings(app::Client& c) {
    auto& v = c.VosSet();
    if (v.Visible) {
        v.Hide();
        return;
    }
    v.Show();
    auto& main = c.MainForm();
    if (c.foundations.g_ScaleX == 1.0) {
        v.Top = main.Height - v.Height * 1.355;
        v.Left = main.Width - v.Width * 1.1;
        if (c.svc.screen.size().width > 1024) {
            // The location bar's Top, in the table's pixels, counts here as the window's own
            // unit once did, a fifteenth of a pixel: the window stands just above the bar.
            v.Top = main.Top + main.Pic1.Top + main.imgLocation.Top / kTwips + v.Height * 0.85;
            v.Left = main.Pic1.Left + main.Left + main.Width - v.Width * 1.1;
        }
    } else {
        v.Top = main.Height - v.Height * 1.35;
        v.Left = main.Pic1.Left + main.Left + main.Width - v.Width * 1.1;
    }
}

void HideLoadedSoundSettings(app::Client& c) {
    if (VosSetForm* settings = c.VosSet.ifLoaded())
        settings->Hide();
}

}  // namespace media
