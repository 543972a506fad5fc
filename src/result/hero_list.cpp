// The hero list window: its fixed layout, its load, the glyphs that hide it, the clicks that keep
// its five lists on one row and the double click that shows a hand again on the score board.
#include "app/client.h"
#include "foundations/helpers.h"
#include "foundations/pictures.h"
#include "result/hero_form.h"
#include "result/result.h"
#include "result/score_form.h"
#include "result/score_sheet.h"

namespace result {

namespace {

// Light yellow is used for the captions drawn on the window's background, and light orange fills
// the lists.
constexpr ui::Color kLightYellow = ui::rgb(255, 255, 128);
constexpr ui::Color kLightOrange = ui::rgb(255, 192, 128);

// Every text on the window uses this bold face, at 10.5 for the lists and names and 12 for the
// total row.
void setFont(ui::Font& font, double size) {
    font.Name = "宋体";
    font.Size = size;
    font.Bold = true;
}

// Gives `list` the selected row and the top row of `from`.
void follow(ui::ListBox& list, const ui::ListBox& from) {
    // The top row is copied as well as the selection, so the lists also scroll together and the
    // chosen row sits at the same height in each.
    list.ListIndex = from.ListIndex;
    list.TopIndex = from.TopIndex;
}

}  // namespace

HeroForm::HeroForm(ui::Desktop& desktop) : ui::Form(desktop, "Hero") {
    Caption = "英雄榜";
    Width = 655;
    Height = 454;

    setFont(Label1.Font, 10.5);
    Label1.ForeColor = kLightYellow;
    Label1.BackStyle = 0;
    Label1.Move(48, 32, 38, 14);
    Label1.AutoSize = true;
    Label1.Caption = "局 数";
    add(Label1);
    setFont(Num.Font, 10.5);
    Num.BackColor = kLightOrange;
    Num.Move(8, 72, 121, 310);
    add(Num);

    // Element 0 of each array is styled here, and the loop below places the loaded seats by the
    // column tables.
    Tou[0].Stretch = true;
    Tou[0].Move(136, 24, 41, 41);
    ui::Label& name = ID[0];
    setFont(name.Font, 10.5);
    name.ForeColor = kLightYellow;
    name.BackStyle = 0;
    name.Move(176, 32, 38, 14);
    name.AutoSize = true;
    ui::ListBox& grade = Grade[0];
    setFont(grade.Font, 10.5);
    grade.BackColor = kLightOrange;
    grade.Move(137, 74, 121, 310);

    setFont(Label2.Font, 12);
    Label2.ForeColor = ui::rgb(255, 0, 0);
    Label2.BackStyle = 0;
    Label2.Move(32, 408, 97, 25);
    Label2.Caption = "输赢总分：";
    add(Label2);
    ui::Label& total = sunScore[0];
    setFont(total.Font, 12);
    total.ForeColor = ui::rgb(255, 0, 0);
    total.BackStyle = 0;
    total.Align = ui::Alignment::Center;
    total.Move(139, 408, 113, 25);
    Image1[0].Move(600, 8, 25, 17);

    // There is one x per relative seat, left to right, so seat s's avatar, name, list and total go
    // to column s; for example, seat 2's list goes to x 392.
    static constexpr double kAvatar[] = {136, 264, 392, 528};
    static constexpr double kName[] = {176, 304, 432, 568};
    static constexpr double kGrade[] = {137, 264, 392, 528};
    static constexpr double kTotal[] = {139, 272, 401, 536};
    for (int s = 0; s < 4; ++s) {
        ui::Image& avatar = Tou.load(s);
        avatar.Move(kAvatar[s], 24);
        avatar.Visible = true;
        ui::Label& id = ID.load(s);
        id.Move(kName[s], 32);
        id.Caption = "玩家" + std::to_string(s);
        id.Visible = true;
        ui::ListBox& list = Grade.load(s);
        // Only seat 0's list sits at y 74 and only seat 2's is 129 wide; the others are 121 wide
        // at y 72.
        list.Move(kGrade[s], s == 0 ? 74 : 72, s == 2 ? 129 : 121, 310);
        list.Visible = true;
        ui::Label& sum = sunScore.load(s);
        sum.Move(kTotal[s], s == 2 ? 409 : 408, 113, s == 2 ? 24 : 25);
        sum.Visible = true;
    }
    // Image1(1) covers the close glyph at x 624, beside the minimise area at x 600.
    Image1.load(1).Move(624, 8);
    Image1[1].Visible = true;
}

void Hero_Form_Load(app::Client& c, HeroForm& f) {
    foundations::LoadResGif(c, kDesignHeroList, kDesignType, f);
    f.Alpha = 200;
    f.setWindowState(ui::WindowState::Normal);
    foundations::CentreOverMainWindow(c, f);
    // Lists that already hold rows are scrolled so their last row, the latest hand, is the top
    // one; with 5 rows, TopIndex becomes 4.
    for (int s = 0; s < 4; ++s) {
        ui::ListBox& list = f.Grade[s];
        if (list.ListCount() > 0)
            list.TopIndex = list.ListCount() - 1;
    }
    f.Image1.Click = [&f](int index) { Hero_Image1_Click(f, index); };
    f.Num.Click = [&f] { Hero_Num_Click(f); };
    f.Grade.Click = [&f](int index) { Hero_Grade_Click(f, index); };
    // Num passes -1, so Hero_DblClick reads Num's row instead of a seat's list.
    f.Num.DblClick = [&c] { Hero_DblClick(c, -1); };
    f.Grade.DblClick = [&c](int index) { Hero_DblClick(c, index); };
}

void ForgetSeats(app::Client& c) {
    // Each window is emptied only when ifLoaded returns it.
    auto* hero = c.Hero.ifLoaded();
    auto* score = c.Score.ifLoaded();
    for (int i = 0; i < 4; ++i) {
        if (hero) {
            hero->Tou[i].setPicture({});
            hero->ID[i].Caption.clear();
            // Num is cleared on every pass of the loop, which leaves it empty just the same.
            hero->Num.Clear();
            hero->Grade[i].Clear();
            hero->Hide();
        }
        if (score) {
            score->Tou[i].setPicture({});
            score->ID[i].Caption.clear();
            // State holds eight lists, i and i + 4 for seat i, so four passes empty all eight.
            score->State[i].Clear();
            score->State[i + 4].Clear();
            score->Hide();
        }
        // The running totals that countRecord adds to restart at 0.
        c.result.g_TotalScore[static_cast<std::size_t>(i)] = 0;
        if (ui::Image* mark = c.MainForm().OK.get(i))
            mark->Visible = false;
    }
}

void ClearHeroTotals(app::Client& c) {
    if (auto* hero = c.Hero.ifLoaded())
        hero->sunScore.forEach([](int, ui::Label& total) { total.Caption.clear(); });
}

void Hero_Image1_Click(HeroForm& f, int) {
    f.Visible = false;
}

void Hero_Num_Click(HeroForm& f) {
    // Num's selected row and top row are copied to all four seat lists.
    for (int s = 0; s < 4; ++s) follow(f.Grade[s], f.Num);
}

void Hero_Grade_Click(HeroForm& f, int index) {
    // An index with no loaded list gives null, and the click is then ignored.
    const ui::ListBox* clicked = f.Grade.get(index);
    if (!clicked)
        return;
    follow(f.Num, *clicked);
    for (int s = 0; s < 4; ++s)
        if (s != index)
            follow(f.Grade[s], *clicked);
}

void Hero_DblClick(app::Client& c, int index) {
    HeroForm& f = c.Hero();
    // Index -1 stands for Num; a seat index with no loaded list stops here.
    const ui::ListBox* clicked = index < 0 ? &f.Num : f.Grade.get(index);
    if (!clicked)
        return;
    // With no row selected there is no hand to show.
    const int row = clicked->ListIndex;
    if (row < 0)
        return;
    // Rows count from 0 while history sections start at hand 1, so row 0 loads "juNum:1".
    LoadRoundRecord(c, row + 1);
    ScoreForm& board = c.Score();
    // Each seat's name is coloured by that seat's entry on the same row; for example, seat 2 takes
    // its colour from Grade(2)'s entry at row 3.
    for (int s = 0; s < 4; ++s) board.ID[s].ForeColor = ScoreNameColor(f.Grade[s].List(row));
    // The board is centred and raised before it is made visible.
    foundations::CentreOverMainWindow(c, board);
    board.requestRaise();
    board.Visible = true;
}

}  // namespace result
