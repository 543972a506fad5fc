// The prize-exchange window.
#include "economy/exchange_form.h"

#include <cmath>

#include "app/client.h"
#include "economy/portal.h"
#include "foundations/helpers.h"
#include "foundations/pictures.h"

namespace economy {

namespace {

// Eight tiles per page, in four columns and two rows.
constexpr int kTilesPerPage = 8;
// The tiles and labels, in the window's pixels (its design is in twips, 15 to the pixel).
constexpr double kTileSize = 100;
// Column lefts are 45, 155, 265 and 375, and the two rows' tops are 70 and 225.
constexpr double kTileLeft = 45;
constexpr double kTileTop = 70;
constexpr double kTileColumnStep = 110;
constexpr double kTileRowStep = 155;
// The prize picture sits 8 pixels inside its tile on each side, so it is 84 pixels square.
constexpr double kPictureInset = 8;
// The name line sits just under the tile, and the price starts 12 + 2 = 14 pixels below the tile's
// bottom.
constexpr double kNameLineHeight = 12;
constexpr double kPriceGap = 2;

void loadGif(app::Client& c, int number, ui::Image& image) {
    foundations::LoadResGif(c, number, "GIF", image);
}

// Every handler works on this single client-owned window.
ExchangeForm& window(app::Client& c) {
    return c.exchangeFrm();
}

// A label stays centred under its tile whatever its text.
void centreUnder(ui::Label& l, const ui::Image& tile) {
    // For example, a 60-pixel label under a tile at left 45 and 100 wide gets left 65. The labels
    // are AutoSize, so their widths follow the captions: centre after setting the text.
    l.Left = tile.Left + (tile.Width - l.Width) / 2;
}

// A Tag of "1" marks the hovered picture, so that the form's MouseMove can put the normal one
// back.
void setHover(app::Client& c, ui::Image& image, int picture) {
    loadGif(c, picture, image);
    image.Tag = "1";
}

}  // namespace

// Each item's first text is its name, and the rest are price lines. Pictures are numbered from 862
// in list order, so the twenty items use 862 to 881.
std::vector<ExchangeItem> ExchangePrizes() {
    const std::vector<std::vector<std::string>> texts = {
        {"手机话费-10元", "翡翠20000个"},
        {"手机话费-10元", "翡翠200个", "1张手机充值卡10元"},
        {"电压力锅", "翡翠578000个"},
        {"微波炉", "翡翠918000个"},
        {"平板电脑-16G", "翡翠7376000个"},
        {"42寸液晶电视", "翡翠6000000个"},
        {"智能手机", "翡翠2000000个"},
        {"游戏点卡10元", "翡翠20000个"},
        {"手机话费-20元", "翡翠40000个"},
        {"手机话费-30元", "翡翠60000个"},
        {"手机话费-50元", "翡翠100000个"},
        {"游戏点卡15元", "翡翠30000个"},
        {"风味卤味30元", "翡翠60000个"},
        {"风味卤味138元礼盒", "翡翠276000个"},
        {"风味卤味238元礼盒", "翡翠476000个"},
        {"不锈钢保温杯", "翡翠276000个"},
        {"1.5L电水壶", "翡翠178000个"},
        {"无绳电话机", "翡翠94000个"},
        {"闪存盘", "翡翠118000个"},
        {"高速优盘", "翡翠138000个"},
    };
    std::vector<ExchangeItem> items;
    for (std::size_t i = 0; i < texts.size(); ++i)
        items.push_back({texts[i], static_cast<std::int16_t>(862 + i)});
    return items;
}

// Element 0 of each control array gets its stretch, size and label styles here. SetupPrizeList
// keeps element 0 hidden and empty, and loads elements 1 to 8 as the page's tiles. Close sits at
// 7300 by 160 twips, divided by 15 into pixels.
ExchangeForm::ExchangeForm(ui::Desktop& desktop) : ui::Form(desktop, "exchangeFrm") {
    Caption = "翡翠兑换";
    Width = 520;
    Height = 484;
    BackColor = ui::rgb(40, 24, 12);
    add(Image_close);
    Image_close.Move(7300 / 15.0, 160 / 15.0, 21, 21);
    Image_close.MousePointer = 99;
    imglist[0].Stretch = true;
    imglist[0].Move(0, 0, kTileSize, kTileSize);
    exchangelist[0].Stretch = true;
    for (ui::Label* l : {&title1[0], &title2[0]}) {
        l->BackStyle = 0;
        l->AutoSize = true;
        l->Align = ui::Alignment::Center;
        l->Font.Name = "宋体";
    }
    title1[0].Height = kNameLineHeight;
    for (ui::Image* i : {&scroll, &pageUp, &pageDown, &exchange, &img_buyvip}) add(*i);
    add(page);
    for (ui::Image* i : {&pageUp, &pageDown, &exchange, &img_buyvip}) i->MousePointer = 99;
}

// Builds the tiles, the page controls and the buttons, then fills the prize list, then shows page
// 1. The list must be filled before the page, because ShowPrizePage reads ExchangeItems and
// ExchangeLastIndex.
void SetupPrizeList(app::Client& c) {
    ExchangeForm& w = window(c);
    w.TopMost = true;
    foundations::LoadResGif(c, kDesignExchangeWindow, "DESIGN", w);
    // The window's size is set again after its background picture loads.
    w.Width = 520;
    w.Height = 484;
    loadGif(c, 963, w.Image_close);
    w.Image_close.Tag = "0";
    w.imglist[0].Visible = false;
    w.title1[0].Caption = "";
    w.title2[0].Caption = "";
    w.exchangelist[0].Move(0, 0, kTileSize - 16, kTileSize - 16);
    for (int t = 1; t <= kTilesPerPage; ++t) {
        const int column = (t - 1) % 4;
        const int row = (t - 1) / 4;
        ui::Image& tile = w.imglist.load(t);
        foundations::LoadResGif(c, kDesignExchangeTile, "DESIGN", tile);
        tile.Move(kTileColumnStep * column + kTileLeft, kTileRowStep * row + kTileTop, kTileSize,
                  kTileSize);
        tile.Visible = true;
        // Tiles go to the back, and pictures and labels to the front, so the prizes and their
        // texts draw over the tile frames.
        w.sendToBack(tile);
        ui::Image& picture = w.exchangelist.load(t);
        picture.Move(tile.Left + kPictureInset, tile.Top + kPictureInset, kTileSize - 16,
                     kTileSize - 16);
        picture.Visible = true;
        w.bringToFront(picture);
        ui::Label& name = w.title1.load(t);
        name.Top = tile.Top + tile.Height;
        name.Font.Size = 10;
        name.ForeColor = ui::rgb(255, 255, 255);
        name.Visible = true;
        w.bringToFront(name);
        ui::Label& price = w.title2.load(t);
        price.Top = tile.Top + tile.Height + kNameLineHeight + kPriceGap;
        price.Font.Size = 9;
        price.ForeColor = ui::rgb(0, 255, 0);
        price.Visible = true;
        w.bringToFront(price);
    }
    loadGif(c, 962, w.scroll);
    w.scroll.Move(2640 / 15.0, 5580 / 15.0, 150, 45);
    w.scroll.Tag = "0";
    w.scroll.Visible = true;
    w.sendToBack(w.scroll);
    w.pageUp.Move(2650 / 15.0, 5650 / 15.0, 41, 36);
    w.pageDown.Move(4230 / 15.0, 5650 / 15.0, 41, 36);
    w.page.BackStyle = 0;
    w.page.AutoSize = true;
    w.page.Font.Name = "宋体";
    w.page.Font.Size = 15;
    w.page.Font.Bold = true;
    w.page.ForeColor = ui::rgb(255, 255, 255);
    // Page text is placed at about 236 pixels across and 140 twips (about 9.3 pixels) below the
    // page-up button's top.
    w.page.Move(3545 / 15.0, w.pageUp.Top + 140 / 15.0);
    for (ui::Control* ctl : std::initializer_list<ui::Control*>{&w.pageUp, &w.pageDown, &w.page}) {
        ctl->Visible = true;
        w.bringToFront(*ctl);
    }
    // The exchange button sits at (390, 414) and the membership button at (30, 414), both 30
    // pixels in from a side and 70 up from the bottom.
    w.exchange.Move(520 - 100 - 30, 484 - 30 - 40);
    w.img_buyvip.Move(30, 484 - 30 - 40);
    loadGif(c, 965, w.img_buyvip);
    loadGif(c, 967, w.exchange);
    w.exchange.Tag = w.img_buyvip.Tag = "0";
    w.exchange.Visible = w.img_buyvip.Visible = true;
    InitPrizeList(c);
    ShowPrizePage(c, 1);
}

// With twenty items the last index is 19, which gives 19 / 8 + 1 = 3 pages. An empty list gives
// index -1, and integer division still gives one page.
void InitPrizeList(app::Client& c) {
    ExchangeForm& w = window(c);
    w.ExchangeItems = ExchangePrizes();
    w.ExchangePage = 1;
    w.ExchangeLastIndex = static_cast<std::int32_t>(w.ExchangeItems.size()) - 1;
    w.ExchangePageCount = static_cast<std::int16_t>(w.ExchangeLastIndex / kTilesPerPage + 1);
    w.bDragging = false;
}

// All eight tiles are emptied first, so a short last page shows no entries left from the page
// before. Page 3 of 20 starts at 16 with 19 - 16 + 1 = 4 items, on tiles 1 to 4. The page caption
// reads ExchangePage, not page, so callers set ExchangePage to the page they show.
void ShowPrizePage(app::Client& c, std::int16_t page) {
    ExchangeForm& w = window(c);
    const int start = (page - 1) * kTilesPerPage;
    for (int t = 1; t <= kTilesPerPage; ++t) {
        w.title1[t].Caption = "";
        w.title2[t].Caption = "";
        w.exchangelist[t].setPicture({});
    }
    const int left = w.ExchangeLastIndex - start + 1;
    const int count = std::clamp(left, 0, kTilesPerPage);
    for (int i = start; i < start + count; ++i) {
        const int t = i - start + 1;
        const ExchangeItem& item = w.ExchangeItems[static_cast<std::size_t>(i)];
        loadGif(c, item.picture, w.exchangelist[t]);
        std::string price;
        // Each price line ends in CRLF, so an item with two price texts shows two lines under its
        // name.
        for (std::size_t j = 0; j < item.texts.size(); ++j) {
            if (j == 0)
                w.title1[t].Caption = item.texts[0];
            else
                price += item.texts[j] + "\r\n";
        }
        w.title2[t].Caption = price;
    }
    // Every tile's labels are centred again, empty ones included, because their AutoSize widths
    // changed with the new captions.
    for (int t = 1; t <= kTilesPerPage; ++t) {
        centreUnder(w.title1[t], w.imglist[t]);
        centreUnder(w.title2[t], w.imglist[t]);
    }
    w.page.Caption = std::to_string(w.ExchangePage) + "/" + std::to_string(w.ExchangePageCount);
}

// Connects the window's handlers with a raw client pointer, then builds the list. The client must
// outlive the window.
void exchangeFrm_Form_Load(app::Client& c) {
    ExchangeForm& w = window(c);
    app::Client* cp = &c;
    w.MouseDown = [cp](int, int, double x, double y) { exchangeFrm_Form_MouseDown(*cp, x, y); };
    w.MouseMove = [cp](int, int, double x, double y) { exchangeFrm_Form_MouseMove(*cp, x, y); };
    w.MouseUp = [cp](int, int, double, double) { exchangeFrm_Form_MouseUp(*cp); };
    w.pageDown.Click = [cp] { exchangeFrm_pageDown_Click(*cp); };
    w.pageUp.Click = [cp] { exchangeFrm_pageUp_Click(*cp); };
    w.exchange.MouseDown = [cp](int, int, double, double) { exchangeFrm_exchange_MouseDown(*cp); };
    w.img_buyvip.MouseDown = [cp](int, int, double, double) {
        exchangeFrm_img_buyvip_MouseDown(*cp);
    };
    w.img_buyvip.MouseMove = [cp](int, int, double, double) {
        exchangeFrm_img_buyvip_MouseMove(*cp);
    };
    w.Image_close.Click = [cp] { exchangeFrm_Image_close_Click(*cp); };
    w.exchange.MouseMove = [cp](int, int, double, double) { exchangeFrm_exchange_MouseMove(*cp); };
    w.Image_close.MouseMove = [cp](int, int, double, double) {
        exchangeFrm_Image_close_MouseMove(*cp);
    };
    w.pageDown.MouseMove = [cp](int, int, double, double) { exchangeFrm_pageDown_MouseMove(*cp); };
    w.pageUp.MouseMove = [cp](int, int, double, double) { exchangeFrm_pageUp_MouseMove(*cp); };
    w.scroll.MouseMove = [cp](int, int, double, double) { exchangeFrm_scroll_MouseMove(*cp); };
    SetupPrizeList(c);
}

// Paging stops at the last page, and pageUp stops at the first, so ExchangePage stays in 1 to
// ExchangePageCount.
void exchangeFrm_pageDown_Click(app::Client& c) {
    ExchangeForm& w = window(c);
    if (w.ExchangePage >= w.ExchangePageCount)
        return;
    ++w.ExchangePage;
    ShowPrizePage(c, w.ExchangePage);
}

void exchangeFrm_pageUp_Click(app::Client& c) {
    ExchangeForm& w = window(c);
    if (w.ExchangePage <= 1)
        return;
    --w.ExchangePage;
    ShowPrizePage(c, w.ExchangePage);
}

// Opens the portal page at this path.
void exchangeFrm_exchange_MouseDown(app::Client& c) {
    OpenPortalPage(c, "/duihuan");
}

void exchangeFrm_img_buyvip_MouseDown(app::Client& c) {
    OpenMembershipPage(c);
}

void exchangeFrm_img_buyvip_MouseMove(app::Client& c) {
    setHover(c, window(c).img_buyvip, 966);
}

void exchangeFrm_Image_close_Click(app::Client& c) {
    window(c).Hide();
}

// Pressing on the window's background starts a drag from this point, in the window's own
// coordinates.
void exchangeFrm_Form_MouseDown(app::Client& c, double x, double y) {
    ExchangeForm& w = window(c);
    w.DragStartX = x;
    w.DragStartY = y;
    w.bDragging = true;
}

// Each move shifts the window by the cursor's offset from the press point, so that point stays
// under the cursor. Every picture tagged as hovered gets its normal picture back, so moving onto
// the background ends each hover.
void exchangeFrm_Form_MouseMove(app::Client& c, double x, double y) {
    ExchangeForm& w = window(c);
    if (w.bDragging) {
        w.Left = w.Left + x - w.DragStartX;
        w.Top = w.Top + y - w.DragStartY;
    }
    const std::pair<ui::Image*, int> normals[] = {
        {&w.scroll, 962}, {&w.img_buyvip, 965}, {&w.exchange, 967}, {&w.Image_close, 963}};
    for (auto [image, picture] : normals) {
        if (image->Tag.get() == "1") {
            loadGif(c, picture, *image);
            image->Tag = "0";
        }
    }
}

void exchangeFrm_Form_MouseUp(app::Client& c) {
    window(c).bDragging = false;
}

void exchangeFrm_exchange_MouseMove(app::Client& c) {
    setHover(c, window(c).exchange, 968);
}

void exchangeFrm_Image_close_MouseMove(app::Client& c) {
    setHover(c, window(c).Image_close, 964);
}

// Hovering over a page button changes the shared scroll strip's picture (960 down, 961 up), and
// 962 is its normal picture.
void exchangeFrm_pageDown_MouseMove(app::Client& c) {
    setHover(c, window(c).scroll, 960);
}

void exchangeFrm_pageUp_MouseMove(app::Client& c) {
    setHover(c, window(c).scroll, 961);
}

void exchangeFrm_scroll_MouseMove(app::Client& c) {
    setHover(c, window(c).scroll, 962);
}

// Toggles the window. It is centred over the main window each time it is shown.
void ImgJadeExch_MouseUp(app::Client& c) {
    ExchangeForm& w = window(c);
    if (w.Visible) {
        w.Hide();
        return;
    }
    foundations::CentreOverMainWindow(c, w);
    w.Show();
}

// The Tag check loads the hover picture only once until something sets the tag back to "0".
void ImgJadeExch_MouseMove(app::Client& c) {
    auto& f = c.MainForm();
    if (f.ImgJadeExch.Tag.get() == "1")
        return;
    loadGif(c, 739, f.ImgJadeExch);
    f.ImgJadeExch.Tag = "1";
}

}  // namespace economy
