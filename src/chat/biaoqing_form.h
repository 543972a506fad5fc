// The emoticon window: eighteen animated emoticons on three pages of eight; a click on one
// shows it over the own seat and sends it to the table.
#pragma once

#include <cstdint>

#include "app/client_fwd.h"
#include "media/gif_control.h"
#include "ui/control_array.h"
#include "ui/form.h"

namespace chat {

class BiaoqingForm : public ui::Form {
  public:
    explicit BiaoqingForm(ui::Desktop& desktop);

    // The animated page.
    ui::PictureBox Pic_dynamicBQ{"Pic_dynamicBQ"};
    ui::Label Label_tishi{"Label_tishi"};
    ui::Image Cmd_Dpp{"Cmd_Dpp"};  // previous page
    ui::Label Lbl_Dcp{"Lbl_Dcp"};  // the page number
    ui::Image Cmd_Dnp{"Cmd_Dnp"};  // next page
    ui::Image Img_dd{"Img_dd"};    // the animated page's tab, never shown
    ui::Image Img_ds{"Img_ds"};
    ui::ControlArray<media::ucAniGIF> ucAni_DBQ{Pic_dynamicBQ, "ucAni_DBQ"};

    // The page of still emoticons: designed, but nothing ever shows it.
    ui::PictureBox Pic_staticBQ{"Pic_staticBQ"};
    ui::ControlArray<ui::Image> ucAni_SBQ{Pic_staticBQ, "ucAni_SBQ"};
    ui::Label Cmd_Spp{"Cmd_Spp"};
    ui::Label Cmd_Snp{"Cmd_Snp"};
    ui::Label Lbl_Scp{"Lbl_Scp"};
    ui::Image Img_ss{"Img_ss"};
    ui::Image Img_sd{"Img_sd"};
};

// The number of the emoticon in control `index` (0..7) of page `page`.
int EmoticonNumber(int page, int index);
// Whether the coins allow an emoticon: more than 1000.
bool CoinsAllowEmoticon(double coins);
// Whether an emoticon click at `nowMs` comes at least 7 s after the last one that passed
// (`lastMs`, 0 for none).
bool EmoticonGapOver(std::int64_t lastMs, std::int64_t nowMs);

// The window's load: translucent, page 1.
void frmBiaoqing_Form_Load(app::Client& c);
void Cmd_Dnp_Click(app::Client& c);
void Cmd_Dpp_Click(app::Client& c);
void Cmd_Dpp_MouseMove(app::Client& c);
void Cmd_Dnp_MouseMove(app::Client& c);
void Pic_dynamicBQ_MouseMove(app::Client& c);
void Img_dd_Click(app::Client& c);
// Sends the emoticon of control `index` on the page shown.
void ucAni_DBQ_Click(app::Client& c, int index);
// The emoticon button: shows the window beside the table, or hides it.
void imgword1_Click(app::Client& c);
void imgword1_MouseMove(app::Client& c);
// The bar under the table's buttons: the goods, emoticon and phrase buttons' normal pictures.
void imgLocation_MouseMove(app::Client& c);

}  // namespace chat
