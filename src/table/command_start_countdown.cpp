// Command 13 received: the three-frame countdown before a hand starts.
#include "app/client.h"
#include "table/commands.h"

namespace table {

void DecodeStartCountdown(app::Client& c, const foundations::Frame& message) {
    foundations::FrameReader r(message);
    const bool start = r.byte(9) == 2;
    if (!r.ok() || !start)
        return;
    auto& f = c.MainForm();
    f.Pic1.bringToFront(f.Picture_ani[0]);
    f.Picture_ani[0].Visible = true;
    c.table.g_bStartAni = true;
    f.Timer_ani.setInterval(1500);
    f.Timer_ani.setEnabled(true);
    f.Timer_ani.Tag = "0";
}

}  // namespace table
