// The goods window FrmGoods, the player's bag: the owned items twelve to a page as picture
// tiles with their counts, the selected item's name, picture and description at the right, an
// exchange button for items that can be exchanged, and the download pump of the goods
// pictures. The goods button Bank on the table opens and closes it.
#pragma once

#include <cstdint>

#include "app/client_fwd.h"
#include "platform/runtime.h"
#include "platform/services.h"
#include "ui/control_array.h"
#include "ui/form.h"
#include "ui/timer.h"

namespace economy {

// The pictures of the economy's panels and windows: resources of the type "DESIGN", numbered
// after the other windows'.
inline constexpr const char* kEconomyDesignType = "DESIGN";
enum EconomyDesignPicture {
    kDesignBuyPanel = 60,       // the purchase panel's background, 276 x 230
    kDesignStakeBar = 61,       // the stake bar's background, 526 x 34
    kDesignStakeRules = 62,     // the stake-rules popup's background, 437 x 367
    kDesignPrizeSort = 63,      // the prize-ranking panel's background, 718 x 293
    kDesignBuyClose = 64,       // the purchase panel's close button, 16 x 16
    kDesignGoodsSelected = 65,  // the goods window's selection frame, 58 x 71
    kDesignJadeTask = 66,       // the jade task panel, 200 x 70
};
// The goods window's background (a numbered GIF picture).
inline constexpr int kGoodsBackground = 518;

// Tiles on a page, and the most of one item a tile holds.
inline constexpr int kGoodsPerPage = 12;
inline constexpr std::int32_t kGoodsPerTile = 999999;

class GoodsForm : public ui::Form {
  public:
    GoodsForm(ui::Desktop& desktop, platform::Runtime& rt);

    // Element 0 the selected item's picture at the right, 1..12 the tiles.
    ui::ControlArray<ui::Image> iPic1{*this, "iPic1"};
    // Element 0 the selected item's name, 1..12 the tiles' counts.
    ui::ControlArray<ui::Label> LblNum{*this, "LblNum"};
    ui::Image ImgSelected{"ImgSelected"};
    // The selected item's description, shown as plain text.
    ui::Label RTBGoodsDes{"RTBGoodsDes"};
    ui::Image imgExchang{"imgExchang"};
    ui::Label LblExchange{"LblExchange"};
    ui::ControlArray<ui::Image> ImgPage{*this, "ImgPage"};  // 0 previous, 1 next
    ui::Label LblshowPage{"LblshowPage"};
    ui::Image ImgClose{"ImgClose"};
    // The download pump.
    ui::Timer Timer1;
    // The running picture transfer (the window's transfer control), 0 when none.
    platform::HttpClient::Request m_PicRequest = 0;
    // The description's colour for text added after the item's own.
    ui::Color m_DesTypingColor = 0;
    // The window has been placed over the main window once.
    bool m_bPlaced = false;
};

// Rebuilds the bag's tile slots (MyGoodsShow) from the owned items: items of the catalogue with
// a count above 0, at most 999999 to a slot.
void splitGoodsInfo(app::Client& c);
// Shows one page of the bag (the page is corrected to 1..the last page) and selects tile 1.
void ShowMyGoodsPage(app::Client& c, std::int16_t& page);
// The goods window's current page, read back from its tag.
std::int16_t CurrentGoodsPage(app::Client& c);
// Selects tile `index`, as a click on it does.
void selectOneGoods(app::Client& c, int index);

// The goods window's events.
void FrmGoods_Form_Load(app::Client& c);
void FrmGoods_Form_Unload(app::Client& c);
void FrmGoods_Form_MouseDown(app::Client& c, int button);
void FrmGoods_Form_MouseMove(app::Client& c);
void FrmGoods_iPic1_Click(app::Client& c, int index);
void FrmGoods_LblNum_Click(app::Client& c, int index);
void FrmGoods_ImgPage_Click(app::Client& c, int index);
void FrmGoods_ImgPage_MouseMove(app::Client& c, int index);
void FrmGoods_ImgClose_Click(app::Client& c);
void FrmGoods_ImgClose_MouseMove(app::Client& c);
void FrmGoods_imgExchang_Click(app::Client& c);
void FrmGoods_imgExchang_MouseMove(app::Client& c);
void FrmGoods_LblExchange_Click(app::Client& c);

// The goods button of the table: opens and hides the window; its hover picture.
void Bank_Click(app::Client& c);
void Bank_MouseMove(app::Client& c);

}  // namespace economy
