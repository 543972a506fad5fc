// Hover pictures: a play button shows its hover picture once per hover; the table and the two
// bars put the normal pictures back and hide the player card.
#include "app/client.h"
#include "foundations/pictures.h"
#include "table/around.h"

namespace table {

namespace {

// A panel button's mark is its Tag: anything but "0" counts as hovered, the empty Tag of a
// button never hovered included.
bool marked(const ui::Control& c) {
    return c.Tag.get() != "0";
}

void restore(app::Client& c, ui::Image& button, int picture) {
    button.Tag = "0";
    foundations::LoadGifImage(c, picture, button);
}

void restoreToolbar(app::Client& c) {
    State& t = c.table;
    auto& f = c.MainForm();
    const auto& ids = c.foundations.ButtonPicId;
    for (int i = 0; i <= 8; ++i) {
        auto& hover = t.AnNiuHover[static_cast<std::size_t>(i)];
        if (!hover)
            continue;
        hover = 0;
        const int entry = ToolbarNormalPicture(i, t.g_JuNum, t.g_bNoClickYet);
        if (ui::Image* b = f.AnNiu.get(i))
            foundations::LoadPicIdGif(c, ids[static_cast<std::size_t>(entry)], *b);
    }
}

void restorePlayButtons(app::Client& c) {
    State& t = c.table;
    auto& f = c.MainForm();
    const auto& ids = c.foundations.OperationPicId;
    for (int i = 0; i <= 4; ++i) {
        auto& hover = t.g_OpHover[static_cast<std::size_t>(i)];
        if (!hover)
            continue;
        hover = 0;
        if (ui::Image* b = f.Operation.get(i))
            foundations::LoadPicIdGif(c, ids[static_cast<std::size_t>(2 * i)], *b);
    }
}

void hidePlayerCard(app::Client& c) {
    if (InformationForm* card = c.Information.ifLoaded(); card && card->Visible)
        card->Hide();
}

// A page or refresh button of an open panel, restored only while it can be used.
void restoreUsable(app::Client& c, ui::Image& button, int picture) {
    if (button.Enabled && button.Visible && marked(button))
        restore(c, button, picture);
}

}  // namespace

void Operation_MouseMove(app::Client& c, int index) {
    if (index < 0 || index > 4)
        return;
    auto& hover = c.table.g_OpHover[static_cast<std::size_t>(index)];
    if (hover)
        return;
    hover = 1;
    if (ui::Image* b = c.MainForm().Operation.get(index))
        foundations::LoadPicIdGif(
            c, c.foundations.OperationPicId[static_cast<std::size_t>(2 * index + 1)], *b);
}

void Pic1_MouseMove(app::Client& c) {
    auto& f = c.MainForm();
    if (marked(f.ImgOpenMatchBtn))
        restore(c, f.ImgOpenMatchBtn, f.ImgShowMatch.face().Visible ? 742 : 740);
    if (marked(f.ImgJadeExch))
        restore(c, f.ImgJadeExch, 738);
    f.ImgShowMatch.MouseOut();
    f.ImgShowSort.MouseOut();
    for (int i = 0; i <= 1; ++i)
        if (marked(f.ImgCloseList[i]))
            restore(c, f.ImgCloseList[i], 708);
    if (f.Pic_matchDetail.Visible) {
        restoreUsable(c, f.ImgUppage[0], 724);
        restoreUsable(c, f.ImgDownpage[0], 727);
    }
    if (f.Pic_sortDetail.Visible) {
        restoreUsable(c, f.ImgUppage[1], 718);
        restoreUsable(c, f.ImgDownpage[1], 721);
        restoreUsable(c, f.ImgRefresh, 735);
    }
    if (marked(f.bt_prizesort))
        restore(c, f.bt_prizesort, 754);
    if (f.bBankHover) {
        f.bBankHover = false;
        foundations::LoadGifImage(c, 450, f.Bank);
    }
    restoreToolbar(c);
    restorePlayButtons(c);
    hidePlayerCard(c);
    auto& bury = c.table.g_OpHover[5];
    if (bury) {
        bury = 0;
        foundations::LoadGifImage(c, 193, f.ImageGaiPai);
    }
}

void imgDilan_MouseMove(app::Client& c) {
    restoreToolbar(c);
    restorePlayButtons(c);
    hidePlayerCard(c);
}

void imgDinglan_MouseMove(app::Client& c) {
    hidePlayerCard(c);
}

}  // namespace table
