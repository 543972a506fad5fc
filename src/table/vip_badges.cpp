// The main timer's badge step: every visible VIP badge runs through its four frames, one
// every 500 ms.
#include <algorithm>

#include "app/client.h"
#include "foundations/pictures.h"
#include "table/main_window.h"

namespace table {

namespace {

// Main-timer ticks between two frames of a badge.
constexpr int kTicksPerFrame = 10;

}  // namespace

void AnimateVipBadges(app::Client& c) {
    State& t = c.table;
    if (!t.g_bVipAni)
        return;
    auto& f = c.MainForm();
    // Beats the main timer skipped while it rested count as the ticks they would have been.
    const auto ticks = static_cast<std::int16_t>(
        1 + std::min<std::int64_t>(f.TimerBong.beatsRested(), kTicksPerFrame));
    for (int i = 0; i < 4; ++i) {
        ui::Image* badge = f.img_vip.get(i);
        if (!badge || !badge->Visible)
            continue;
        const auto seat = static_cast<std::size_t>(i);
        t.VipAniTicks[seat] = static_cast<std::int16_t>(t.VipAniTicks[seat] + ticks);
        if (t.VipAniTicks[seat] < kTicksPerFrame)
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

std::int64_t VipBadgesIdleUntil(app::Client& c) {
    if (!c.table.g_bVipAni || !c.MainForm.loaded())
        return ui::Timer::kNever;
    auto& f = c.MainForm();
    int fewest = kTicksPerFrame;
    bool shown = false;
    for (int i = 0; i < 4; ++i)
        if (const ui::Image* badge = f.img_vip.get(i); badge && badge->Visible) {
            shown = true;
            fewest =
                std::min(fewest, kTicksPerFrame - c.table.VipAniTicks[static_cast<std::size_t>(i)]);
        }
    if (!shown)
        return ui::Timer::kNever;
    // Asked right after a tick: the tick that brings the next frame is `fewest` beats away.
    return c.runtime().nowMs() + std::max(fewest, 1) * std::int64_t{f.TimerBong.Interval()};
}

}  // namespace table
