// The start countdown's digits 3, 2, 1 and the shuffle captions.
#include "app/client.h"
#include "table/around.h"

namespace table {

// Each tick hides all three digits, then takes the next step from the frame number kept as text in
// Timer_ani's Tag and stores the new frame back in Tag. A step that shows brings its digit above
// Pic1 and keeps the timer running. The first step that does not show stops the timer and clears
// g_bStartAni.
void Timer_ani_Timer(app::Client& c) {
    auto& f = c.MainForm();
    f.Picture_ani.forEach([](int, ui::Image& digit) { digit.Visible = false; });
    const AniStep step = NextAniStep(f.Timer_ani.Tag);
    f.Timer_ani.Tag = std::to_string(step.frame);
    if (step.show) {
        if (ui::Image* digit = f.Picture_ani.get(step.frame)) {
            digit->Visible = true;
            f.Pic1.bringToFront(*digit);
        }
        return;
    }
    f.Timer_ani.setEnabled(false);
    c.table.g_bStartAni = false;
}

void TimerShuffle_Timer(app::Client& c) {
    State& t = c.table;
    // An index outside 0..3 is set back to 0 before it picks one of the four ShuffleText captions.
    // Ticks then cycle 0, 1, 2, 3, 0.
    if (t.g_ShuffleIndex < 0 || t.g_ShuffleIndex > 3)
        t.g_ShuffleIndex = 0;
    c.MainForm().LblShuffle.Caption = t.ShuffleText[static_cast<std::size_t>(t.g_ShuffleIndex)];
    ++t.g_ShuffleIndex;
    if (t.g_ShuffleIndex > 3)
        t.g_ShuffleIndex = 0;
}

}  // namespace table
