/*
 * Puts the main window's and hero list's controls back at rest: the turn clock, the toolbar
 * pictures, the start animation, the shuffle offer, the four seats, the wealth display and the
 * hero totals. Toolbar pictures go through showToolbarPicture, and the seat labels go through
 * emptyCaption. Both skip a control that its array does not hold.
 */
#include "protocol/table_controls.h"

#include "app/client.h"
#include "foundations/pictures.h"

namespace protocol {

namespace {

// An index outside ButtonPicId does nothing, for example -1 or ids.size(); a button missing from
// AnNiu is skipped too.
void showToolbarPicture(app::Client& c, int button, int picIndex) {
    const auto& ids = c.foundations.ButtonPicId;
    if (picIndex < 0 || picIndex >= static_cast<int>(ids.size()))
        return;
    if (ui::Image* b = c.MainForm().AnNiu.get(button))
        foundations::LoadPicIdGif(c, ids[static_cast<std::size_t>(picIndex)], *b);
}

template <class T>
void emptyCaption(ui::ControlArray<T>& arr, int i) {
    if (T* label = arr.get(i))
        label->Caption.clear();
}

}  // namespace

void HideTurnClock(app::Client& c) {
    auto& f = c.MainForm();
    f.Time_Img.Visible = false;
    f.Number.Visible = false;
}

void ResetReadyButton(app::Client& c) {
    showToolbarPicture(c, 2, 4);
}

void ShowChatButton(app::Client& c, int picIndex) {
    showToolbarPicture(c, 1, picIndex);
}

void StopStartAnimation(app::Client& c) {
    auto& f = c.MainForm();
    // Every frame the array holds is hidden, and Tag "0" goes with the timer stop.
    f.Picture_ani.forEach([](int, ui::Image& frame) { frame.Visible = false; });
    f.Timer_ani.setEnabled(false);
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
        // Detail is indexed by i from 0 to 3, so it must hold four records. A fresh record
        // carrying only the six copied fields replaces the old one, which returns every other
        // field to its default.
        auto& d = c.foundations.Detail[static_cast<std::size_t>(i)];
        foundations::DetailRec kept;
        kept.uid = d.uid;
        kept.nameTag = d.nameTag;
        kept.voiceSet = d.voiceSet;
        kept.voice = d.voice;
        kept.voiceSex = d.voiceSex;
        kept.extra4 = d.extra4;
        d = kept;
    }
}

void ResetWealthDisplay(app::Client& c) {
    auto& f = c.MainForm();
    f.lbwealth.Caption = "0";
    f.lbwealth.Visible = false;
    f.Imgwealth.Visible = false;
    c.table.WealthRate.fill(0);
}

void ClearHeroTotals(app::Client& c) {
    // Acts only when the hero list is already loaded, so the list is never loaded just to be
    // emptied.
    if (auto* hero = c.Hero.ifLoaded())
        hero->sunScore.forEach([](int, ui::Label& total) { total.Caption.clear(); });
}

}  // namespace protocol
