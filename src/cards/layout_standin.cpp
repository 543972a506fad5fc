/*
 * Gives each of the four seats' card arrays a first image sized 90 x 120 times the table scale,
 * stretched and hidden, and then loads elements 1..32.
 */
#include "cards/layout_standin.h"

#include "app/client.h"

namespace cards::detail {

void LayoutPlayControls(app::Client& client) {
    auto& f = client.MainForm();
    for (int seat = 0; seat < 4; ++seat) {
        auto& arr = f.cardImage(seat);
        ui::Image& first = arr[0];
        first.Width = 90 * client.table.g_ScaleX;
        first.Height = 120 * client.table.g_ScaleY;
        first.Stretch = true;
        first.Visible = false;
        if (seat == 0)
            first.MousePointer = 99;
        for (int i = 1; i <= 32; ++i) arr.load(i);
    }
}

}  // namespace cards::detail
