// The stake, purchase and prize panels' starting state.
#include "app/client.h"
#include "economy/chip_layout.h"
#include "economy/goods_form.h"
#include "economy/stakes.h"
#include "foundations/pictures.h"

namespace economy {

namespace {

// A control of the purchase panel or the stake bar: its designed place and size in the
// panel's twips, and its font size (0 for none).
struct Placed {
    ui::Control* control;
    double left, top, width, height;
    double fontSize;
};

ui::Font* fontOf(ui::Control& c) {
    switch (c.kind()) {
        case ui::ControlKind::Label:
            return &static_cast<ui::Label&>(c).Font;
        case ui::ControlKind::TextBox:
            return &static_cast<ui::TextBox&>(c).Font;
        default:
            return nullptr;
    }
}

void place(const Placed& p, double sx, double sy) {
    ui::Control& c = *p.control;
    c.Move(p.left / 15 * sx, p.top / 15 * sy, p.width / 15 * sx, p.height / 15 * sy);
    // Buttons keep the size of their place whatever picture they show.
    if (c.kind() == ui::ControlKind::Image)
        static_cast<ui::Image&>(c).Stretch = true;
    if (ui::Font* font = fontOf(c); font && p.fontSize > 0)
        font->Size = p.fontSize * sy;
}

// The panel's designed picture drawn over its whole surface, whatever its size.
void paintBackground(app::Client& c, ui::PictureBox& box, int design) {
    box.setPicture({});
    box.Cls();
    ui::Picture pic = foundations::LoadResGifPicture(c, design, kEconomyDesignType);
    if (!pic.isNull())
        box.PaintPicture(pic, 0, 0, box.Width, box.Height);
}

std::unique_ptr<media::SpriteSheet> makeSheet(app::Client& c, const std::string& name) {
    return std::make_unique<media::SpriteSheet>(c.MainForm().Pic1, c.runtime(), c.svc.resources,
                                                name);
}

void loadGif(app::Client& c, int number, ui::Image& image) {
    foundations::LoadResGif(c, number, "GIF", image);
}

void emptyWinner(PrizeWinnerRec& w) {
    w.Id = 0;
    w.GoodsCount = 0;
    w.GoodsIds.clear();
    w.GoodsCounts.clear();
}

}  // namespace

void PlaceStakeBarAndPurchasePanel(table::MainForm& f, double sx, double sy) {
    f.Pic_buy.Move(408 * sx, 376 * sy, 276 * sx, 232 * sy);
    f.Pic_prize.Move(104 * sx, 654 * sy, 528 * sx, 33 * sy);
    const Placed controls[] = {
        {&f.Img_buy_reduce_bt, 1320, 480, 285, 285, 0},
        {&f.Txt_buy_num, 1670, 480, 825, 300, 12},
        {&f.Img_buy_add_bt, 2550, 480, 285, 285, 0},
        {&f.Lb_buy_all, 120, 840, 3735, 375, 12},
        {&f.Lb_buy_my, 120, 1200, 3735, 375, 12},
        {&f.Img_buy_buy_bt, 1520, 1600, 1065, 450, 0},
        {&f.img_chzhi[1], 500, 2200, 1170, 735, 0},
        {&f.img_chzhi[2], 2400, 2200, 1170, 735, 0},
        {&f.Img_buy_close_bt, 3720, 120, 240, 240, 0},
        {&f.Img_yan, 2400, 20, 420, 450, 0},
        {&f.Txt_chip, 3800, 120, 375, 225, 9.75},
        {&f.Img_reduce_bt, 3390, 120, 285, 285, 0},
        {&f.Img_add_bt, 4320, 120, 285, 285, 0},
        {&f.Img_chip_bt, 4680, 50, 705, 375, 0},
        {&f.Lb_mysmoke, 6000, 120, 1095, 255, 12},
        {&f.Img_buy_bt, 7440, 50, 360, 390, 0},
    };
    for (const Placed& p : controls) place(p, sx, sy);
    for (int i = 0; i <= 11; ++i)
        if (ui::Label* l = f.Lb_prize.get(i))
            place({l, 350.0 + 150 * i, 100, 375, 255, 12}, sx, sy);
}

void InitChipUI(app::Client& c) {
    auto& f = c.MainForm();
    auto& e = c.economy;
    const double sx = c.foundations.g_ScaleX;
    const double sy = c.foundations.g_ScaleY;

    // The purchase panel and the stake bar, scaled like the other panels so that both fit
    // and work on a small screen too.
    PlaceStakeBarAndPurchasePanel(f, sx, sy);
    f.Pic_buy.Visible = false;
    f.Pic_prize.Visible = true;
    paintBackground(c, f.Pic_buy, kDesignBuyPanel);
    paintBackground(c, f.Pic_prize, kDesignStakeBar);
    foundations::LoadResGif(c, kDesignBuyClose, kEconomyDesignType, f.Img_buy_close_bt);
    for (int i = 0; i <= 11; ++i) f.Lb_prize[i].Visible = false;
    for (int i = 1; i <= 2; ++i) {
        f.img_chzhi[i].Tag = "0";
        loadGif(c, 805 + 3 * i, f.img_chzhi[i]);
    }
    for (ui::Image* b :
         {&f.Img_add_bt, &f.Img_reduce_bt, &f.Img_chip_bt, &f.Img_buy_bt, &f.Img_buy_buy_bt,
          &f.Img_buy_add_bt, &f.Img_buy_reduce_bt, &f.Img_buy_close_bt})
        b->Tag = "0";
    const std::pair<int, ui::Image*> pictures[] = {
        {770, &f.Img_add_bt},        {772, &f.Img_reduce_bt},  {774, &f.Img_chip_bt},
        {766, &f.Img_buy_bt},        {778, &f.Img_buy_buy_bt}, {770, &f.Img_buy_add_bt},
        {772, &f.Img_buy_reduce_bt},
    };
    for (auto [id, image] : pictures) loadGif(c, id, *image);
    for (ui::TextBox* t : {&f.Txt_buy_num, &f.Txt_chip}) t->Text = "";
    for (ui::Label* l : {&f.Lb_buy_all, &f.Lb_buy_my, &f.Lb_mysmoke}) l->Caption = "";

    // Prize pool and stake.
    e.g_PrizePool = 0;
    e.g_bPoolAni = false;
    e.g_PoolAniTime = 0;
    e.g_PoolAniState = 0;
    e.g_PoolAniDigit = 0;
    e.g_bStakeApplied = false;
    f.Img_chip_bt.Enabled = true;
    e.g_RoomMaxChip = 0;

    // The own prize's frame and its eleven digits.
    if (!f.APNG_prize)
        f.APNG_prize = makeSheet(c, "APNG_prize");
    media::SpriteSheet& frame = *f.APNG_prize;
    frame.Move(200 * sx, 280 * sy, 603, 115);
    frame.LoadAnimation(816, 0, 0, 1, 3);
    frame.Pause();
    frame.surface().Visible = false;
    f.Pic1.sendToBack(frame.surface());
    if (f.APNG_prizenum.empty())
        f.APNG_prizenum.push_back(makeSheet(c, "APNG_prizenum"));
    const double frameLeft = frame.surface().Left;
    const double frameTop = frame.surface().Top;
    auto digit = [&](media::SpriteSheet& d, int i) {
        d.LoadAnimation(815, 0, 0, 1, 10);
        d.surface().Visible = false;
        d.Move(frameLeft + (140 + 40 * i) * sx, frameTop + 35 * sy, 38, 53);
        f.Pic1.bringToFront(d.surface());
    };
    digit(*f.APNG_prizenum[0], 0);
    // The first call makes the other ten digits; later calls leave them where they are.
    if (f.APNG_prizenum.size() < 11) {
        for (int i = static_cast<int>(f.APNG_prizenum.size()); i <= 10; ++i) {
            f.APNG_prizenum.push_back(makeSheet(c, "APNG_prizenum"));
            f.APNG_prizenum.back()->surface().Index = i;
            digit(*f.APNG_prizenum.back(), i);
        }
    }
    for (auto& d : f.APNG_prizenum) {
        d->Pause();
        d->surface().Visible = false;
    }
    e.g_MyPrize = 0;
    e.g_MyPrizeAniTime = 0;
    e.g_bMyPrizeAni = false;
    e.g_MyPrizeAniState = 0;

    // The rules button, the rules popup and the prize-ranking panel.
    f.Img_yan.Tag = "0";
    loadGif(c, 753, f.Img_yan);
    f.Pic_chipinfo.Move(300 * sx, 170 * sy, 437 * sx, 367 * sy);
    f.lb_chipinfo.Move(240 * sx / 15, 1200 * sy / 15, 6255 * sx / 15, 3975 * sy / 15);
    // The rules keep to the smaller popup of a small table.
    f.lb_chipinfo.Font.Size = 18 * sy;
    paintBackground(c, f.Pic_chipinfo, kDesignStakeRules);
    f.Pic_chipinfo.Visible = false;
    e.PrizeColWidth = {120, 130, 105, 140, 120, 90};
    e.g_PrizeColLeft = 60;
    e.g_PrizeRowTop = 60;
    e.g_PrizeRowHeight = 20;
    f.bt_prizesort.Tag = "0";
    loadGif(c, 754, f.bt_prizesort);
    f.Pic_prizesort.Move(150 * sx, 200 * sy, 717 * sx, 293 * sy);
    paintBackground(c, f.Pic_prizesort, kDesignPrizeSort);
    f.Pic_prizesort.Visible = false;
    f.lb_chipinfo.Caption = "";
    f.lb_chipinfo.Caption = StakeRulesText(StakeRulesPrice(c));
    f.bt_prizesort.Top = 622 * sy;
    f.bt_prizesort.Left = 930 * sx;
    // Its size follows the table too, so that it stays on a small table.
    f.bt_prizesort.Stretch = true;
    f.bt_prizesort.Width = 97 * sx;
    f.bt_prizesort.Height = 33 * sy;
    f.bt_prizesort.Tag = "0";
    f.bt_prizesort.Visible = true;
    f.Pic1.bringToFront(f.bt_prizesort);

    // The winners list.
    e.g_bPrizeListStale = false;
    e.g_bPrizeListFirst = true;
    for (std::size_t k = 1; k < e.PrizeWinners.size(); ++k) {
        if (e.PrizeWinners[k].Id <= 0)
            break;
        emptyWinner(e.PrizeWinners[k]);
    }
    e.g_BigPrizeCount = 0;
    for (std::size_t k = 1; k < e.BigPrizes.size(); ++k) emptyWinner(e.BigPrizes[k]);
    // A ready press that is still waiting keeps waiting: its command goes out once the main
    // timer runs again.
}

}  // namespace economy
