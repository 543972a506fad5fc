// The winners list: merging winners and big prizes, drawing the panel, and its button.
#include "economy/winners.h"

#include <cmath>

#include "app/client.h"
#include "economy/box_numbers.h"
#include "economy/goods.h"
#include "foundations/frame.h"
#include "foundations/numbers.h"
#include "foundations/pictures.h"
#include "matches/clock.h"
#include "matches/matches.h"

namespace economy {

namespace {

// Nine winner rows, kept in 1-based slots 1..9 of PrizeWinners; slot 0 is never read here.
constexpr int kRows = 9;
constexpr int kColumns = 6;

// Counts the filled big-prize slots 1..3 (Id above 0). The result, 0..3, becomes g_BigPrizeCount.
int countBigPrizes(const State& e) {
    int g = 0;
    for (int j = 1; j <= 3; ++j)
        if (e.BigPrizes[static_cast<std::size_t>(j)].Id > 0)
            ++g;
    return g;
}

// Puts r into the first of slots 1..3 that is empty or holds an older record (smaller Id) of the
// same prize level. It stops at a slot that already holds r's Id, and drops r when no slot
// qualifies. Example: with slots {Id 5 level 1, Id 0, Id 0} and r of Id 7 and level 2, slot 1
// differs in level and slot 2 is empty, so r lands in slot 2.
void placeBigPrize(State& e, const PrizeWinnerRec& r) {
    for (int j = 1; j <= 3; ++j) {
        PrizeWinnerRec& slot = e.BigPrizes[static_cast<std::size_t>(j)];
        if (slot.Id == r.Id)
            return;
        if (slot.Id < r.Id && (slot.PrizeLevel == r.PrizeLevel || slot.Id == 0)) {
            slot = r;
            return;
        }
    }
}

// The column headings, above the rows.
constexpr int kHeadingIndex = 100;
// Index 100 keeps the heading labels apart from the cells, which use indexes 1..54.
const char* const kHeadings[kColumns] = {"时间", "昵称", "奖项", "金币", "物品", "香烟"};

// Returns label `index` of lb_prizesort. The first time, it is loaded with BackStyle 0, auto-size
// and a 10-point font. Later calls reuse it with whatever the last draw set.
ui::Label& label(table::MainForm& f, int index) {
    if (ui::Label* l = f.lb_prizesort.get(index))
        return *l;
    ui::Label& l = f.lb_prizesort.load(index);
    l.BackStyle = 0;
    l.AutoSize = true;
    l.Font.Name = "宋体";
    l.Font.Size = 10;
    return l;
}

// Row 1..9 and column 0..5 map to indexes 1..54. Example: row 2, column 3 gives 6*1 + 3 + 1 = 10.
ui::Label& cell(table::MainForm& f, int row, int column) {
    return label(f, kColumns * (row - 1) + column + 1);
}

}  // namespace

// Only the month, day, hour and minute are shown; the year and the seconds are dropped.
std::string WinTimeText(std::int64_t seconds) {
    // The clock's seconds count from 1970-01-01 08:00.
    const matches::CivilTime t = matches::CivilOf(seconds + 8 * 3600);
    using foundations::TwoDigits;
    return TwoDigits(t.month) + "-" + TwoDigits(t.day) + " " + TwoDigits(t.hour) + ":" +
           TwoDigits(t.minute);
}

// Keeps PrizeWinners sorted by Id, newest first. A record that a shift pushes into the rows drawn
// as big prizes is offered to the big-prize slots.
void InsertPrizeInfo(app::Client& c, const PrizeWinnerRec& n) {
    State& e = c.economy;
    auto& w = e.PrizeWinners;
    const int g = e.g_BigPrizeCount;
    bool inserted = false;
    bool duplicate = false;
    std::optional<PrizeWinnerRec> displaced;
    // Stops at a record already present, or at the first slot with a smaller Id. Empty slots have
    // Id 0, so they count as smaller, and inserting there keeps the order.
    for (int i = 1; i <= kRows; ++i) {
        if (w[static_cast<std::size_t>(i)].Id == n.Id) {
            duplicate = true;
            break;
        }
        if (w[static_cast<std::size_t>(i)].Id < n.Id) {
            // Shifts slots i..8 down by one, copying only filled records; the old slot 9 is
            // overwritten. At k = 9 - g, the record leaving slot k enters the last g rows, which
            // DrawPrizeSort covers with big prizes, so it is kept as displaced. Example: with g =
            // 2 and i = 3, slots 3..8 move to 4..9, and the old slot 7 (now slot 8) is displaced.
            for (int k = kRows; k >= i + 1; --k) {
                if (w[static_cast<std::size_t>(k - 1)].Id > 0) {
                    if (k == kRows - g)
                        displaced = w[static_cast<std::size_t>(k)];
                    w[static_cast<std::size_t>(k)] = w[static_cast<std::size_t>(k - 1)];
                }
            }
            w[static_cast<std::size_t>(i)] = n;
            inserted = true;
            break;
        }
    }
    // A record older than all nine rows goes straight to the big-prize candidates.
    if (!inserted && !duplicate)
        displaced = n;
    // A record of level 255 is never placed among the big prizes.
    if (displaced && displaced->Id > 0 && displaced->PrizeLevel != 255)
        placeBigPrize(e, *displaced);
    e.g_BigPrizeCount = static_cast<std::int16_t>(countBigPrizes(e));
    // When nothing was inserted, the first row hidden under the big prizes (slot 10 - count, e.g.
    // slot 8 when the count is 2) is offered too. Placing it can raise the count, so the count is
    // taken again.
    if (e.g_BigPrizeCount > 0 && !inserted && !duplicate) {
        const PrizeWinnerRec& last = w[static_cast<std::size_t>(10 - e.g_BigPrizeCount)];
        if (last.PrizeLevel != 255 && last.Id >= 1) {
            const PrizeWinnerRec copy = last;
            placeBigPrize(e, copy);
            e.g_BigPrizeCount = static_cast<std::int16_t>(countBigPrizes(e));
        }
    }
}

// Hides and blanks every loaded label, then lays out the headings and one row for each filled
// winner slot. Each caption is centred on its column at the table's scale. Always returns true.
bool DrawPrizeSort(app::Client& c) {
    State& e = c.economy;
    auto& f = c.MainForm();
    f.lb_prizesort.forEach([](int, ui::Label& l) {
        l.Visible = false;
        l.Caption = "";
    });
    // The panel and its picture follow the table's scale; so do the rows drawn on it.
    const double sx = c.foundations.g_ScaleX;
    const double sy = c.foundations.g_ScaleY;
    // Column k's centre is g_PrizeColLeft plus the widths of columns 0..k-1, then scaled. Example:
    // left 40 and widths 80 and 100 give centres 40, 120 and 220 before scaling.
    double centres[kColumns];
    centres[0] = e.g_PrizeColLeft;
    for (int k = 1; k < kColumns; ++k)
        centres[k] = centres[k - 1] + e.PrizeColWidth[static_cast<std::size_t>(k - 1)];
    for (double& x : centres) x *= sx;
    const auto place = [&](ui::Label& l, const std::string& text, double centre, double y,
                           ui::Color colour) {
        l.ForeColor = colour;
        l.Font.Size = 10 * sy;
        l.Caption = text;
        l.Top = y * sy;
        // Width is read after the caption and font are set, so the label centres its new text
        // (labels are loaded auto-sized).
        l.Left = centre - std::nearbyint(l.Width) / 2;
        l.Visible = true;
    };
    // The headings sit one row height below g_PrizeRowTop, and row i sits i row heights below
    // them. Each gets half of any height above 28, plus 3. Example: height 30 and top 10 give
    // headings at 44 and row 1 at 74.
    for (int k = 0; k < kColumns; ++k)
        place(label(f, kHeadingIndex + k), kHeadings[k], centres[k],
              e.g_PrizeRowHeight + e.g_PrizeRowTop + (e.g_PrizeRowHeight - 28) / 2.0 + 3,
              c.matches.SortHeadColor);
    const auto& colours = c.matches.SortColors;
    for (int i = 1; i <= kRows; ++i) {
        // Rows stop at the first empty winner slot, so a short list draws only its filled rows.
        if (e.PrizeWinners[static_cast<std::size_t>(i)].Id <= 0)
            break;
        // The last g_BigPrizeCount rows show big prizes 1..count instead of winners. With a count
        // of 2, row 8 shows big prize 1 and row 9 shows big prize 2.
        const PrizeWinnerRec& x =
            i + e.g_BigPrizeCount > kRows
                ? e.BigPrizes[static_cast<std::size_t>(i + e.g_BigPrizeCount - kRows)]
                : e.PrizeWinners[static_cast<std::size_t>(i)];
        const double y =
            (i + 1) * e.g_PrizeRowHeight + e.g_PrizeRowTop + (e.g_PrizeRowHeight - 28) / 2.0 + 3;
        // Rows 1..3 take SortColors 0..2; all later rows share colour 3.
        const ui::Color colour = colours[static_cast<std::size_t>(i <= 3 ? i - 1 : 3)];
        const std::string texts[kColumns] = {
            WinTimeText(x.WinTime),
            x.NickName,
            x.Award,
            std::to_string(x.Coins),
            GoodsListText(c, x.GoodsCount, x.GoodsIds, x.GoodsCounts),
            std::to_string(x.Cigarettes),
        };
        for (int k = 0; k < kColumns; ++k) {
            ui::Label& l = cell(f, i, k);
            l.ForeColor = colour;
            l.Caption = texts[k];
            l.Font.Size = 10 * sy;
            l.Top = y * sy;
            l.Left = centres[k] - std::nearbyint(l.Width) / 2;
            l.Visible = true;
        }
    }
    return true;
}

// Puts the starting Id at offset 16 as four bytes, least significant first, cut to 32 bits.
void Send94(app::Client& c, std::int64_t fromId) {
    foundations::FrameBuilder b;
    b.command(94);
    b.le32(16, static_cast<std::uint32_t>(fromId));
    matches::SendMatchCmd(c, b.frame());
}

// Toggles the panel: a visible panel is only hidden. Showing it asks for the whole list the first
// time. Later it asks only for records newer than slot 1, and only when the list is marked stale
// or slot 1 is empty. It then draws from the records already held.
void bt_prizesort_Click(app::Client& c) {
    State& e = c.economy;
    auto& f = c.MainForm();
    if (f.Pic_prizesort.Visible) {
        f.Pic_prizesort.Visible = false;
        return;
    }
    if (e.g_bPrizeListFirst) {
        Send94(c, 0);
        e.g_bPrizeListFirst = false;
    } else if (e.g_bPrizeListStale || e.PrizeWinners[1].Id == 0) {
        Send94(c, e.PrizeWinners[1].Id);
    }
    e.g_bPrizeListStale = false;
    DrawPrizeSort(c);
    f.Pic_prizesort.Visible = true;
    f.Pic1.bringToFront(f.Pic_prizesort);
}

void bt_prizesort_MouseMove(app::Client& c) {
    auto& f = c.MainForm();
    // The Tag marks the hover picture as loaded, so resource 755 is loaded on the first move only.
    if (BoxValue(f.bt_prizesort.Tag.get()) == 1)
        return;
    f.bt_prizesort.Tag = "1";
    foundations::LoadResGifTo(c, 755, "GIF", f.bt_prizesort);
}

void Pic_prizesort_KeyDown(app::Client& c, int keyCode) {
    auto& f = c.MainForm();
    // Escape (key code 27) hides the panel.
    if (keyCode == 27 && f.Pic_prizesort.Visible)
        f.Pic_prizesort.Visible = false;
}

}  // namespace economy
