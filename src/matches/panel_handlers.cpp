// The match panels' buttons: close, page, refresh, sign-up and the slide button, with their
// hover pictures; and the wiring of every match panel event to its handler.
#include <cstdlib>

#include "app/client.h"
#include "foundations/pictures.h"
#include "matches/handler_util.h"
#include "matches/matches.h"
#include "matches/panels.h"
#include "matches/text_util.h"

namespace matches {

// Draws the ranking of `id` from `startRow` and sets the ranking's page controls.
void DrawRankingPage(app::Client& c, std::int32_t id, std::int16_t startRow) {
    State& m = c.matches;
    // The match is looked up again by id, so a match that has left CurMatch draws nothing.
    const std::int16_t k = FindCurMatchIndex(m, id);
    if (k == 0)
        return;
    // The rows are copied, so the drawing works on a snapshot that later changes to CurMatch do
    // not touch.
    const std::vector<RankRowRec> rows = m.CurMatch[static_cast<std::size_t>(k)].RankRows;
    DrawRankingRows(c, rows, startRow);
}

namespace {

// Hover: the hover picture once, with the tag "1".
void hover(app::Client& c, ui::Image& button, int picture) {
    // Tag "1" marks a button already hovered, so repeated moves do not redraw its picture.
    if (button.Tag.get() == "1")
        return;
    button.Tag = "1";
    gif(c, picture, button);
}

void turnPage(app::Client& c, int index, bool next) {
    State& m = c.matches;
    auto& f = c.MainForm();
    // Index 0 is the match list, paged by the number on Pic_matchDetail.Tag against the count on
    // LblshowPage[0].Tag; a page outside 1..count returns before the detail is redrawn.
    if (index == 0) {
        const std::int16_t page = number16(f.Pic_matchDetail.Tag);
        if (next && page < number16(f.LblshowPage[0].Tag))
            InitCurMatchShow(c, static_cast<std::int16_t>(page + 1));
        else if (!next && page > 1)
            InitCurMatchShow(c, static_cast<std::int16_t>(page - 1));
        else
            return;
        ShowMatchDetail(c, number16(f.LblMathStart[0].Tag));
    } else if (index == 1) {
        const std::int32_t id = number32(f.ListSort.Tag);
        if (id <= 0 || FindCurMatchIndex(m, id) == 0)
            return;
        // The ranking shows 10 rows a page, with the page on LblSortInfo[0].Tag and the count on
        // LblshowPage[1].Tag. From page 3, next starts at row 31 and previous at row 11.
        const std::int64_t page = leadingInt(f.LblSortInfo[0].Tag.get());
        std::int64_t first = 0;
        if (next && page < leadingInt(f.LblshowPage[1].Tag.get()))
            first = page * 10 + 1;
        else if (!next && page > 1)
            first = (page - 2) * 10 + 1;
        else
            return;
        // The clamp keeps a large page tag from overflowing the 16-bit start row.
        DrawRankingPage(c, id,
                        static_cast<std::int16_t>(std::clamp<std::int64_t>(first, 1, INT16_MAX)));
    }
}

}  // namespace

void ImgCloseList_Click(app::Client& c, int index) {
    auto& f = c.MainForm();
    // Index 0 closes the ranking panel and index 1 the list panel, the reverse of turnPage's
    // order.
    if (index == 0)
        f.Pic_sortDetail.Visible = false;
    else if (index == 1)
        f.Pic_matchDetail.Visible = false;
}

void ImgCloseList_MouseMove(app::Client& c, int index) {
    if (auto* b = c.MainForm().ImgCloseList.get(index))
        hover(c, *b, 709);
}

void ImgDownpage_Click(app::Client& c, int index) {
    turnPage(c, index, true);
}

void ImgUppage_Click(app::Client& c, int index) {
    turnPage(c, index, false);
}

void ImgDownpage_MouseMove(app::Client& c, int index) {
    if (auto* b = c.MainForm().ImgDownpage.get(index))
        hover(c, *b, 722 + 6 * (1 - index));
}

void ImgUppage_MouseMove(app::Client& c, int index) {
    auto* b = c.MainForm().ImgUppage.get(index);
    // Index 0 takes picture 725 and index 1 picture 719; a hidden button is not redrawn.
    if (b && b->Visible)
        hover(c, *b, 719 + 6 * (1 - index));
}

void ImgOpenMatchBtn_MouseUp(app::Client& c) {
    auto& f = c.MainForm();
    // The left edge scales with g_ScaleX; for example, a scale of 1.5 gives 4.5.
    const double left = 3 * c.foundations.g_ScaleX;
    // Resetting the hover tag lets the next move redraw the button with the picture for the new
    // state.
    f.ImgOpenMatchBtn.Tag = "0";
    // The button toggles the opener strip: it either hides the strip and sits at the left edge, or
    // shows the strip there and moves 94 to the right of it.
    if (f.ImgShowMatch.Visible()) {
        gif(c, 740, f.ImgOpenMatchBtn);
        f.ImgShowMatch.setVisible(false);
        f.ImgOpenMatchBtn.Left = left;
    } else {
        gif(c, 742, f.ImgOpenMatchBtn);
        f.ImgShowMatch.Move(left, f.ImgShowMatch.Top(), f.ImgShowMatch.Width(),
                            f.ImgShowMatch.Height());
        f.ImgOpenMatchBtn.Left = f.ImgShowMatch.Left() + 94;
        f.ImgShowMatch.setVisible(true);
        f.ImgShowMatch.Refresh();
    }
}

void ImgOpenMatchBtn_MouseMove(app::Client& c) {
    auto& f = c.MainForm();
    // Picture 743 is used while the strip is shown and 741 while it is hidden.
    hover(c, f.ImgOpenMatchBtn, f.ImgShowMatch.Visible() ? 743 : 741);
}

void ImgRefresh_Click(app::Client& c) {
    State& m = c.matches;
    auto& f = c.MainForm();
    const std::int32_t id = number32(f.ListSort.Tag);
    if (id <= 0)
        return;
    const std::int16_t k = FindCurMatchIndex(m, id);
    // Only a current match whose round is in state 1 is refreshed.
    if (k == 0 || m.CurMatch[static_cast<std::size_t>(k)].RoundState != 1)
        return;
    // Unlike opening the panel, a refresh always sends a request, even while one is outstanding.
    m.g_SortAskTick = std::max<std::int64_t>(c.runtime().nowMs(), 1);
    f.LblSortInfo[0].Tag.clear();
    SendGetSort(c, m.CurMatch[static_cast<std::size_t>(k)].CId);
    // The button stays disabled with picture 737 and tag "2" after the request is sent.
    f.ImgRefresh.Enabled = false;
    f.ImgRefresh.Tag = "2";
    gif(c, 737, f.ImgRefresh);
}

void ImgRefresh_MouseMove(app::Client& c) {
    hover(c, c.MainForm().ImgRefresh, 736);
}

void ImgSign_Click(app::Client& c) {
    State& m = c.matches;
    auto& f = c.MainForm();
    // The shown match's CurMatchShow index is read from LblShowName.Tag, and an index out of range
    // sends nothing.
    const std::int16_t k = number16(f.LblShowName.Tag);
    if (k <= 0 || k > m.CurMatchShowNum || static_cast<std::size_t>(k) >= m.CurMatchShow.size())
        return;
    // The button is disabled before sending, so a second click cannot sign up twice.
    f.ImgSign.Enabled = false;
    SendSignUp(c, m.CurMatchShow[static_cast<std::size_t>(k)].CId);
    gif(c, 732, f.ImgSign);
    f.ImgSign.Tag = "2";
}

void ImgSign_MouseMove(app::Client& c) {
    auto& f = c.MainForm();
    if (f.ImgSign.Tag.get() == "1")
        return;
    gif(c, 717, f.ImgSign);
    f.ImgSign.Tag = "1";
}

// Every handler captures a pointer to the client, so the client must outlive the form's events;
// arguments a handler does not use are dropped.
void wireMatchControls(app::Client& c) {
    auto& f = c.MainForm();
    app::Client* cp = &c;
    f.ImgCloseList.Click = [cp](int i) { ImgCloseList_Click(*cp, i); };
    f.ImgCloseList.MouseMove = [cp](int i, int, int, double, double) {
        ImgCloseList_MouseMove(*cp, i);
    };
    f.ImgDownpage.Click = [cp](int i) { ImgDownpage_Click(*cp, i); };
    f.ImgUppage.Click = [cp](int i) { ImgUppage_Click(*cp, i); };
    f.ImgDownpage.MouseMove = [cp](int i, int, int, double, double) {
        ImgDownpage_MouseMove(*cp, i);
    };
    f.ImgUppage.MouseMove = [cp](int i, int, int, double, double) { ImgUppage_MouseMove(*cp, i); };
    f.ImgOpenMatchBtn.MouseUp = [cp](int, int, double, double) { ImgOpenMatchBtn_MouseUp(*cp); };
    f.ImgOpenMatchBtn.MouseMove = [cp](int, int, double, double) {
        ImgOpenMatchBtn_MouseMove(*cp);
    };
    f.ImgRefresh.Click = [cp] { ImgRefresh_Click(*cp); };
    f.ImgRefresh.MouseMove = [cp](int, int, double, double) { ImgRefresh_MouseMove(*cp); };
    f.ImgSign.Click = [cp] { ImgSign_Click(*cp); };
    f.ImgSign.MouseMove = [cp](int, int, double, double) { ImgSign_MouseMove(*cp); };
    f.Pic_matchDetail.KeyDown = [cp](int& key, int) { Pic_matchDetail_KeyDown(*cp, key); };
    f.Pic_sortDetail.KeyDown = [cp](int& key, int) { Pic_sortDetail_KeyDown(*cp, key); };
    f.Pic_matchDetail.MouseDown = [cp](int b, int, double x, double y) {
        Pic_matchDetail_MouseDown(*cp, b, x, y);
    };
    f.Pic_matchDetail.MouseMove = [cp](int b, int, double x, double y) {
        Pic_matchDetail_MouseMove(*cp, b, x, y);
    };
    f.Pic_matchDetail.MouseUp = [cp](int b, int, double x, double y) {
        Pic_matchDetail_MouseUp(*cp, b, x, y);
    };
    f.Pic_sortDetail.MouseDown = [cp](int b, int, double x, double y) {
        Pic_sortDetail_MouseDown(*cp, b, x, y);
    };
    f.Pic_sortDetail.MouseMove = [cp](int b, int, double x, double y) {
        Pic_sortDetail_MouseMove(*cp, b, x, y);
    };
    f.Pic_sortDetail.MouseUp = [cp](int b, int, double x, double y) {
        Pic_sortDetail_MouseUp(*cp, b, x, y);
    };
    f.ImgShowMatch.MouseDown = [cp](int, int, double, double) { ImgShowMatch_MouseDown(*cp); };
    f.ImgShowSort.MouseDown = [cp](int, int, double, double) { ImgShowSort_MouseDown(*cp); };
    f.ImgMatch.MouseMove = [cp](int i, int, int, double, double) { ImgMatch_MouseMove(*cp, i); };
    // A click on any of a row's pictures or labels goes to LblMathStart_Click with that row's
    // index.
    f.ImgMatch.Click = [cp](int i) { LblMathStart_Click(*cp, i); };
    f.LblMathLeft.Click = [cp](int i) { LblMathStart_Click(*cp, i); };
    f.LblMathName.Click = [cp](int i) { LblMathStart_Click(*cp, i); };
    f.LblMathNum.Click = [cp](int i) { LblMathStart_Click(*cp, i); };
    f.LblMathStart.Click = [cp](int i) { LblMathStart_Click(*cp, i); };
}

}  // namespace matches
