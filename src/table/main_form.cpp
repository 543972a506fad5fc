/*
 * Builds the main window as designed: the constructor sizes the borderless form, puts the frame
 * controls directly on the window and the table's controls on the table box Pic1, loads
 * control-array elements, and leaves the economy, match and prop controls to those subsystems'
 * design functions. The timers and the scrolling line get the runtime in the initialiser list, the
 * line measuring text through the desktop or a fallback that measures every text as empty. The
 * last steps reorder Pic1's children so the bars and detail box lie behind, and cardImage maps a
 * relative seat to one of four card arrays.
 */
#include "table/main_form.h"

#include "economy/props.h"
#include "economy/table_design.h"
#include "matches/panels.h"

namespace table {

namespace {

// Given to element 0 of the five seat label arrays in the constructor.
const ui::Color kSeatLabelColor = ui::rgb(128, 255, 255);

// Loads elements 1..last with the given visibility, then sets element 0 the same; with last 3 the
// array holds elements 0 to 3, and with last 0 or less only element 0 changes.
template <class T>
void loadDesigned(ui::ControlArray<T>& a, int last, bool visible) {
    for (int i = 1; i <= last; ++i) a.load(i).Visible = visible;
    a[0].Visible = visible;
}

// The scrolling line measures in the desktop's measure; without one, every text is empty.
const platform::TextMeasure& lineMeasure(const ui::Desktop& desktop) {
    // Returns a default TextSize for every text, which is why lines measured without a desktop
    // measure come out empty.
    struct NoMeasure : platform::TextMeasure {
        platform::TextSize measure(const std::string&, const platform::FontSpec&,
                                   int) const override {
            return {};
        }
    };
    // The function returns a reference, so the fallback must outlive the call; a function-local
    // static lives for the whole program.
    static const NoMeasure none;
    return desktop.measure() ? *desktop.measure() : none;
}

}  // namespace

// Members are built in their header order, not this list's order; Pic1 is declared before
// moveWord1, so it exists when moveWord1 receives it.
MainForm::MainForm(ui::Desktop& desktop, platform::Runtime& rt)
    : ui::Form(desktop, "MainForm"),
      TimerBong(rt, 50),
      TimerKeepAlive(rt, 5000),
      TimerShuffle(rt, 300),
      Timer_ani(rt, 1500),
      tmrJiePai(rt, 350),
      Timerformer(rt, 1500),
      TimerChat(rt, 800),
      TimerProp(rt, 50),
      moveWord1(Pic1, rt, lineMeasure(desktop), "moveWord1") {
    // The borderless window as designed: 1024 x 768, caption "Ravolt", first shown minimised.
    Caption = "Ravolt";
    Width = 1024;
    Height = 768;
    windowState = ui::WindowState::Minimized;
    BackColor = ui::rgb(72, 46, 28);  // shows in the frame around the table on large screens

    // Frame controls.
    add(Skin);
    Skin.Visible = false;
    Skin.Width = 46;
    Skin.Height = 220;
    add(ImgIcon);
    for (auto* a : {&ImgClose, &ImgMin}) {
        (*a)[0].Width = (*a)[0].Height = 16;
        // loadDesigned also hides element 0, so the button is shown again on the next line while
        // its three pictures stay hidden.
        loadDesigned(*a, 3, false);
        (*a)[0].Visible = true;
        (*a)[0].MousePointer = 99;
    }
    ImgClose[0].ToolTipText = "关闭";
    ImgMin[0].ToolTipText = "最小化";
    add(LbMove);
    LbMove.BackStyle = 0;
    add(lcaption);
    lcaption.Caption = "Ravolt";
    lcaption.AutoSize = true;
    lcaption.BackStyle = 0;
    lcaption.Font.Bold = true;

    add(Pic1);
    Pic1.Move(0, 0, 1024, 768);
    Pic1.BackColor = ui::rgb(24, 96, 56);  // the table's cloth
    add(Pic2);
    Pic2.Move(0, 0, 800, 600);
    Pic2.Visible = false;

    // Controls of the table, back to front.
    Pic1.add(imgDilan);
    imgDilan.Move(0, 651, 1024, 117);
    Pic1.add(imgDinglan);
    imgDinglan.Stretch = true;
    imgDinglan.Move(0, 0, 1024, 90);

    Picture_ani[0].Stretch = true;  // the frames scale their pictures to the frame
    loadDesigned(Picture_ani, 2, false);
    Pic1.add(LblShuffle);
    LblShuffle.Visible = false;
    LblShuffle.Move(412, 300, 200, 24);
    Pic1.add(ImgShuffle);
    ImgShuffle.Visible = false;

    Tou[0].Stretch = true;
    loadDesigned(img_vip, 3, false);
    for (auto* c : {&img_vipshow, &img_buyvip, &img_vipclose}) {
        Pic1.add(*c);
        c->Visible = false;
    }
    Pic1.add(ImgJadeExch);
    AnNiu[0].Stretch = true;
    AnNiu[0].MousePointer = 99;
    AnNiu[0].Visible = false;
    for (auto* a : {&Nid, &Cash, &Level, &lbl_score, &lbl_sort}) {
        (*a)[0].BackStyle = 0;
        (*a)[0].ForeColor = kSeatLabelColor;
    }
    Level[0].Font.Size = 10.5;
    // Designed label sizes (the layouts place them; the captions come later).
    for (auto* a : {&Nid, &Cash, &Level}) (*a)[0].Move(0, 0, 160, 20);
    for (auto* a : {&lbl_score, &lbl_sort}) (*a)[0].Move(0, 0, 120, 18);
    loadDesigned(lbl_matchinfo, 2, true);
    Pic1.add(lbl_matchtime);
    lbl_matchtime.Move(0, 0, 200, 18);
    Pic1.add(Location);
    Location.Font.Size = 12;
    Location.BackStyle = 0;
    Location.ForeColor = ui::rgb(255, 255, 160);
    Location.Width = 200;
    Location.Height = 20;
    Pic1.add(imgLocation);
    Pic1.add(imgword1);
    Pic1.add(imgword2);
    OK[0].Width = 70;
    OK[0].Height = 29;
    OK[0].Visible = false;
    Pic1.add(Bank);
    Bank.Stretch = true;
    Bank.Width = 55;
    Bank.Height = 31;
    // The seats' emoticons play on the window's timers; hidden until one is shown.
    ucAni_BBQS[0].attach(&rt);
    loadDesigned(ucAni_BBQS, 3, false);

    Pic1.add(Pic_prize);
    Pic1.add(pic_matchinfo);
    pic_matchinfo.Visible = false;
    economy::DesignEconomyControls(*this);
    matches::DesignMatchControls(*this);
    economy::DesignPropControls(*this);

    Pic1.add(imgBaopai);
    Pic1.add(Img_MingxiKuang);
    loadDesigned(Img_BaopaiHS, 1, true);
    lblMingXi[0].Move(0, 0, 150, 16);
    loadDesigned(lblMingXi, 3, true);
    imgDiPai[0].Stretch = true;
    imgDiPai[0].Visible = false;
    loadDesigned(imgXianShiDiPai, 1, true);
    Pic1.add(ImageGaiPai);
    ImageGaiPai.Move(450, 440);
    Pic1.add(ImageZhuangJia);
    Pic1.add(imgKanDiPai);
    imgKanDiPai.Stretch = true;
    imgKanDiPai.Move(950, 534, 52, 25);
    Pic1.add(Img_fan);
    Pic1.add(Img_dyn);
    Pic1.add(Picture1);
    Picture1.Visible = false;
    Picture1.BorderStyle = 0;

    for (auto* a : {&cardImage0, &cardImage1, &cardImage2, &cardImage3}) (*a)[0].Stretch = true;
    // The play buttons exist before the layout places them.
    for (int i = 1; i <= 4; ++i) Operation.load(i);

    Pic1.add(Time_Img);
    Time_Img.Stretch = true;
    Pic1.add(Number);
    Number.BackStyle = 0;

    loadDesigned(Speak, 2, true);
    lblTishi[0].Height = 24;
    loadDesigned(lblTishi, 1, true);
    lbfont[0].Move(0, 0, 200, 24);
    loadDesigned(lbfont, 2, true);
    // The room notices the seating command shows.
    lbfont[0].Caption = "骰子点数加倍";
    lbfont[1].Caption = "最少金币定倍数";
    lbfont[2].Caption = "个人金币数封顶";

    Pic1.add(Imgwealth);
    Pic1.add(lbwealth);
    lbwealth.BackStyle = 0;
    lbwealth.Width = 60;
    lbwealth.Height = 28;

    loadDesigned(Sysmsg, 1, true);
    Pic1.add(Chat);
    Pic1.add(Lbchat);
    Lbchat.BackStyle = 0;

    Pic1.add(Bird);
    Bird.Stretch = true;
    Pic1.add(WebBrowser1);
    WebBrowser1.runtime = &rt;
    Pic1.add(WebBrowser2);
    WebBrowser2.runtime = &rt;

    // These sit on the form itself, not on Pic1, full size and hidden.
    for (auto* source : {&pic3, &pic4}) {
        add(*source);
        source->Move(0, 0, 1024, 768);
        source->Visible = false;
    }

    // The match and economy panels and buttons, hidden until their owners lay them out.
    for (auto* panel :
         {&Pic_matchDetail, &Pic_sortDetail, &Pic_buy, &Pic_chipinfo, &Pic_prizesort}) {
        Pic1.add(*panel);
        panel->Visible = false;
    }
    // These two are media::ImageButton controls, hidden through setVisible rather than a Visible
    // field.
    ImgShowMatch.setVisible(false);
    ImgShowSort.setVisible(false);
    for (auto* button : {&ImgOpenMatchBtn, &ImgRefresh, &bt_prizesort}) button->Visible = false;
    Pic1.add(ImgOpenMatchBtn);
    Pic_sortDetail.add(ImgRefresh);
    Pic1.add(bt_prizesort);
    // ImgCloseList belongs to the ranking panel, but element 1 is placed on the match panel, as
    // the header's split of 0 and 1 says.
    Pic_matchDetail.add(ImgCloseList.load(1));
    ImgCloseList[1].Visible = true;
    // The page arrays belong to the match panel, but element 1 is placed on the ranking panel.
    for (auto* pages : {&ImgUppage, &ImgDownpage}) Pic_sortDetail.add(pages->load(1));
    // Both elements are shown, yet they stay out of sight while their panels, hidden above, are
    // hidden.
    for (int i = 0; i <= 1; ++i) {
        ImgUppage[i].Visible = true;
        ImgDownpage[i].Visible = true;
    }

    // The detail box lies under its lines and cards; the two bars lie under everything.
    Pic1.sendToBack(Img_MingxiKuang);
    Pic1.sendToBack(imgDinglan);
    Pic1.sendToBack(imgDilan);
}

ui::ControlArray<ui::Image>& MainForm::cardImage(int seat) {
    // The low two bits pick the array, so any int is accepted: seat 5 gives cardImage1, seat 4
    // wraps to cardImage0, and seat -1 gives cardImage3.
    switch (seat & 3) {
        case 0:
            return cardImage0;
        case 1:
            return cardImage1;
        case 2:
            return cardImage2;
        default:
            return cardImage3;
    }
}

}  // namespace table
