// The prize-exchange window: the twenty prizes that jade can be exchanged for, eight to a
// page, the exchange button that opens the portal's exchange page and the membership button.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/client_fwd.h"
#include "ui/control_array.h"
#include "ui/form.h"

namespace economy {

// The window's own pictures (type "DESIGN").
inline constexpr int kDesignExchangeWindow = 80;  // 520 x 484
inline constexpr int kDesignExchangeTile = 81;    // 102 x 102, stretched to the tile

struct ExchangeItem {
    std::vector<std::string> texts;  // name, price and, for some, a further line
    std::int16_t picture = 0;
};

// The prize list, in order.
std::vector<ExchangeItem> ExchangePrizes();

class ExchangeForm : public ui::Form {
  public:
    explicit ExchangeForm(ui::Desktop& desktop);

    ui::Image Image_close{"Image_close"};
    ui::ControlArray<ui::Image> imglist{*this, "imglist"};
    ui::ControlArray<ui::Image> exchangelist{*this, "exchangelist"};
    ui::ControlArray<ui::Label> title1{*this, "title1"};
    ui::ControlArray<ui::Label> title2{*this, "title2"};
    ui::Image scroll{"scroll"};
    ui::Image pageUp{"pageUp"};
    ui::Image pageDown{"pageDown"};
    ui::Label page{"page"};
    ui::Image exchange{"exchange"};
    ui::Image img_buyvip{"img_buyvip"};

    std::vector<ExchangeItem> ExchangeItems;
    std::int32_t ExchangeLastIndex = 0;
    std::int16_t ExchangePageCount = 1;
    std::int16_t ExchangePage = 1;
    // Where the background was pressed, in the window's pixels.
    double DragStartX = 0, DragStartY = 0;
    bool bDragging = false;
};

// Building the window and its pages.
void SetupPrizeList(app::Client& c);
void InitPrizeList(app::Client& c);
void ShowPrizePage(app::Client& c, std::int16_t page);

// The window's events.
void exchangeFrm_Form_Load(app::Client& c);
void exchangeFrm_pageDown_Click(app::Client& c);
void exchangeFrm_pageUp_Click(app::Client& c);
void exchangeFrm_exchange_MouseDown(app::Client& c);
void exchangeFrm_img_buyvip_MouseDown(app::Client& c);
void exchangeFrm_img_buyvip_MouseMove(app::Client& c);
void exchangeFrm_Image_close_Click(app::Client& c);
// x and y in the window's pixels.
void exchangeFrm_Form_MouseDown(app::Client& c, double x, double y);
void exchangeFrm_Form_MouseMove(app::Client& c, double x, double y);
void exchangeFrm_Form_MouseUp(app::Client& c);
void exchangeFrm_exchange_MouseMove(app::Client& c);
void exchangeFrm_Image_close_MouseMove(app::Client& c);
void exchangeFrm_pageDown_MouseMove(app::Client& c);
void exchangeFrm_pageUp_MouseMove(app::Client& c);
void exchangeFrm_scroll_MouseMove(app::Client& c);

// The jade-exchange button on the table.
void ImgJadeExch_MouseUp(app::Client& c);
void ImgJadeExch_MouseMove(app::Client& c);

}  // namespace economy
