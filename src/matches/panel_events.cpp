// The match and ranking panels' own handlers: Esc, dragging, the hover pictures restored over
// the panels, the opener buttons with their zoom, the row hover and the row click that shows a
// match's detail.
#include <cstdlib>

#include "app/client.h"
#include "foundations/pictures.h"
#include "matches/handler_util.h"
#include "matches/matches.h"
#include "matches/panels.h"
#include "matches/text_util.h"

namespace matches {

namespace {

// The drag step shared by both panels; false when the press point has not moved 5 pixels.
bool dragStep(app::Client& c, ui::PictureBox& panel, double x, double y) {
    // Only when both offsets are under 5 is the step skipped; 5 or more along either axis drags.
    // For example, a press at (100,100) and the pointer at (103,106) give dy 6, so the panel moves
    // by (3,6) from where it stands.
    auto& f = c.MainForm();
    if (std::abs(x - f.DragStartX) < 5 && std::abs(y - f.DragStartY) < 5)
        return false;
    panel.Move(panel.Left + (x - f.DragStartX), panel.Top + (y - f.DragStartY));
    // Events are pumped after each move, so other handlers can run before this step returns.
    c.runtime().pump();
    return true;
}

}  // namespace

void Pic_matchDetail_KeyDown(app::Client& c, int keyCode) {
    auto& f = c.MainForm();
    // Esc (27) hides the panel only while it is shown; every other key is ignored.
    if (keyCode == 27 && f.Pic_matchDetail.Visible)
        f.Pic_matchDetail.Visible = false;
}

void Pic_sortDetail_KeyDown(app::Client& c, int keyCode) {
    auto& f = c.MainForm();
    if (keyCode == 27 && f.Pic_sortDetail.Visible)
        f.Pic_sortDetail.Visible = false;
}

void Pic_matchDetail_MouseDown(app::Client& c, int button, double x, double y) {
    auto& f = c.MainForm();
    if (button != ui::kLeftButton)
        return;
    // This panel's drag flag is kept on ImgShowSign.Tag, because Pic_matchDetail.Tag holds the
    // list's page number, which turnPage and ImgShowMatch_MouseDown read.
    f.ImgShowSign.Tag = "1";
    f.DragStartX = x;
    f.DragStartY = y;
}

void Pic_matchDetail_MouseMove(app::Client& c, int button, double x, double y) {
    auto& f = c.MainForm();
    // A move over the panel itself means the pointer is off its rows and buttons, so each hover
    // picture goes back to its resting picture.
    f.ImgMatchListName.MouseOut();
    f.ImgMatch.forEach([&](int, ui::Image& row) {
        // A row whose tag is not 0 was hovered (ImgMatch_MouseMove set "1"); it goes back to "0"
        // and picture 711.
        if (leadingNumber(row.Tag.get()) != 0) {
            row.Tag = "0";
            gif(c, 711, row);
        }
    });
    // A sign button that is hidden, disabled (after ImgSign_Click) or already at rest keeps its
    // picture.
    if (f.ImgSign.Tag.get() != "0" && f.ImgSign.Visible && f.ImgSign.Enabled) {
        gif(c, 716, f.ImgSign);
        f.ImgSign.Tag = "0";
    }
    restore(c, f.ImgUppage[0], 724, true);
    restore(c, f.ImgDownpage[0], 727, true);
    restore(c, f.ImgCloseList[1], 708, false);
    // Dragging needs both the flag from a left-button press and the left button still held.
    if (f.ImgShowSign.Tag.get() == "1" && button == ui::kLeftButton)
        dragStep(c, f.Pic_matchDetail, x, y);
}

void Pic_matchDetail_MouseUp(app::Client& c, int button, double x, double y) {
    auto& f = c.MainForm();
    if (button != ui::kLeftButton)
        return;
    f.ImgShowSign.Tag.clear();
    // On release the final offset is applied without the 5-pixel threshold, and clearing the flag
    // ends the drag for later moves.
    f.Pic_matchDetail.Move(f.Pic_matchDetail.Left + (x - f.DragStartX),
                           f.Pic_matchDetail.Top + (y - f.DragStartY));
}

void Pic_sortDetail_MouseDown(app::Client& c, int button, double x, double y) {
    auto& f = c.MainForm();
    if (button != ui::kLeftButton)
        return;
    // Unlike the match panel, the ranking panel keeps its drag flag on its own tag.
    f.Pic_sortDetail.Tag = "1";
    f.DragStartX = x;
    f.DragStartY = y;
}

void Pic_sortDetail_MouseMove(app::Client& c, int button, double x, double y) {
    auto& f = c.MainForm();
    // While a drag is under 5 pixels the hover restores are skipped; once the panel has moved, and
    // whenever no drag is active, they run.
    if (f.Pic_sortDetail.Tag.get() == "1" && button == ui::kLeftButton &&
        !dragStep(c, f.Pic_sortDetail, x, y))
        return;
    restore(c, f.ImgCloseList[0], 708, false);
    restore(c, f.ImgUppage[1], 718, true);
    restore(c, f.ImgDownpage[1], 721, true);
    restore(c, f.ImgRefresh, 735, true);
}

void Pic_sortDetail_MouseUp(app::Client& c, int button, double x, double y) {
    auto& f = c.MainForm();
    if (button != ui::kLeftButton)
        return;
    f.Pic_sortDetail.Tag.clear();
    f.Pic_sortDetail.Move(f.Pic_sortDetail.Left + (x - f.DragStartX),
                          f.Pic_sortDetail.Top + (y - f.DragStartY));
}

void ImgShowMatch_MouseDown(app::Client& c) {
    State& m = c.matches;
    auto& f = c.MainForm();
    // The busy flag keeps a second press from re-entering while the zoom lets events run; every
    // exit path clears it.
    if (m.g_MatchPanelBusy)
        return;
    m.g_MatchPanelBusy = true;
    // A press while the panel is shown only hides it, so the opener toggles the panel.
    if (f.Pic_matchDetail.Visible) {
        f.Pic_matchDetail.Visible = false;
        m.g_MatchPanelBusy = false;
        return;
    }
    // Opening the match panel hides the ranking panel.
    f.Pic_sortDetail.Visible = false;
    const float startLeft = static_cast<float>(f.ImgShowMatch.Left());
    const float startTop = static_cast<float>(f.ImgShowMatch.Top());
    // The 620×400 panel is centred in Pic1. For example, Pic1 at 1024×768 gives a left of 202 and
    // a top of 184.
    const float left = static_cast<float>((f.Pic1.Width - 620) / 2);
    const float top = static_cast<float>((f.Pic1.Height - 400) / 2);
    // The list page is filled first from the page kept on the panel's tag, then the detail of the
    // match index on the first start label's tag, and only then does the zoom open the panel.
    InitCurMatchShow(c, number16(f.Pic_matchDetail.Tag));
    ShowMatchDetail(c, number16(f.LblMathStart[0].Tag));
    ZoomShowPic(c, f.Pic_matchDetail, 620, 400, left, top, startLeft, startTop);
    m.g_MatchPanelBusy = false;
}

void ImgShowSort_MouseDown(app::Client& c) {
    State& m = c.matches;
    auto& f = c.MainForm();
    if (m.g_SortPanelBusy)
        return;
    m.g_SortPanelBusy = true;
    if (f.Pic_sortDetail.Visible) {
        f.Pic_sortDetail.Visible = false;
        m.g_SortPanelBusy = false;
        return;
    }
    const std::int32_t id = number32(f.ListSort.Tag);
    // A missing id, or one no longer among the current matches, leaves the panel closed.
    const std::int16_t k = id > 0 ? FindCurMatchIndex(m, id) : 0;
    if (k == 0) {
        m.g_SortPanelBusy = false;
        return;
    }
    {
        CurMatchRec& r = m.CurMatch[static_cast<std::size_t>(k)];
        // The gap is RankRows[1].score minus MyScore. For example, 1500 and 1200 give "300"; fewer
        // than two rows, or MyPlace 1, give "0".
        f.LblSortInfo[2].Caption =
            r.RankRows.size() > 1 && r.MyPlace != 1
                ? NumberText(static_cast<double>(r.RankRows[1].score) - r.MyScore)
                : std::string("0");
        // The rule text is read only when the index is within both AllMatchNum and the vector;
        // otherwise the label shows the prefix alone.
        const bool configured = r.ConfigIndex >= 1 && r.ConfigIndex <= m.AllMatchNum &&
                                static_cast<std::size_t>(r.ConfigIndex) < m.AllMatch.size();
        f.LblSortInfo[4].Caption =
            "比赛规则：" +
            (configured ? m.AllMatch[static_cast<std::size_t>(r.ConfigIndex)].rl : std::string());
        f.ImgRefresh.Tag = "2";
        gif(c, 737, f.ImgRefresh);
        f.ImgRefresh.Enabled = false;
        if (r.RoundState == 1) {
            // A nonzero tick means a ranking request is already outstanding, so reopening does not
            // send again. The max with 1 keeps the tick nonzero even when the clock reads 0.
            if (m.g_SortAskTick == 0) {
                m.g_SortAskTick = std::max<std::int64_t>(c.runtime().nowMs(), 1);
                // Clearing the ranking page tag leaves turnPage with no page until the reply is
                // drawn.
                f.LblSortInfo[0].Tag.clear();
                SendGetSort(c, r.CId);
            }
            f.ImgRefresh.Visible = true;
            f.LblSortTime.Caption = r.StartText;
        } else {
            // Only a round in state 1 is asked for; any other state drops the pending tick, hides
            // the refresh button and shows the ended start text.
            m.g_SortAskTick = 0;
            f.ImgRefresh.Visible = false;
            f.LblSortTime.Caption = r.EndedStartText;
        }
        f.LblSortTime.Visible = true;
        f.LblSortTime.ZOrder(0);
        f.LblSortInfo[3].Caption.clear();
        f.LblSortInfo[3].Visible = false;
    }
    f.Pic_matchDetail.Visible = false;
    ZoomShowPic(c, f.Pic_sortDetail, 620, 400, static_cast<float>((f.Pic1.Width - 620) / 2),
                static_cast<float>((f.Pic1.Height - 400) / 2),
                static_cast<float>(f.ImgShowSort.Left()), static_cast<float>(f.ImgShowSort.Top()));
    // The match list may have changed while the zoom let events run: the match is found again.
    DrawRankingPage(c, id, 1);
    // Starting from row 1 draws the first ranking page.
    m.g_SortPanelBusy = false;
}

void ImgMatch_MouseMove(app::Client& c, int index) {
    auto* row = c.MainForm().ImgMatch.get(index);
    // The hover picture 712 is drawn once per hover; an index with no row is ignored.
    if (row && leadingNumber(row->Tag.get()) != 1) {
        row->Tag = "1";
        gif(c, 712, *row);
    }
}

void LblMathStart_Click(app::Client& c, int index) {
    State& m = c.matches;
    auto* start = c.MainForm().LblMathStart.get(index);
    if (!start)
        return;
    // Each row's start label tag holds its CurMatchShow index, and the detail opens only for an
    // index within 1..CurMatchShowNum and the vector, with a configuration index within
    // 1..AllMatchNum.
    const std::int16_t k = number16(start->Tag);
    if (k < 1 || k > m.CurMatchShowNum || static_cast<std::size_t>(k) >= m.CurMatchShow.size())
        return;
    const std::int16_t ci = m.CurMatchShow[static_cast<std::size_t>(k)].ConfigIndex;
    if (ci >= 1 && ci <= m.AllMatchNum)
        ShowMatchDetail(c, k);
}

}  // namespace matches
