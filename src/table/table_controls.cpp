/*
 * Resets the table's controls when the link's events call for it. Toolbar buttons take their
 * pictures from the foundations' ButtonPicId list by index. The start countdown and the
 * seat-change offer are hidden and their timers stopped. Each of the four seats has its labels,
 * avatar and badge emptied and its player-information record cleared. Every element of a control
 * array is reached through get(), and an element the array lacks is skipped.
 */
#include "table/table_controls.h"

#include "app/client.h"
#include "foundations/pictures.h"
#include "table/seats.h"

namespace table {

namespace {

// The caption is cleared only when the array has element i.
template <class T>
void emptyCaption(ui::ControlArray<T>& arr, int i) {
    if (T* label = arr.get(i))
        label->Caption.clear();
}

}  // namespace

void ShowToolbarPicture(app::Client& c, int button, int picIndex) {
    const auto& ids = c.foundations.ButtonPicId;
    // An index outside ButtonPicId loads nothing, and so does a button that AnNiu lacks.
    if (picIndex < 0 || picIndex >= static_cast<int>(ids.size()))
        return;
    if (ui::Image* b = c.MainForm().AnNiu.get(button))
        foundations::LoadPicIdGif(c, ids[static_cast<std::size_t>(picIndex)], *b);
}

void ResetReadyButton(app::Client& c) {
    ShowToolbarPicture(c, 2, 4);
}

void ShowChatButton(app::Client& c, int picIndex) {
    ShowToolbarPicture(c, 1, picIndex);
}

void StopStartAnimation(app::Client& c) {
    auto& f = c.MainForm();
    f.Picture_ani.forEach([](int, ui::Image& frame) { frame.Visible = false; });
    f.Timer_ani.setEnabled(false);
    // Tag "0" puts Timer_ani_Timer back at the first frame the next time the timer is enabled.
    f.Timer_ani.Tag = "0";
}

void HideShuffleOffer(app::Client& c) {
    auto& f = c.MainForm();
    f.LblShuffle.Visible = false;
    f.ImgShuffle.Visible = false;
    f.WebBrowser2.Visible = false;
    f.TimerShuffle.setEnabled(false);
}

void ClearSeats(app::Client& c) {
    auto& f = c.MainForm();
    // Seats 0..3 match the four Detail records, and each record is reset by ClearDetail.
    for (int i = 0; i < 4; ++i) {
        if (ui::Image* avatar = f.Tou.get(i))
            avatar->setPicture({});
        emptyCaption(f.Nid, i);
        emptyCaption(f.Cash, i);
        emptyCaption(f.Level, i);
        emptyCaption(f.lbl_score, i);
        emptyCaption(f.lbl_sort, i);
        if (ui::Image* badge = f.img_vip.get(i))
            badge->Visible = false;
        ClearDetail(c.foundations.Detail[static_cast<std::size_t>(i)]);
    }
}

void ResetWealthDisplay(app::Client& c) {
    auto& f = c.MainForm();
    f.lbwealth.Caption = "0";
    f.lbwealth.Visible = false;
    f.Imgwealth.Visible = false;
    c.table.WealthRate.fill(0);
}

}  // namespace table
