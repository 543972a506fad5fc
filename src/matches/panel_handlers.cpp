// The match panels' handlers: the opener buttons with their zoom, the close, page, refresh,
// sign-up and slide buttons with their hover pictures, Esc, dragging, the row hover and the
// row click that shows a match's detail.
#include <cstdlib>

#include "app/client.h"
#include "foundations/pictures.h"
#include "matches/matches.h"
#include "matches/panels.h"
#include "matches/text_util.h"

namespace matches {

namespace {

void gif(app::Client& c, int number, ui::Image& image) {
    foundations::LoadGifImage(c, number, image);
}

std::int16_t number16(const std::string& text) {
    return static_cast<std::int16_t>(leadingInt(text, INT16_MIN, INT16_MAX));
}

std::int32_t number32(const std::string& text) {
    return static_cast<std::int32_t>(leadingInt(text));
}

// Hover: the hover picture once, with the tag "1".
void hover(app::Client& c, ui::Image& button, int picture) {
    if (button.Tag.get() == "1")
        return;
    button.Tag = "1";
    gif(c, picture, button);
}

// Back to the normal picture when the button shows another one.
void restore(app::Client& c, ui::Image& button, int picture, bool usableOnly) {
    if (usableOnly && !(button.Enabled && button.Visible))
        return;
    if (button.Tag.get() == "0")
        return;
    button.Tag = "0";
    gif(c, picture, button);
}

// Draws the ranking of `id` from `startRow` and sets the ranking's page controls.
void drawRanking(app::Client& c, std::int32_t id, std::int16_t startRow) {
    State& m = c.matches;
    auto& f = c.MainForm();
    const std::int16_t k = FindCurMatchIndex(m, id);
    if (k == 0)
        return;
    const std::vector<RankRowRec> rows = m.CurMatch[static_cast<std::size_t>(k)].RankRows;
    std::string pageNo, pageCount, pageText;
    if (DrawSortList(c, f.Pic_sortDetail, rows, pageNo, pageCount, pageText, startRow)) {
        for (auto* b : {&f.ImgUppage[1], &f.ImgDownpage[1]}) {
            b->Visible = true;
            b->Enabled = true;
        }
        f.LblshowPage[1].Visible = true;
        f.ImgUppage[1].ZOrder(0);
        f.ImgDownpage[1].ZOrder(0);
        f.LblSortInfo[0].Tag = pageNo;
        f.LblshowPage[1].Tag = pageCount;
        f.LblshowPage[1].Caption = pageText;
    } else {
        for (auto* b : {&f.ImgUppage[1], &f.ImgDownpage[1]}) {
            b->Visible = false;
            b->Enabled = false;
        }
        f.LblshowPage[1].Visible = false;
    }
}

void turnPage(app::Client& c, int index, bool next) {
    State& m = c.matches;
    auto& f = c.MainForm();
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
        const std::int64_t page = leadingInt(f.LblSortInfo[0].Tag.get());
        std::int64_t first = 0;
        if (next && page < leadingInt(f.LblshowPage[1].Tag.get()))
            first = page * 10 + 1;
        else if (!next && page > 1)
            first = (page - 2) * 10 + 1;
        else
            return;
        drawRanking(c, id,
                    static_cast<std::int16_t>(std::clamp<std::int64_t>(first, 1, INT16_MAX)));
    }
}

// The drag step shared by both panels; false when the press point has not moved 5 pixels.
bool dragStep(app::Client& c, ui::PictureBox& panel, double x, double y) {
    auto& f = c.MainForm();
    if (std::abs(x - f.DragStartX) < 5 && std::abs(y - f.DragStartY) < 5)
        return false;
    panel.Move(panel.Left + (x - f.DragStartX), panel.Top + (y - f.DragStartY));
    c.runtime().pump();
    return true;
}

}  // namespace

void ImgCloseList_Click(app::Client& c, int index) {
    auto& f = c.MainForm();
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
    if (b && b->Visible)
        hover(c, *b, 719 + 6 * (1 - index));
}

void ImgOpenMatchBtn_MouseUp(app::Client& c) {
    auto& f = c.MainForm();
    const double left = 3 * c.table.g_ScaleX;
    f.ImgOpenMatchBtn.Tag = "0";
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
    hover(c, f.ImgOpenMatchBtn, f.ImgShowMatch.Visible() ? 743 : 741);
}

