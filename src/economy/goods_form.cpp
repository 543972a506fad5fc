/*
 * Builds and runs the bag window, which shows the player's owned goods as tiles, one page at a
 * time, with a detail area for the chosen item. The constructor sets the fixed layout.
 * FrmGoods_Form_Load wires each event to a free function, loads the pictures and creates tile and
 * count elements 1..kGoodsPerPage; element 0 of both arrays serves as the detail picture and the
 * name label. splitGoodsInfo turns owned items into tile-sized slots in MyGoodsShow, and
 * ShowMyGoodsPage draws one page of those slots and selects its first tile through selectOneGoods.
 * State lives in Tag strings: the form's Tag holds the current page, each tile's Tag its catalogue
 * index, LblNum[0].Tag the index on show, and each button's Tag "0" or "1" for its normal or hover
 * picture.
 */
#include "economy/goods_form.h"

#include <climits>
#include <string>

#include "app/client.h"
#include "economy/goods.h"
#include "economy/goods_pictures.h"
#include "economy/portal.h"
#include "foundations/helpers.h"
#include "foundations/numbers.h"
#include "foundations/pictures.h"

namespace economy {

namespace {

// The tiles' columns and rows.
constexpr double kTileLeft[4] = {32, 94, 156, 217};
// Four columns and three rows give twelve positions. Tile k sits at row (k-1)/4 and column
// (k-1)%4, so tile 6 lands at (94, 123).
constexpr double kTileTop[3] = {51, 123, 194};
constexpr double kTileSize = 48;

const ui::Color kCountColor = ui::rgb(191, 205, 219);  // the system's inactive-border colour
const ui::Color kDescriptionColor = ui::rgb(254, 255, 255);
const ui::Color kTypingColor = ui::rgb(128, 64, 0);

// The leading number of a tag or caption, truncated; 0 when it starts with none or with one
// beyond an int.
int leadingInt(const std::string& text) {
    const double v = foundations::LeadingNumber(text, foundations::NumberRules::kTyped);
    // The cast truncates toward zero, so 2.9 becomes 2 and -2.9 becomes -2.
    return v > INT_MAX || v < INT_MIN ? 0 : static_cast<int>(v);
}

void loadGif(app::Client& c, int number, ui::Image& image) {
    foundations::LoadResGif(c, number, "GIF", image);
}

}  // namespace

GoodsForm::GoodsForm(ui::Desktop& desktop, platform::Runtime& rt)
    : ui::Form(desktop, "FrmGoods"), Timer1(rt, 50) {
    Caption = "道具仓库";
    Width = 435;
    Height = 310;
    Visible = false;
    BackColor = ui::rgb(20, 36, 68);

    add(ImgSelected);
    ImgSelected.Stretch = true;
    // The selection frame is 58 x 71. That surrounds a 48-pixel tile and its 14-pixel count,
    // reaching 5 pixels beyond their left and top where selectOneGoods places it.
    ImgSelected.Move(0, 0, 58, 71);
    // Tiles and pictures keep their size whatever picture they show.
    iPic1[0].Stretch = true;
    iPic1[0].Move(334, 63, kTileSize, kTileSize);
    iPic1[0].MousePointer = 99;
    LblNum[0].Align = ui::Alignment::Center;
    LblNum[0].BackStyle = 0;
    LblNum[0].ForeColor = kCountColor;
    LblNum[0].Font.Name = "MS Sans Serif";
    LblNum[0].Font.Size = 8.25;
    LblNum[0].Font.Bold = true;
    add(RTBGoodsDes);
    RTBGoodsDes.BackStyle = 0;
    RTBGoodsDes.WordWrap = true;
    RTBGoodsDes.Font.Name = "宋体";
    RTBGoodsDes.Font.Size = 9;
    RTBGoodsDes.ForeColor = kDescriptionColor;
    add(imgExchang);
    imgExchang.MousePointer = 99;
    imgExchang.Move(336, 232, 46, 18);
    add(LblExchange);
    LblExchange.Move(368, 244);
    LblExchange.BackStyle = 0;
    LblExchange.AutoSize = true;
    LblExchange.ForeColor = ui::rgb(0, 255, 0);
    LblExchange.Font.Name = "MS Sans Serif";
    LblExchange.Font.Size = 12;
    LblExchange.Font.Bold = true;
    LblExchange.Font.Underline = true;
    LblExchange.MousePointer = 99;
    ImgPage[0].MousePointer = 99;
    // Loading element 1 gives the pair of page buttons: 0 for the previous page and 1 for the
    // next.
    ImgPage.load(1);
    add(LblshowPage);
    LblshowPage.BackStyle = 0;
    LblshowPage.AutoSize = true;
    LblshowPage.Align = ui::Alignment::Center;
    LblshowPage.ForeColor = ui::rgb(255, 255, 255);
    LblshowPage.Font.Name = "MS Sans Serif";
    LblshowPage.Font.Size = 9.75;
    add(ImgClose);
    ImgClose.MousePointer = 99;
}

void FrmGoods_Form_Load(app::Client& c) {
    GoodsForm& w = c.FrmGoods();
    // The handlers keep a raw pointer, so the client has to outlive the window's events.
    app::Client* cp = &c;
    w.MouseDown = [cp](int button, int, double, double) { FrmGoods_Form_MouseDown(*cp, button); };
    w.MouseMove = [cp](int, int, double, double) { FrmGoods_Form_MouseMove(*cp); };
    w.iPic1.Click = [cp](int i) { FrmGoods_iPic1_Click(*cp, i); };
    w.LblNum.Click = [cp](int i) { FrmGoods_LblNum_Click(*cp, i); };
    w.ImgPage.Click = [cp](int i) { FrmGoods_ImgPage_Click(*cp, i); };
    w.ImgPage.MouseMove = [cp](int i, int, int, double, double) {
        FrmGoods_ImgPage_MouseMove(*cp, i);
    };
    w.ImgClose.Click = [cp] { FrmGoods_ImgClose_Click(*cp); };
    w.ImgClose.MouseMove = [cp](int, int, double, double) { FrmGoods_ImgClose_MouseMove(*cp); };
    w.imgExchang.Click = [cp] { FrmGoods_imgExchang_Click(*cp); };
    w.imgExchang.MouseMove = [cp](int, int, double, double) { FrmGoods_imgExchang_MouseMove(*cp); };
    w.LblExchange.Click = [cp] { FrmGoods_LblExchange_Click(*cp); };
    w.Timer1.onTimer = [cp] { FrmGoods_Timer1_Timer(*cp); };

    foundations::LoadResGif(c, kGoodsBackground, "GIF", w);
    w.Width = 435;
    w.Height = 310;
    w.ImgSelected.Visible = false;
    w.ImgSelected.Tag = "";
    foundations::LoadResGif(c, kDesignGoodsSelected, kEconomyDesignType, w.ImgSelected);
    w.RTBGoodsDes.Caption = "";
    w.LblExchange.Visible = false;
    w.imgExchang.Visible = false;
    loadGif(c, 954, w.imgExchang);
    // "0" marks that the normal picture 954 is shown; the MouseMove handlers switch it to 955 and
    // back.
    w.imgExchang.Tag = "0";

    // Element 0 of each array exists already; these loops add the page's tiles.
    for (int k = 1; k <= kGoodsPerPage; ++k) {
        w.iPic1.load(k);
        w.LblNum.load(k);
    }
    // Element 0 serves as the detail area at the right: the chosen item's picture and, in
    // LblNum[0], its name.
    w.iPic1[0].Move(334, 63);
    w.LblNum[0].Move(293, 42, 130, 24);
    for (int k = 1; k <= kGoodsPerPage; ++k) {
        const int row = (k - 1) / 4, col = (k - 1) % 4;
        ui::Image& tile = w.iPic1[k];
        tile.Move(kTileLeft[col], kTileTop[row], kTileSize, kTileSize);
        ui::Label& count = w.LblNum[k];
        // The count sits directly below its tile, since 48 is kTileSize.
        count.Move(tile.Left, tile.Top + 48, 49, 14);
        count.Font.Bold = false;
    }
    for (int k = 0; k <= kGoodsPerPage; ++k) {
        w.iPic1[k].Visible = false;
        w.LblNum[k].Caption = "";
        // Every tile and label is raised after the selection frame was added, which keeps them
        // above the frame when selectOneGoods moves it over a tile.
        w.bringToFront(w.iPic1[k]);
        w.bringToFront(w.LblNum[k]);
    }

    w.ImgPage[0].Move(72, 274);
    w.ImgPage[1].Move(176, 274);
    w.LblshowPage.Move(135, 274);
    for (int i = 0; i < 2; ++i) {
        // Pictures 950 and 951 are the normal previous and next buttons; 952 and 953 are their
        // hover pictures.
        loadGif(c, 950 + i, w.ImgPage[i]);
        w.ImgPage[i].Tag = "0";
        w.ImgPage[i].Visible = false;
    }
    w.LblshowPage.Caption = "";
    w.LblshowPage.Visible = false;

    w.ImgClose.Move(411, 9, 16, 16);
    // 958 is the close button's normal picture and 959 its hover picture.
    loadGif(c, 958, w.ImgClose);
    w.ImgClose.Tag = "0";

    w.Visible = false;
    // The window starts on page 1, which Bank_Click reads back through CurrentGoodsPage.
    w.Tag = "1";
    w.Timer1.setEnabled(true);

    w.RTBGoodsDes.Move(296, 112, 121, 133);
    w.TopMost = true;
}

void FrmGoods_Form_Unload(app::Client& c) {
    auto& e = c.economy;
    CancelGoodsPicDownload(c);
    // A job whose transfer was dropped stays pending for the next load of the window.
    if (e.g_GoodsPicArrived < 0) {
        e.g_GoodsPicArrived = 0;
        e.CurGoodsPicJob = {};
    }
}

void splitGoodsInfo(app::Client& c) {
    auto& show = c.economy.MyGoodsShow;
    // Element 0 is an empty slot, so the list is counted from 1 like MyItems.
    show.assign(1, matches::ItemRec{});
    const auto& items = c.matches.MyItems;
    for (std::size_t i = 1; i < items.size(); ++i) {
        const matches::ItemRec& it = items[i];
        // Items without a catalogue index or without a positive count give no tile.
        if (it.goodsIndex <= 0 || it.count <= 0)
            continue;
        std::int32_t left = it.count;
        // An item is cut into full tiles of kGoodsPerTile plus one remainder. With 2 ×
        // kGoodsPerTile + 1 owned, the three slots hold kGoodsPerTile, kGoodsPerTile and 1.
        while (left > 0) {
            matches::ItemRec slot = it;
            slot.count = left > kGoodsPerTile ? kGoodsPerTile : left;
            left -= slot.count;
            show.push_back(slot);
        }
    }
}

std::int16_t CurrentGoodsPage(app::Client& c) {
    const int page = leadingInt(c.FrmGoods().Tag);
    // The value is clamped into int16 range. A tag without a leading number gives 0, which
    // ShowMyGoodsPage raises to 1.
    return static_cast<std::int16_t>(page < -32768 ? -32768 : page > 32767 ? 32767 : page);
}

void ShowMyGoodsPage(app::Client& c, std::int16_t& page) {
    GoodsForm& w = c.FrmGoods();
    const auto& show = c.economy.MyGoodsShow;
    // Everything, element 0 included, is cleared first, so no tile or detail from an earlier page
    // or catalogue remains. Clearing LblNum[0].Tag also makes selectOneGoods refresh the detail
    // area.
    for (int k = 0; k <= kGoodsPerPage; ++k) {
        ui::Image& tile = w.iPic1[k];
        tile.setPicture({});
        tile.ToolTipText = "";
        tile.Tag = "";
        tile.Visible = false;
        w.LblNum[k].Caption = "";
    }
    w.LblshowPage.Caption = "";
    w.ImgPage[0].Visible = false;
    w.ImgPage[1].Visible = false;
    w.ImgSelected.Visible = false;
    w.LblExchange.Visible = false;
    w.imgExchang.Visible = false;
    w.RTBGoodsDes.Caption = "";
    w.LblNum[0].Tag = "";

    // page is a reference, so the caller gets back the value clamped to 1..pages.
    if (page < 1)
        page = 1;
    const int slots = static_cast<int>(show.size()) - 1;
    if (slots < 1)
        return;  // an empty bag: the window stays cleared and the stored page unchanged
    // Pages are rounded up. With kGoodsPerPage at 8, 20 slots give 3 pages, and page 3 starts at
    // slot 17 and shows 4 tiles.
    const int pages = (slots + kGoodsPerPage - 1) / kGoodsPerPage;
    if (page > pages)
        page = static_cast<std::int16_t>(pages);
    // The clamped page is stored, so the next opening or catalogue reload returns to it.
    w.Tag = std::to_string(page);
    const int first = (page - 1) * kGoodsPerPage + 1;

    for (int k = 1; k <= kGoodsPerPage; ++k) {
        const int s = first + k - 1;
        if (s > slots)
            break;
        const matches::ItemRec& slot = show[static_cast<std::size_t>(s)];
        const GoodsRec* item = GoodsAt(c, slot.goodsIndex);
        if (!item)
            continue;  // a slot of an item no longer in the catalogue shows nothing
        ui::Image& tile = w.iPic1[k];
        // A picture that is not yet loaded leaves the tile blank, but the tile still shows with
        // its count and tooltip.
        if (item->picLoaded)
            tile.setPicture(item->picture);
        w.LblNum[k].Caption = std::to_string(slot.count);
        tile.ToolTipText = item->na;
        tile.Tag = std::to_string(slot.goodsIndex);
    }
    w.LblshowPage.Caption = std::to_string(page) + "/" + std::to_string(pages);
    w.ImgPage[0].Visible = true;
    w.ImgPage[1].Visible = true;
    w.LblshowPage.Visible = true;
    // Only tiles that were given a count are shown, so a slot whose item left the catalogue stays
    // hidden.
    for (int k = 1; k <= kGoodsPerPage; ++k) {
        if (!w.LblNum[k].Caption.get().empty()) {
            w.LblNum[k].Visible = true;
            w.iPic1[k].Visible = true;
        }
    }
    // Each redraw selects the first tile. When that tile holds nothing, selectOneGoods returns
    // without showing the frame.
    selectOneGoods(c, 1);
}

void selectOneGoods(app::Client& c, int index) {
    GoodsForm& w = c.FrmGoods();
    // Index 0 is the detail picture, not a tile, so it is refused along with anything past the
    // page.
    if (index < 1 || index > kGoodsPerPage)
        return;
    ui::Image& tile = w.iPic1[index];
    if (tile.Tag.get().empty())
        return;
    const std::string gi = tile.Tag;
    const GoodsRec* item = GoodsAt(c, leadingInt(gi));
    if (!item)
        return;
    // The detail area is rewritten only when the chosen catalogue index differs. Two tiles split
    // from one item share an index, so moving between them only moves the frame.
    if (w.LblNum[0].Tag.get() != gi) {
        w.LblNum[0].Tag = gi;
        w.LblNum[0].Caption = item->na;
        w.RTBGoodsDes.Caption = item->des;
        w.RTBGoodsDes.ForeColor = kDescriptionColor;
        w.m_DesTypingColor = kTypingColor;
        // The exchange button and label appear only for items whose exchange value is not 0. The
        // button starts with its normal picture.
        const bool exchange = item->exchange != 0;
        w.LblExchange.Visible = exchange;
        w.imgExchang.Visible = exchange;
        if (exchange)
            w.imgExchang.Tag = "0";
        if (item->picLoaded)
            w.iPic1[0].setPicture(item->picture);
        else
            w.iPic1[0].setPicture({});
        w.iPic1[0].Visible = true;
    }
    // The frame sits 5 pixels to the left of and above the tile.
    w.ImgSelected.Move(tile.Left - 5, tile.Top - 5);
    w.ImgSelected.Visible = true;
}

void FrmGoods_iPic1_Click(app::Client& c, int index) {
    selectOneGoods(c, index);
}

void FrmGoods_LblNum_Click(app::Client& c, int index) {
    selectOneGoods(c, index);
}

void FrmGoods_ImgPage_Click(app::Client& c, int index) {
    GoodsForm& w = c.FrmGoods();
    // The "current/pages" caption is read back as the page state, and anything but exactly one
    // slash is ignored. For "2/3", button 1 shows page 3 and button 0 shows page 1; button 1 on
    // "3/3" does nothing.
    const std::string text = w.LblshowPage.Caption;
    const auto slash = text.find('/');
    if (slash == std::string::npos || text.find('/', slash + 1) != std::string::npos)
        return;
    const int current = leadingInt(text.substr(0, slash));
    const int pages = leadingInt(text.substr(slash + 1));
    std::int16_t page = 0;
    if (index == 0 && current > 1)
        page = static_cast<std::int16_t>(current - 1);
    else if (index == 1 && current < pages)
        page = static_cast<std::int16_t>(current + 1);
    else
        return;
    ShowMyGoodsPage(c, page);
}

void FrmGoods_ImgPage_MouseMove(app::Client& c, int index) {
    GoodsForm& w = c.FrmGoods();
    // Tag "1" means the hover picture is already shown, so it is loaded only once until
    // FrmGoods_Form_MouseMove puts the normal one back.
    if (index < 0 || index > 1 || w.ImgPage[index].Tag.get() == "1")
        return;
    w.ImgPage[index].Tag = "1";
    loadGif(c, 952 + index, w.ImgPage[index]);
}

void FrmGoods_ImgClose_Click(app::Client& c) {
    c.FrmGoods().Hide();
}

void FrmGoods_ImgClose_MouseMove(app::Client& c) {
    GoodsForm& w = c.FrmGoods();
    if (w.ImgClose.Tag.get() == "1")
        return;
    w.ImgClose.Tag = "1";
    loadGif(c, 959, w.ImgClose);
}

// The button and the label beside it both open the same portal exchange page.
void FrmGoods_imgExchang_Click(app::Client& c) {
    OpenPortalPage(c, "/duihuan");
}

void FrmGoods_LblExchange_Click(app::Client& c) {
    OpenPortalPage(c, "/duihuan");
}

void FrmGoods_imgExchang_MouseMove(app::Client& c) {
    GoodsForm& w = c.FrmGoods();
    // The picture switches only from the normal state; FrmGoods_Form_MouseMove restores 954.
    if (w.imgExchang.Tag.get() != "0")
        return;
    loadGif(c, 955, w.imgExchang);
    w.imgExchang.Tag = "1";
}

void FrmGoods_Form_MouseDown(app::Client& c, int button) {
    // Only the left button starts moving the window.
    if (button == ui::kLeftButton)
        c.FrmGoods().requestDrag();
}

void FrmGoods_Form_MouseMove(app::Client& c) {
    // A pointer over the background has left every button, so each button still showing its hover
    // picture gets its normal one again.
    GoodsForm& w = c.FrmGoods();
    if (w.imgExchang.Tag.get() != "0") {
        loadGif(c, 954, w.imgExchang);
        w.imgExchang.Tag = "0";
    }
    for (int i = 0; i < 2; ++i) {
        if (w.ImgPage[i].Tag.get() != "0") {
            loadGif(c, 950 + i, w.ImgPage[i]);
            w.ImgPage[i].Tag = "0";
        }
    }
    if (w.ImgClose.Tag.get() != "0") {
        loadGif(c, 958, w.ImgClose);
        w.ImgClose.Tag = "0";
    }
}

void Bank_Click(app::Client& c) {
    GoodsForm& w = c.FrmGoods();
    // The bank button toggles the window: a visible window is hidden and nothing is redrawn.
    if (w.Visible) {
        w.Hide();
        return;
    }
    // Each opening redraws the stored page, so changes to owned items since the last opening show
    // up.
    std::int16_t page = CurrentGoodsPage(c);
    ShowMyGoodsPage(c, page);
    // The first opening places the window over the middle of the main window.
    if (!w.m_bPlaced) {
        foundations::CentreOverMainWindow(c, w);
        w.m_bPlaced = true;
    }
    w.Show();
    w.Visible = true;
    w.requestRaise();
}

void Bank_MouseMove(app::Client& c) {
    auto& f = c.MainForm();
    // The flag makes the hover picture load only once while it stays set.
    if (f.bBankHover)
        return;
    loadGif(c, 451, f.Bank);
    f.bBankHover = true;
}

}  // namespace economy
