// The score board and the hero list as windows: their fixed layout, their glyphs, dragging, and
// the hero list's lists kept on one row.
#include <gtest/gtest.h>

#include "result/hero_form.h"
#include "result/result.h"
#include "result/score_form.h"
#include "result_frames.h"

namespace {

using namespace resulttest;

// Windows adds nothing to ResultTest; the tests below use its c, p and tc members and its show,
// startPump and ticks helpers.
class Windows : public ResultTest {};

TEST_F(Windows, TheScoreBoardsLayout) {
    // The board is centred on the main form when it is fetched, so moving the main form first
    // fixes the expected place: left 10 + (1024 - 639) / 2 = 202.5 and top 20 + (768 - 480) / 2 =
    // 164.
    c.MainForm().Move(10, 20, 1024, 768);
    auto& board = c.Score();
    EXPECT_EQ(board.Caption.get(), "战绩板");
    EXPECT_EQ(board.Width, 639);
    EXPECT_EQ(board.Height, 480);
    EXPECT_EQ(board.Alpha.get(), 200);
    EXPECT_FALSE(board.Visible);
    EXPECT_DOUBLE_EQ(board.Left, 10 + (1024 - 639) / 2.0);
    EXPECT_DOUBLE_EQ(board.Top, 20 + (768 - 480) / 2.0);
    // One row per seat instead of a fixed stride, because the seats are not evenly spaced: seat
    // 1's name sits at top 39, and the bottom lists start at 7 and 490 for seats 0 and 3.
    struct Column {
        double tou, id, idTop, state, finalLeft, finalTop;
    } columns[] = {{8, 56, 40, 8, 7, 424},
                   {168, 216, 39, 168, 168, 424},
                   {328, 376, 40, 328, 328, 423},
                   {488, 536, 40, 488, 490, 424}};
    // State holds eight lists: indices 0 to 3 are the tall per-seat sheets, and 4 to 7 are the
    // short lists at top 423 or 424, just under each sheet (88 + 326 = 414).
    for (int s = 0; s < 4; ++s) {
        SCOPED_TRACE(s);
        const Column& col = columns[s];
        const ui::Image& tou = board.Tou[s];
        EXPECT_EQ((std::array<double, 4>{tou.Left, tou.Top, tou.Width, tou.Height}),
                  (std::array<double, 4>{col.tou, 32, 45, 41}));
        EXPECT_TRUE(tou.Stretch);
        const ui::Label& id = board.ID[s];
        EXPECT_EQ(id.Left, col.id);
        EXPECT_EQ(id.Top, col.idTop);
        EXPECT_EQ(id.Caption.get(), "玩家" + std::to_string(s));
        EXPECT_EQ(id.ForeColor.get(), ui::rgb(255, 255, 128));
        EXPECT_EQ(id.Font.Size.get(), 10.5);
        EXPECT_TRUE(id.Font.Bold);
        EXPECT_TRUE(id.AutoSize);
        EXPECT_TRUE(id.Visible);
        const ui::ListBox& sheet = board.State[s];
        EXPECT_EQ((std::array<double, 4>{sheet.Left, sheet.Top, sheet.Width, sheet.Height}),
                  (std::array<double, 4>{col.state, 88, 145, 326}));
        const ui::ListBox& last = board.State[4 + s];
        EXPECT_EQ((std::array<double, 4>{last.Left, last.Top, last.Width, last.Height}),
                  (std::array<double, 4>{col.finalLeft, col.finalTop, 145, 50}));
        // The tall sheet and the short list of a seat share colour, font and visibility.
        for (const ui::ListBox* list : {&sheet, &last}) {
            EXPECT_EQ(list->BackColor.get(), ui::rgb(255, 192, 128));
            EXPECT_EQ(list->Font.Size.get(), 9);
            EXPECT_EQ(list->Font.Name.get(), "宋体");
            EXPECT_TRUE(list->Font.Bold);
            EXPECT_TRUE(list->Visible);
        }
    }
    // The two glyphs sit side by side at the top right, 24 apart.
    EXPECT_EQ(board.Image1[0].Left, 592);
    EXPECT_EQ(board.Image1[1].Left, 616);
    EXPECT_EQ(board.Image1[1].Top, 8);
    EXPECT_EQ(board.Image1[1].Width, 25);
    EXPECT_EQ(board.Image1[1].Height, 25);
}

TEST_F(Windows, TheScoreBoardsGlyphsHideItAndItsBackgroundDragsIt) {
    auto& board = c.Score();
    // A line is added on each round, so after both glyphs have hidden the board the first sheet
    // holds 2 lines; hiding the board does not clear its lists.
    for (int i : {0, 1}) {
        board.State[0].AddItem("kept");
        board.Show();
        board.Image1[i].Click();
        EXPECT_FALSE(board.Visible) << i;
    }
    EXPECT_EQ(board.State[0].ListCount(), 2) << "its lines stay";
    // dragRequests counts drag starts; the right and middle buttons add nothing, and only the left
    // button adds one.
    const int drags = board.dragRequests();
    board.MouseDown(ui::kRightButton, 0, 5, 5);
    board.MouseDown(ui::kMiddleButton, 0, 5, 5);
    EXPECT_EQ(board.dragRequests(), drags);
    board.MouseDown(ui::kLeftButton, 0, 5, 5);
    EXPECT_EQ(board.dragRequests(), drags + 1);
}

TEST_F(Windows, TheHeroListsLayout) {
    // With the main form at the origin, the hero list's left is (1024 - 655) / 2 = 184.5.
    c.MainForm().Move(0, 0, 1024, 768);
    auto& hero = c.Hero();
    EXPECT_EQ(hero.Caption.get(), "英雄榜");
    EXPECT_EQ(hero.Width, 655);
    EXPECT_EQ(hero.Height, 454);
    EXPECT_EQ(hero.Alpha.get(), 200);
    EXPECT_DOUBLE_EQ(hero.Left, (1024 - 655) / 2.0);
    EXPECT_EQ(hero.Label1.Caption.get(), "局 数");
    EXPECT_EQ(hero.Label2.Caption.get(), "输赢总分：");
    EXPECT_EQ(hero.Label2.ForeColor.get(), 255u);
    // Num is the round-number column; it has the same top and height 310 as the Grade lists, so
    // their rows line up.
    EXPECT_EQ((std::array<double, 4>{hero.Num.Left, hero.Num.Top, hero.Num.Width, hero.Num.Height}),
              (std::array<double, 4>{8, 72, 121, 310}));
    // Seat 2 differs from the others: its grade list is 129 wide, and its total sits at 401, 409
    // with height 24.
    struct Column {
        double tou, id, grade, gradeTop, gradeWidth, total, totalTop, totalHeight;
    } columns[] = {{136, 176, 137, 74, 121, 139, 408, 25},
                   {264, 304, 264, 72, 121, 272, 408, 25},
                   {392, 432, 392, 72, 129, 401, 409, 24},
                   {528, 568, 528, 72, 121, 536, 408, 25}};
    for (int s = 0; s < 4; ++s) {
        SCOPED_TRACE(s);
        const Column& col = columns[s];
        EXPECT_EQ((std::array<double, 3>{hero.Tou[s].Left, hero.Tou[s].Top, hero.Tou[s].Width}),
                  (std::array<double, 3>{col.tou, 24, 41}));
        EXPECT_EQ(hero.ID[s].Left, col.id);
        EXPECT_EQ(hero.ID[s].Top, 32);
        EXPECT_EQ(hero.ID[s].Caption.get(), "玩家" + std::to_string(s));
        const ui::ListBox& grade = hero.Grade[s];
        EXPECT_EQ((std::array<double, 4>{grade.Left, grade.Top, grade.Width, grade.Height}),
                  (std::array<double, 4>{col.grade, col.gradeTop, col.gradeWidth, 310}));
        const ui::Label& total = hero.sunScore[s];
        EXPECT_EQ((std::array<double, 4>{total.Left, total.Top, total.Width, total.Height}),
                  (std::array<double, 4>{col.total, col.totalTop, 113, col.totalHeight}));
        EXPECT_EQ(total.Align.get(), ui::Alignment::Center);
        EXPECT_EQ(total.Font.Size.get(), 12);
    }
    EXPECT_EQ(hero.Image1[0].Left, 600);
    EXPECT_EQ(hero.Image1[1].Left, 624);
    EXPECT_EQ(hero.Image1[1].Height, 17);
    // Either glyph hides the hero list, as on the score board.
    for (int i : {0, 1}) {
        hero.Show();
        hero.Image1[i].Click();
        EXPECT_FALSE(hero.Visible) << i;
    }
}

TEST_F(Windows, AClickKeepsAllFiveListsOnOneRow) {
    auto& hero = c.Hero();
    // Thirty rows in Num and in each Grade, so a top index of 9 and a selection of 17 are both
    // valid.
    for (int r = 0; r < 30; ++r) {
        hero.Num.AddItem(std::to_string(r + 1));
        for (int s = 0; s < 4; ++s) hero.Grade[s].AddItem(std::to_string(r));
    }
    hero.Grade[3].ListIndex = 17;
    hero.Grade[3].TopIndex = 9;
    // A click on one Grade copies its ListIndex and TopIndex to Num and to the other Grades; the
    // later click on Num copies its values to all four Grades.
    hero.Grade[3].Click();
    for (const ui::ListBox* list : {&hero.Num, &hero.Grade[0], &hero.Grade[1], &hero.Grade[2]}) {
        EXPECT_EQ(list->ListIndex.get(), 17);
        EXPECT_EQ(list->TopIndex.get(), 9);
    }
    hero.Num.ListIndex = 4;
    hero.Num.TopIndex = 2;
    hero.Num.Click();
    for (int s = 0; s < 4; ++s) {
        EXPECT_EQ(hero.Grade[s].ListIndex.get(), 4);
        EXPECT_EQ(hero.Grade[s].TopIndex.get(), 2);
    }
}

TEST_F(Windows, AReloadedHeroListScrollsEachSeatToItsEnd) {
    auto& hero = c.Hero();
    for (int r = 0; r < 30; ++r) hero.Grade[1].AddItem(std::to_string(r));
    hero.Num.AddItem("1");
    // unload drops the window, so the next c.Hero() builds a new one whose lists start empty.
    c.Hero.unload();
    auto& fresh = c.Hero();
    EXPECT_EQ(fresh.Grade[1].ListCount(), 0) << "a new window starts empty";
    // As a window that already holds rows when it loads.
    for (int r = 0; r < 30; ++r) fresh.Grade[1].AddItem(std::to_string(r));
    // The load handler scrolls each Grade to its last row: 30 rows give TopIndex 29, while an
    // empty Grade and Num stay at 0.
    result::Hero_Form_Load(c, fresh);
    EXPECT_EQ(fresh.Grade[1].TopIndex.get(), 29);
    EXPECT_EQ(fresh.Grade[0].TopIndex.get(), 0);
    EXPECT_EQ(fresh.Num.TopIndex.get(), 0);
}

TEST_F(Windows, ABlankLobbyCaptionNeverEndsTheProgramHere) {
    // A blank lobby caption and cleared lobby records; the empty posted list at the end shows that
    // nothing was sent to the lobby along the way.
    p.link.g_HallCaption = "   ";
    tc.lobby.windows.clear();
    tc.lobby.posted.clear();
    auto& main = c.MainForm();
    main.setWindowState(ui::WindowState::Normal);
    // An empty hand is shown and 50 pump ticks run, which takes play through the prize check that
    // makes the board visible.
    EXPECT_NO_THROW(show(Hand{}));
    startPump();
    EXPECT_NO_THROW(ticks(50)) << "the prize check shows the board";
    auto& board = c.Score();
    auto& hero = c.Hero();
    EXPECT_TRUE(board.Visible);
    // A double click on a row that some seat's list lacks, or with no row at all; a hand the
    // file does not hold; the glyphs.
    hero.Num.AddItem("           2");
    hero.Num.ListIndex = 1;
    EXPECT_NO_THROW(hero.Num.DblClick());
    for (int s = 0; s < 4; ++s) EXPECT_EQ(board.ID[s].ForeColor.get(), 65535u) << s;
    // ListIndex -1 means no row is chosen before the double click on Grade 0.
    hero.Grade[0].ListIndex = -1;
    EXPECT_NO_THROW(hero.Grade.DblClick(0));
    EXPECT_NO_THROW(result::LoadRoundRecord(c, 7));
    EXPECT_NO_THROW(board.Image1.Click(1));
    EXPECT_NO_THROW(hero.Image1.Click(0));
    EXPECT_TRUE(tc.lobby.posted.empty());
}

}  // namespace