void ImgRefresh_Click(app::Client& c) {
    State& m = c.matches;
    auto& f = c.MainForm();
    const std::int32_t id = number32(f.ListSort.Tag);
    if (id <= 0)
        return;
    const std::int16_t k = FindCurMatchIndex(m, id);
    if (k == 0 || m.CurMatch[static_cast<std::size_t>(k)].RoundState != 1)
        return;
    m.g_SortAskTick = std::max<std::int64_t>(c.runtime().nowMs(), 1);
    f.LblSortInfo[0].Tag.clear();
    SendGetSort(c, m.CurMatch[static_cast<std::size_t>(k)].CId);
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
    const std::int16_t k = number16(f.LblShowName.Tag);
    if (k <= 0 || k > m.CurMatchShowNum || static_cast<std::size_t>(k) >= m.CurMatchShow.size())
        return;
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

void Pic_matchDetail_KeyDown(app::Client& c, int keyCode) {
    auto& f = c.MainForm();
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
    f.ImgShowSign.Tag = "1";
    f.DragStartX = x;
    f.DragStartY = y;
}

void Pic_matchDetail_MouseMove(app::Client& c, int button, double x, double y) {
    auto& f = c.MainForm();
    f.ImgMatchListName.MouseOut();
    f.ImgMatch.forEach([&](int, ui::Image& row) {
        if (leadingNumber(row.Tag.get()) != 0) {
            row.Tag = "0";
            gif(c, 711, row);
        }
    });
    if (f.ImgSign.Tag.get() != "0" && f.ImgSign.Visible && f.ImgSign.Enabled) {
        gif(c, 716, f.ImgSign);
        f.ImgSign.Tag = "0";
    }
    restore(c, f.ImgUppage[0], 724, true);
    restore(c, f.ImgDownpage[0], 727, true);
    restore(c, f.ImgCloseList[1], 708, false);
    if (f.ImgShowSign.Tag.get() == "1" && button == ui::kLeftButton)
        dragStep(c, f.Pic_matchDetail, x, y);
}

void Pic_matchDetail_MouseUp(app::Client& c, int button, double x, double y) {
    auto& f = c.MainForm();
    if (button != ui::kLeftButton)
        return;
    f.ImgShowSign.Tag.clear();
    f.Pic_matchDetail.Move(f.Pic_matchDetail.Left + (x - f.DragStartX),
                           f.Pic_matchDetail.Top + (y - f.DragStartY));
}

void Pic_sortDetail_MouseDown(app::Client& c, int button, double x, double y) {
    auto& f = c.MainForm();
    if (button != ui::kLeftButton)
        return;
    f.Pic_sortDetail.Tag = "1";
    f.DragStartX = x;
    f.DragStartY = y;
}

void Pic_sortDetail_MouseMove(app::Client& c, int button, double x, double y) {
    auto& f = c.MainForm();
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
    if (m.g_MatchPanelBusy)
        return;
    m.g_MatchPanelBusy = true;
    if (f.Pic_matchDetail.Visible) {
        f.Pic_matchDetail.Visible = false;
        m.g_MatchPanelBusy = false;
        return;
    }
    f.Pic_sortDetail.Visible = false;
    const float startLeft = static_cast<float>(f.ImgShowMatch.Left());
    const float startTop = static_cast<float>(f.ImgShowMatch.Top());
    const float left = static_cast<float>((f.Pic1.Width - 620) / 2);
    const float top = static_cast<float>((f.Pic1.Height - 400) / 2);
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
    const std::int16_t k = id > 0 ? FindCurMatchIndex(m, id) : 0;
    if (k == 0) {
        m.g_SortPanelBusy = false;
        return;
    }
    {
        CurMatchRec& r = m.CurMatch[static_cast<std::size_t>(k)];
        f.LblSortInfo[2].Caption =
            r.RankRows.size() > 1 && r.MyPlace != 1
                ? NumberText(static_cast<double>(r.RankRows[1].score) - r.MyScore)
                : std::string("0");
        const bool configured = r.ConfigIndex >= 1 && r.ConfigIndex <= m.AllMatchNum &&
                                static_cast<std::size_t>(r.ConfigIndex) < m.AllMatch.size();
        f.LblSortInfo[4].Caption =
            "比赛规则：" +
            (configured ? m.AllMatch[static_cast<std::size_t>(r.ConfigIndex)].rl : std::string());
        f.ImgRefresh.Tag = "2";
        gif(c, 737, f.ImgRefresh);
        f.ImgRefresh.Enabled = false;
        if (r.RoundState == 1) {
            if (m.g_SortAskTick == 0) {
                m.g_SortAskTick = std::max<std::int64_t>(c.runtime().nowMs(), 1);
                f.LblSortInfo[0].Tag.clear();
                SendGetSort(c, r.CId);
            }
            f.ImgRefresh.Visible = true;
            f.LblSortTime.Caption = r.StartText;
        } else {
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
    drawRanking(c, id, 1);
    m.g_SortPanelBusy = false;
}

void ImgMatch_MouseMove(app::Client& c, int index) {
    auto* row = c.MainForm().ImgMatch.get(index);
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
    const std::int16_t k = number16(start->Tag);
    if (k < 1 || k > m.CurMatchShowNum || static_cast<std::size_t>(k) >= m.CurMatchShow.size())
        return;
    const std::int16_t ci = m.CurMatchShow[static_cast<std::size_t>(k)].ConfigIndex;
    if (ci >= 1 && ci <= m.AllMatchNum)
        ShowMatchDetail(c, k);
}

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
    f.ImgMatch.Click = [cp](int i) { LblMathStart_Click(*cp, i); };
    f.LblMathLeft.Click = [cp](int i) { LblMathStart_Click(*cp, i); };
    f.LblMathName.Click = [cp](int i) { LblMathStart_Click(*cp, i); };
    f.LblMathNum.Click = [cp](int i) { LblMathStart_Click(*cp, i); };
    f.LblMathStart.Click = [cp](int i) { LblMathStart_Click(*cp, i); };
}

}  // namespace matches
