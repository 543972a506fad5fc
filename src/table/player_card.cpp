// The player card over a seat and the wealth tooltip.
#include "app/client.h"
#include "foundations/pictures.h"
#include "table/around.h"
#include "table/main_window.h"

namespace table {

// Fills the card for seat 0..3 with nine values from the seat's record. The card is placed from
// the main window's rectangle, the table picture's corner and the horizontal scale, then shown.
void Tou_MouseMove(app::Client& c, int index) {
    if (index < 0 || index > 3)
        return;
    // Asking for the card loads it on the first hover.
    InformationForm& card = c.Information();
    const DetailRec& d = c.foundations.Detail[static_cast<std::size_t>(index)];
    // A card already showing keeps its place and values, so hovering another seat changes nothing
    // until the card is hidden. A seat without a username gets no card.
    if (card.Visible || d.username.empty())
        return;
    auto& main = c.MainForm();
    const CardPlace place = PlayerCardPlace(index, MainWindowRect(c), main.Pic1.Left, main.Pic1.Top,
                                            c.foundations.g_ScaleX);
    card.Left = place.left;
    card.Top = place.top;
    const std::array<std::string, 9> values = PlayerCardValues(d);
    for (int k = 0; k < 9; ++k) card.Inf[k].Caption = values[static_cast<std::size_t>(k)];
    card.Show();
}

// The name, level and coin labels forward to the avatar hover, so every part of a seat opens the
// same card.
void Nid_MouseMove(app::Client& c, int index) {
    Tou_MouseMove(c, index);
}

void Level_MouseMove(app::Client& c, int index) {
    Tou_MouseMove(c, index);
}

void Cash_MouseMove(app::Client& c, int index) {
    Tou_MouseMove(c, index);
}

void Information_Form_Load(app::Client& c, InformationForm& f) {
    f.Alpha = 200;
    foundations::LoadResGif(c, kInformationBackground, "GIF", f);
    f.Inf.forEach([](int, ui::Label& value) {
        value.AutoSize = true;
        value.Font.Size = 12;
        value.BackStyle = 0;
    });
}

void Imgwealth_MouseMove(app::Client& c) {
    // A zero wealth rate leaves both tooltips as they are. Otherwise the image and its label share
    // one tooltip built from the label's text.
    if (c.table.g_WealthRate == 0)
        return;
    auto& f = c.MainForm();
    const std::string tip = WealthTooltip(f.lbwealth.Caption);
    f.Imgwealth.ToolTipText = tip;
    f.lbwealth.ToolTipText = tip;
}

void lbwealth_MouseMove(app::Client& c) {
    Imgwealth_MouseMove(c);
}

}  // namespace table
