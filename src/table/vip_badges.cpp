// The main timer's badge step: every visible VIP badge runs through its four frames, one
// every 500 ms.
#include "app/client.h"
#include "foundations/pictures.h"
#include "table/main_window.h"

namespace table {

void AnimateVipBadges(app::Client& c) {
    State& t = c.table;
    if (!t.g_bVipAni)
        return;
    auto& f = c.MainForm();
    for (int i = 0; i < 4; ++i) {
        ui::Image* badge = f.img_vip.get(i);
        if (!badge || !badge->Visible)
            continue;
        const auto seat = static_cast<std::size_t>(i);
        if (++t.VipAniTicks[seat] != 10)
            continue;
        t.VipAniFrame[seat] = static_cast<std::int16_t>((t.VipAniFrame[seat] + 1) % 4);
        const int vip = c.foundations.Detail[seat].vip;
        if (vip >= 1 && vip <= 6) {
            badge->Visible = true;
            foundations::LoadResGif(c, 822 + 4 * vip + t.VipAniFrame[seat], "GIF", *badge);
            f.Pic1.bringToFront(*badge);
        } else {
            badge->Visible = false;
        }
        t.VipAniTicks[seat] = 0;
    }
}

bool VipBadgesAtRest(app::Client& c) {
    if (!c.table.g_bVipAni || !c.MainForm.loaded())
        return true;
    auto& badges = c.MainForm().img_vip;
    for (int i = 0; i < 4; ++i)
        if (const ui::Image* badge = badges.get(i); badge && badge->Visible)
            return false;
    return true;
}

}  // namespace table
