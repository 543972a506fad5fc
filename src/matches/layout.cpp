// The match panels' design, their layout on the first configuration and their reset on every
// one, and the panels hidden when the table is left.
#include "app/client.h"
#include "foundations/pictures.h"
#include "matches/matches.h"
#include "matches/panels.h"
#include "ui/control.h"

namespace matches {

namespace {

// `bold` defaults to false, so every call also resets boldness.
void font(ui::Label& l, const char* name, double size, bool bold = false) {
    l.Font.Name = name;
    l.Font.Size = size;
    l.Font.Bold = bold;
}

void gif(app::Client& c, int number, ui::Image& image) {
    foundations::LoadGifImage(c, number, image);
}

ui::Picture picture(app::Client& c, int number) {
    return foundations::LoadResGifPicture(c, number, "GIF");
}

constexpr ui::Color kWhite = ui::rgb(255, 255, 255);
constexpr ui::Color kRed = ui::rgb(255, 0, 0);
constexpr ui::Color kYellow = ui::rgb(255, 255, 0);
constexpr ui::Color kTipColor = ui::rgb(248, 206, 178);
constexpr ui::Color kGold = ui::rgb(255, 204, 50);

// The first call lays everything out; later ones only reset.
void layOut(app::Client& c) {
    auto& f = c.MainForm();
    // The scale factors only place the opener buttons and pick the small-screen spacing;
    // everything inside the 620 by 400 panels uses fixed pixels.
    const double sx = c.foundations.g_ScaleX, sy = c.foundations.g_ScaleY;

    f.Pic_matchDetail.Visible = false;
    f.Pic_sortDetail.Visible = false;
    f.Pic_matchDetail.setPicture(picture(c, 750));
    f.Pic_sortDetail.setPicture(picture(c, 751));
    // Each panel keeps its position and takes the 620 by 400 size that the close buttons and
    // labels below are placed in.
    f.Pic_matchDetail.Move(f.Pic_matchDetail.Left, f.Pic_matchDetail.Top, 620, 400);
    f.Pic_sortDetail.Move(f.Pic_sortDetail.Left, f.Pic_sortDetail.Top, 620, 400);
    // The close buttons of both panels sit 28 pixels from the right edge of the 620-pixel width.
    f.ImgCloseList[0].Move(592, 8);
    f.ImgCloseList[1].Move(592, 8);

    // The opener buttons take their pictures' sizes, so the placements below fit them.
    f.ImgShowMatch.init();
    f.ImgShowMatch.setIState(0);
    f.ImgShowMatch.Move(f.ImgShowMatch.Left(), f.ImgShowMatch.Top(), 94, 36);
    f.ImgShowMatch.letMouseOriPic(picture(c, 704));
    f.ImgShowMatch.setMouseInPic(picture(c, 705));
    f.ImgShowMatch.setICaption("Ravolt");
    f.ImgShowMatch.setIFontSize(12);
    f.ImgShowMatch.setIColor(kGold);
    f.ImgShowMatch.Tag = "0";
    f.ImgShowMatch.Refresh();
    f.ImgShowSort.init();
    f.ImgShowSort.setIState(0);
    f.ImgShowSort.Move(f.ImgShowSort.Left(), f.ImgShowSort.Top(), 93, 29);
    f.ImgShowSort.letMouseOriPic(picture(c, 706));
    f.ImgShowSort.setMouseInPic(picture(c, 707));
    f.ImgShowSort.setICaption(" ");
    f.ImgShowSort.Tag = "0";
    f.ImgShowSort.Refresh();

    // The match button is placed with the scale factors, e.g. 0.8 and 0.8 give (2.4, 80).
    f.ImgShowMatch.Move(3 * sx, 100 * sy, f.ImgShowMatch.Width(), f.ImgShowMatch.Height());
    // The slide button sits right after the match button, whose width was set to 94 above.
    f.ImgOpenMatchBtn.Move(f.ImgShowMatch.Left() + 94, f.ImgShowMatch.Top());
    // The slide button starts in its open look, as the match button is shown with it.
    f.ImgOpenMatchBtn.Tag = "0";
    gif(c, 742, f.ImgOpenMatchBtn);
    // The sort button goes under the match button with a scaled 5-pixel gap.
    f.ImgShowSort.Move(f.ImgShowMatch.Left(),
                       f.ImgShowMatch.Top() + f.ImgShowMatch.Height() + 5 * sy,
                       f.ImgShowSort.Width(), f.ImgShowSort.Height());
    // Both opener buttons stay hidden until something elsewhere shows them.
    f.ImgShowMatch.setVisible(false);
    f.ImgShowSort.setVisible(false);
    f.ImgShowSort.ZOrder();
    f.ImgShowMatch.ZOrder();

    f.ImgMatchListName.init();
    f.ImgMatchListName.setIState(0);
    f.ImgMatchListName.Move(5, 5, 85, 32);
    f.ImgMatchListName.letMouseOriPic(picture(c, 710));
    f.ImgMatchListName.setICaption("Ravolt");
    f.ImgMatchListName.setIFontSize(12);
    f.ImgMatchListName.setIColor(kGold);
    f.ImgMatchListName.Tag = "0";
    f.ImgMatchListName.Refresh();

    f.LblServerTime.Move(128, 16);
    f.LblServerTime.Caption.clear();
    f.LblSortTime.Move(344, 16);
    f.LblSortTime.Caption.clear();

    // Row 0 of the list, then rows 1 to 4 at a 65-pixel pitch.
    gif(c, 711, f.ImgMatch[0]);
    f.ImgMatch[0].Move(15, 55);
    f.ImgMatch[0].Visible = false;
    auto& name0 = f.LblMathName[0];
    name0.AutoSize = false;
    name0.Align = ui::Alignment::Center;
    name0.Move(25, 60, 175, 25);
    auto& start0 = f.LblMathStart[0];
    // The start label sits 2 pixels right of the name and is centred on it vertically: top = 60 +
    // (25 - height) / 2.
    start0.Move(name0.Left + name0.Width + 2, name0.Top + (name0.Height - start0.Height) / 2);
    auto& left0 = f.LblMathLeft[0];
    left0.AutoSize = false;
    left0.Align = ui::Alignment::Center;
    // On a small screen the remaining-count label drops 2 pixels further below the name.
    left0.Move(name0.Left, name0.Top + name0.Height + (sy < 1.0 ? 2 : 0), name0.Width,
               left0.Height);
    f.LblMathNum[0].Move(start0.Left, left0.Top);
    // Rows 1 to 4 are loaded here and copy the positions of the row above, 65 pixels lower, so the
    // row-4 image ends at top 55 + 260 = 315.
    for (int i = 1; i <= 4; ++i) {
        ui::Control* row[] = {&f.ImgMatch.load(i), &f.LblMathName.load(i), &f.LblMathStart.load(i),
                              &f.LblMathLeft.load(i), &f.LblMathNum.load(i)};
        ui::Control* above[] = {&f.ImgMatch[i - 1], &f.LblMathName[i - 1], &f.LblMathStart[i - 1],
                                &f.LblMathLeft[i - 1], &f.LblMathNum[i - 1]};
        for (int k = 0; k < 5; ++k) {
            row[k]->ZOrder(0);
            row[k]->Move(above[k]->Left, above[k]->Top + 65);
        }
    }

    // The detail block.
    f.LblShowName.AutoSize = false;
    f.LblShowName.Align = ui::Alignment::Center;
    f.LblShowName.Move(377, 22, 196, 24);
    // These tips head the four info lines in the order ShowMatchDetail fills them: start text,
    // player limit, duration, fee.
    static const char* const kTips[] = {"开赛时间：", "人数限制：", "比赛时长：", "报名费用："};
    f.LblShowTip[0].Caption = kTips[0];
    f.LblShowTip[0].Move(f.LblShowName.Left, 53);
    f.LblShowInfo[0].Move(f.LblShowTip[0].Left + f.LblShowTip[0].Width, f.LblShowTip[0].Top);
    for (int i = 1; i <= 3; ++i) {
        auto& tip = f.LblShowTip.load(i);
        // Each tip is 18 pixels below the previous one, so the tops are 53, 71, 89 and 107.
        tip.Move(f.LblShowTip[0].Left, f.LblShowTip[i - 1].Top + 18);
        tip.Caption = kTips[i];
        auto& info = f.LblShowInfo.load(i);
        // Each value label starts right where its tip ends.
        info.Move(tip.Left + tip.Width, tip.Top);
    }
    for (int i = 0; i <= 3; ++i)
        for (ui::Label* l : {&f.LblShowTip[i], &f.LblShowInfo[i]}) {
            l->ForeColor = kTipColor;
            l->Font.Size = 10;
            l->Font.Name = "宋体";
        }
    auto& tip3 = f.LblShowTip[3];
    f.LblNote.Font.Name = "宋体";
    f.LblNote.AutoSize = false;
    // Below the fee line; on a small screen closer to it, but never over it.
    f.LblNote.Move(f.LblShowName.Left + 3, tip3.Top + tip3.Height + (sy < 1.0 ? 3 : 20),
                   f.LblShowName.Width, 78);
    f.LblNote.Font.Size = 10;
    f.LblPrizeTip.Caption = "比赛奖励：";
    // The prize heading is 5 pixels below the note, and prize label 0 is 9 pixels below it, or 11
    // on a small screen. The later prize labels are stacked from label 0.
    f.LblPrizeTip.Move(f.LblShowName.Left, f.LblNote.Top + f.LblNote.Height + 5);
    auto& prize0 = f.LblPrizeInfo[0];
    prize0.Font.Size = 10;
    prize0.Font.Name = "宋体";
    prize0.ForeColor = kTipColor;
    prize0.Caption.clear();
    prize0.Move(f.LblShowName.Left, f.LblNote.Top + f.LblNote.Height + 9 + (sy < 1.0 ? 2 : 0));
    // Prize labels size themselves to their text, so long prize lines are not cut.
    prize0.AutoSize = true;

    f.LblShowLeftTime.Font.Size = 18;
    f.LblShowLeftTime.Move(352, 326, 265, 29);
    f.ImgSign.Move(496, 360);
    f.ImgShowSign.Move(464, 16);

    // Index 0 is the list panel's pager, laid out in a row. Index 1 is the sort panel's pager,
    // stacked upright around a right-aligned page label.
    f.ImgUppage[0].Move(177, 372);
    f.LblshowPage[0].Move(228, 376);
    f.ImgDownpage[0].Move(280, 372);
    f.ImgUppage[1].Move(310, 256);
    f.LblshowPage[1].AutoSize = false;
    f.LblshowPage[1].Align = ui::Alignment::Right;
    f.LblshowPage[1].Move(280, 282, 50, 45);
    f.ImgDownpage[1].Move(310, 310);

    f.ListSort.ForeColor = kWhite;
    f.ListSort.Font.Size = 10;
    f.ListSort.Move(23, 68, 300, 320);
    f.ListSort.BackColor = ui::rgb(26, 12, 0);

    auto& s0 = f.LblSortInfo[0];
    s0.Move(486, 80);
    s0.AutoSize = true;
    s0.ForeColor = kRed;
    auto& s1 = f.LblSortInfo[1];
    s1.Move(s0.Left, 130);
    s1.AutoSize = true;
    s1.ForeColor = kRed;
    auto& s2 = f.LblSortInfo[2];
    s2.AutoSize = false;
    s2.Move(s0.Left, 185, 58, 20);
    s2.ForeColor = kRed;
    s2.Align = ui::Alignment::Center;
    auto& s4 = f.LblSortInfo[4];
    s4.AutoSize = false;
    s4.Move(356, 244, 241, 96);
    font(s4, "宋体", 10);
    s4.ForeColor = ui::rgb(255, 197, 96);
    s4.Align = ui::Alignment::Left;
    s4.WordWrap = true;
    auto& s3 = f.LblSortInfo[3];
    s3.AutoSize = false;
    s3.Move(355, 365, 240, 45);  // the panel clips its last ten pixels
    s3.Align = ui::Alignment::Center;

    f.Pic_sortDetail.Cls();
    f.ImgRefresh.Move(560, 368);

    // The pop-up repeats a row's layout over the row it stands for.
    f.LMatchShow.Move(f.LMatchShow.Left, f.LMatchShow.Top, 324, 166);
    // Pop-up labels 1 to 6 are loaded here; label 0 exists from the design.
    for (int i = 1; i <= 6; ++i) f.LblInfoLMatch.load(i);
    const ui::Label* model[] = {&name0, &start0, &left0};
    for (int i = 0; i <= 2; ++i) {
        auto& l = f.LblInfoLMatch[i];
        l.Align = model[i]->Align;
        l.AutoSize = model[i]->AutoSize;
        l.Width = model[i]->Width;
        l.Height = model[i]->Height;
        l.Font.Size = model[i]->Font.Size;
        l.ForeColor = model[i]->ForeColor;
        // The offsets are taken relative to the row-0 image, so the pop-up repeats a row's inner
        // layout. For example, name at (25, 60) minus image at (15, 55) gives (10, 5).
        l.Move(model[i]->Left - f.ImgMatch[0].Left, model[i]->Top - f.ImgMatch[0].Top);
    }
    for (int i = 3; i <= 6; ++i) {
        auto& l = f.LblInfoLMatch[i];
        // Labels 3 to 6 are placed 27 pixels apart from top 60: 60, 87, 114, 141.
        l.Move(96, 60 + 27 * (i - 3));
        l.ForeColor = ui::rgb(217, 144, 78);
        l.AutoSize = true;
        l.Font.Size = 14;
        l.Font.Name = "宋体";
    }
}

}  // namespace

// Puts the labels and buttons on the two panels and sets their fonts and colours. It must run
// before layOut, because the sort pager label and sort info labels 1 to 4 are loaded here and
// layOut uses them.
void DesignMatchControls(table::MainForm& f) {
    auto& md = f.Pic_matchDetail;
    auto& sd = f.Pic_sortDetail;
    for (auto* panel : {&md, &sd}) {
        panel->Move(0, 0, 620, 400);
        panel->BackColor = ui::rgb(40, 22, 8);
    }
    md.add(f.LblServerTime);
    f.LblServerTime.AutoSize = true;
    font(f.LblServerTime, "MS Sans Serif", 13.5);
    f.LblServerTime.ForeColor = kRed;
    font(f.LblMathName[0], "MS Sans Serif", 13.5, true);
    f.LblMathName[0].ForeColor = kYellow;
    f.LblMathName[0].Align = ui::Alignment::Center;
    f.LblMathStart[0].AutoSize = true;
    f.LblMathStart[0].ForeColor = kWhite;
    f.LblMathLeft[0].ForeColor = kWhite;
    f.LblMathLeft[0].Height = 18;
    f.LblMathNum[0].ForeColor = kWhite;
    // This size is only provisional; layOut moves the label once the row is placed.
    f.LblMathNum[0].Move(0, 0, 120, 18);
    md.add(f.LblShowName);
    font(f.LblShowName, "MS Sans Serif", 13.5, true);
    f.LblShowName.ForeColor = kYellow;
    f.LblShowName.Align = ui::Alignment::Center;
    f.LblShowTip[0].AutoSize = true;
    f.LblShowInfo[0].AutoSize = true;
    md.add(f.LblNote);
    font(f.LblNote, "MS Sans Serif", 12);
    f.LblNote.ForeColor = ui::rgb(192, 192, 0);
    f.LblNote.WordWrap = true;
    md.add(f.LblPrizeTip);
    f.LblPrizeTip.AutoSize = true;
    f.LblPrizeTip.ForeColor = kWhite;
    f.LblPrizeInfo[0].AutoSize = true;
    f.LblPrizeInfo[0].ForeColor = kWhite;
    md.add(f.LblShowLeftTime);
    font(f.LblShowLeftTime, "MS Sans Serif", 18);
    f.LblShowLeftTime.ForeColor = kWhite;
    f.LblShowLeftTime.Align = ui::Alignment::Center;
    md.add(f.ImgSign);
    md.add(f.ImgShowSign);
    auto& listPage = f.LblshowPage[0];
    listPage.Align = ui::Alignment::Center;
    font(listPage, "MS Sans Serif", 12);
    listPage.ForeColor = kWhite;
    listPage.Move(0, 0, 50, 20);
    // The sort pager label is loaded here and not in layOut.
    auto& sortPage = f.LblshowPage.load(1);
    sd.add(sortPage);
    sortPage.Visible = true;
    md.add(f.LMatchShow);
    f.LMatchShow.Move(16, 112, 324, 166);
    f.LMatchShow.BackColor = ui::rgb(72, 36, 12);
    f.LMatchShow.BorderStyle = 1;
    f.LMatchShow.Visible = false;
    f.LblInfoLMatch[0].ForeColor = kWhite;

    sd.add(f.LblSortTime);
    f.LblSortTime.AutoSize = true;
    font(f.LblSortTime, "MS Sans Serif", 13.5);
    f.LblSortTime.ForeColor = kRed;
    sd.add(f.ListSort);
    f.ListSort.Visible = false;
    font(f.LblSortInfo[0], "MS Sans Serif", 12);
    f.LblSortInfo[0].ForeColor = kWhite;
    f.LblSortInfo[0].Move(0, 0, 100, 20);
    for (int i = 1; i <= 4; ++i) f.LblSortInfo.load(i).Visible = true;
    f.SortText[0].Visible = false;
    f.SortText[0].AutoSize = true;
}

// Only row 0 exists until layOut loads rows 1 to 4, so a count of 1 marks the first call. Every
// call then returns the panels to their empty state, as after each configuration load.
void initMatchUI(app::Client& c) {
    auto& f = c.MainForm();
    if (f.ImgMatch.count() == 1)
        layOut(c);
    const double sx = c.foundations.g_ScaleX, sy = c.foundations.g_ScaleY;

    // The opener placement is repeated on every call with the current scale factors.
    f.ImgShowMatch.Move(3 * sx, 100 * sy, f.ImgShowMatch.Width(), f.ImgShowMatch.Height());
    f.ImgOpenMatchBtn.Move(f.ImgShowMatch.Left() + 94, f.ImgShowMatch.Top());
    f.ImgOpenMatchBtn.Visible = false;
    f.ImgOpenMatchBtn.Enabled = false;
    // The scrolling announcement line across the top of the table.
    f.moveWord1.Move(156 * sx, 97 * sy, 728 * sx, 25 * sy);
    // The announcement font drops from 12 to 10 when the horizontal scale is below 1.
    f.moveWord1.setFontSize(sx < 1.0 ? 10 : 12);

    f.LMatchShow.Visible = false;
    f.LblInfoLMatch.forEach([](int, ui::Label& l) {
        l.Caption.clear();
        l.Visible = false;
    });
    for (auto* b : {&f.ImgUppage[1], &f.ImgDownpage[1]}) {
        b->Enabled = false;
        b->Visible = false;
    }
    f.LblshowPage[1].Caption.clear();
    f.LblshowPage[1].Visible = false;
    f.ImgSign.Visible = false;
    f.ImgShowSign.Visible = false;

    f.ImgUppage[0].Enabled = false;
    f.ImgDownpage[0].Enabled = false;
    // A tag of "0" marks a button as showing its normal picture; restore in the handlers skips any
    // button already tagged "0".
    f.ImgUppage[0].Tag = "0";
    gif(c, 726, f.ImgUppage[0]);
    f.ImgDownpage[0].Tag = "0";
    gif(c, 729, f.ImgDownpage[0]);
    // Both pagers restart at "1/1".
    f.LblshowPage[0].Caption = "1/1";
    f.ImgUppage[1].Tag = "0";
    gif(c, 718, f.ImgUppage[1]);
    f.ImgDownpage[1].Tag = "0";
    gif(c, 721, f.ImgDownpage[1]);
    f.LblshowPage[1].Caption = "1/1";
    for (int i = 0; i <= 1; ++i) {
        f.ImgCloseList[i].Tag = "0";
        gif(c, 708, f.ImgCloseList[i]);
    }
    f.LblSortInfo[0].Tag.clear();
    f.ImgMatchListName.setVisible(true);
    f.ImgMatchListName.Refresh();
    // All five list rows are cleared to the empty row picture.
    for (int i = 0; i <= 4; ++i) {
        f.LblMathName[i].Tag.clear();
        f.LblMathName[i].Caption.clear();
        f.LblMathStart[i].Caption.clear();
        f.LblMathLeft[i].Caption.clear();
        f.LblMathNum[i].Caption.clear();
        gif(c, 711, f.ImgMatch[i]);
        f.ImgMatch[i].Tag = "0";
    }
    f.LblShowName.Caption.clear();
    for (int i = 0; i <= 3; ++i) {
        f.LblShowTip[i].Visible = false;
        f.LblShowInfo[i].Caption.clear();
    }
    f.LblPrizeInfo.forEach([](int, ui::Label& l) {
        l.Caption.clear();
        l.Visible = false;
    });
    f.LblPrizeTip.Visible = false;
    f.LblNote.Caption.clear();
    f.LblShowLeftTime.Caption.clear();
    f.Pic_matchDetail.Tag.clear();
    f.ListSort.Visible = false;
    f.ListSort.Clear();
    f.ListSort.Tag.clear();
    for (int i = 0; i <= 4; ++i) f.LblSortInfo[i].Caption.clear();
    // The refresh button alone gets tag "2" with its own picture, and it stays disabled and
    // hidden.
    f.ImgRefresh.Tag = "2";
    gif(c, 737, f.ImgRefresh);
    f.ImgRefresh.Enabled = false;
    f.ImgRefresh.Visible = false;
}

void HideMatchPanels(app::Client& c) {
    // Does nothing while the main form is not loaded.
    if (!c.MainForm.loaded())
        return;
    auto& f = c.MainForm();
    f.Pic_matchDetail.Visible = false;
    f.Pic_sortDetail.Visible = false;
    // Hidden and disabled: the match clock turns the list button's captions only while it is
    // enabled.
    f.ImgShowMatch.setVisible(false);
    f.ImgShowMatch.setEnabled(false);
    f.ImgShowSort.setVisible(false);
    f.ImgShowSort.setEnabled(false);
    f.ImgOpenMatchBtn.Visible = false;
    f.ImgOpenMatchBtn.Enabled = false;
    f.LMatchShow.Visible = false;
}

}  // namespace matches
