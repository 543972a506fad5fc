// One page of a match ranking drawn on the ranking panel: a heading and up to ten rows, places
// 1, 2 and 3 in their own colours, and the panel's page controls. The drawn texts are the
// panel's SortText labels.
#include <cmath>

#include "app/client.h"
#include "matches/matches.h"

namespace matches {

namespace {

// Forgets the drawn page.
void clearPage(app::Client& c, ui::PictureBox& panel) {
    // Every SortText label is hidden and blanked, not just those of the last page, so a shorter
    // page leaves no stale rows.
    panel.Cls();
    c.MainForm().SortText.forEach([](int, ui::Label& l) {
        l.Caption.clear();
        l.Visible = false;
    });
}

// This is the rounded height of "名次" in the drawing font at `size`, used to centre text vertically
// in a row.
int lineHeight(app::Client& c, double size) {
    platform::FontSpec spec;
    spec.name = "宋体";
    spec.size = size;
    return static_cast<int>(std::nearbyint(c.svc.measure.measure("名次", spec, 0).height));
}

void drawText(app::Client& c, int& n, const std::string& text, double x, double y, double size,
              std::uint32_t color) {
    auto& texts = c.MainForm().SortText;
    // Labels are reused when already loaded. `n` advances so successive calls fill consecutive
    // elements: the three headings take 1 to 3 and the rows take 4 onward.
    ui::Label& l = texts.exists(n) ? texts[n] : texts.load(n);
    ++n;
    l.AutoSize = true;
    l.Font.Name = "宋体";
    l.Font.Size = size;
    l.ForeColor = color;
    l.Caption = text;
    l.Move(x, y);
    l.Visible = true;
    l.ZOrder(0);
}

}  // namespace

bool DrawSortList(app::Client& c, ui::PictureBox& panel, const std::vector<RankRowRec>& rows,
                  std::string& pageNo, std::string& pageCount, std::string& pageText,
                  std::int16_t& startRow) {
    const State& m = c.matches;
    clearPage(c, panel);
    // Element 0 of `rows` is unused, so n is the number of ranked places. It is capped at 32767 so
    // every start row fits the 16-bit startRow.
    const int n =
        rows.empty() ? 0 : static_cast<int>(std::min<std::size_t>(rows.size() - 1, 32767));
    if (n <= 0)
        return false;
    // Pages round up: for example, 23 places give 2 + 1 = 3 pages.
    const int pages = n / 10 + (n % 10 != 0 ? 1 : 0);
    pageCount = std::to_string(pages);
    int start = startRow;
    // A valid start is 1, 11, 21 and so on, and lies below n; anything else jumps to the last
    // page. For example, with n = 23 and startRow 5, (5 - 1) % 10 = 4, so start becomes 21, the
    // current page is 3 and pageText is "3/3".
    if (start >= n || (start - 1) % 10 != 0 || start < 1)
        start = (pages - 1) * 10 + 1;
    startRow = static_cast<std::int16_t>(start);
    const int current = (start - 1) / 10 + 1;
    pageNo = std::to_string(current);
    pageText = pageNo + "/" + pageCount;

    const double left = m.SortLeft;
    const double nameX = left + m.SortColWidth[0];
    const double scoreX = nameX + m.SortColWidth[1];
    const int rowH = m.SortRowHeight;
    int drawn = 1;  // SortText element 0 stays the hidden model
    const int h12 = lineHeight(c, 12);
    const double headY = m.SortTop + (rowH - h12) / 2.0;
    drawText(c, drawn, "名次", left, headY, 12, m.SortHeadColor);
    drawText(c, drawn, "昵称", nameX, headY, 12, m.SortHeadColor);
    drawText(c, drawn, "积分", scoreX, headY, 12, m.SortHeadColor);
    const int h11 = lineHeight(c, 11);
    for (int i = 0; i <= 9; ++i) {
        const int idx = start + i;
        if (idx > n)
            break;
        // Row i sits one row below the heading, (i + 1) * rowH past SortTop, and is centred by the
        // measured height plus 3.
        const double y = (i + 1) * rowH + m.SortTop + (rowH - h11) / 2.0 + 3;
        // Places 1 to 3 take SortColors[0..2]; every other place takes SortColors[3].
        const std::uint32_t color =
            idx <= 3 ? m.SortColors[static_cast<std::size_t>(idx - 1)] : m.SortColors[3];
        const RankRowRec& row = rows[static_cast<std::size_t>(idx)];
        drawText(c, drawn, std::to_string(idx), left, y, 11, color);
        drawText(c, drawn, row.name, nameX, y, 11, color);
        drawText(c, drawn, std::to_string(row.score), scoreX, y, 11, color);
    }
    // True only when paging is needed, which tells the caller whether to show the page controls.
    return pages > 1;
}

void DrawRankingRows(app::Client& c, const std::vector<RankRowRec>& rows, std::int16_t startRow) {
    auto& f = c.MainForm();
    std::string pageNo, pageCount, pageText;
    // startRow is a copy here, so a start corrected by DrawSortList is not handed back to the
    // caller.
    if (DrawSortList(c, f.Pic_sortDetail, rows, pageNo, pageCount, pageText, startRow)) {
        for (auto* b : {&f.ImgUppage[1], &f.ImgDownpage[1]}) {
            b->Visible = true;
            b->Enabled = true;
        }
        f.LblshowPage[1].Visible = true;
        f.ImgUppage[1].ZOrder(0);
        f.ImgDownpage[1].ZOrder(0);
        // The current page number goes into the summary label's Tag and the page count into the
        // page label's Tag, next to the shown "page/pages" text.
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

}  // namespace matches
