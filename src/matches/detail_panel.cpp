// The detail side of the match panel for one shown match, and the zoom that opens a panel out
// of the button pressed.
#include "app/client.h"
#include "foundations/helpers.h"
#include "foundations/pictures.h"
#include "matches/matches.h"
#include "matches/prizes.h"

namespace matches {

namespace {

void gif(app::Client& c, int number, ui::Image& image) {
    foundations::LoadGifImage(c, number, image);
}

// Prize label captions are emptied but their labels are left as they are, and the sign button is
// re-enabled for the next match.
void clearDetail(app::Client& c) {
    auto& f = c.MainForm();
    f.ImgShowSign.Visible = false;
    f.ImgSign.Visible = false;
    f.ImgSign.Enabled = true;
    f.LblShowName.Caption.clear();
    for (int i = 0; i <= 3; ++i)
        if (auto* l = f.LblShowInfo.get(i))
            l->Caption.clear();
    f.LblPrizeInfo.forEach([](int, ui::Label& l) { l.Caption.clear(); });
    f.LblNote.Caption.clear();
    f.LblShowName.Tag.clear();
    f.LblShowLeftTime.Caption.clear();
    f.LblShowLeftTime.Visible = false;
}

// Line i of a prize table into prize label i, made below label i - 1 when it does not exist.
void putPrizeLine(app::Client& c, std::size_t i, const PrizeTable& lines) {
    auto& labels = c.MainForm().LblPrizeInfo;
    const int index = static_cast<int>(i);
    if (!labels.exists(index)) {
        ui::Label& above = labels[index - 1];
        ui::Label& l = labels.load(index);
        l.Move(labels[0].Left, above.Top + above.Height + 2);
    }
    ui::Label& l = labels[index];
    l.Caption = lines[0][i] + ": " + lines[1][i];
    l.Visible = true;
}

void putPrizeLines(app::Client& c, const PrizeTable& lines) {
    // Prize labels are made as needed up to a bound, so a huge table cannot flood the panel.
    constexpr std::size_t kMaxLines = 64;
    for (std::size_t i = 0; i < PrizeColumns(lines) && i < kMaxLines; ++i) {
        // The first empty heading ends the table, so the lines after a gap are not shown.
        if (lines[0][i].empty())
            break;
        putPrizeLine(c, i, lines);
    }
}

}  // namespace

// `index` is a 1-based position in CurMatchShow. On any out-of-range index or config index, or a
// finished round, the panel stays cleared and the result is false.
bool ShowMatchDetail(app::Client& c, std::int16_t index) {
    State& m = c.matches;
    auto& f = c.MainForm();
    clearDetail(c);
    if (index < 1 || index > m.CurMatchShowNum ||
        static_cast<std::size_t>(index) >= m.CurMatchShow.size())
        return false;
    const CurMatchRec& e = m.CurMatchShow[static_cast<std::size_t>(index)];
    const std::int16_t ci = e.ConfigIndex;
    if (ci < 1 || ci > m.AllMatchNum || static_cast<std::size_t>(ci) >= m.AllMatch.size() ||
        e.RoundDone != 0)
        return false;
    const AllMatchRec& cfg = m.AllMatch[static_cast<std::size_t>(ci)];
    // The shown position is kept in the name label's tag for the handlers that act on this panel.
    f.LblShowName.Tag = std::to_string(index);
    f.LblShowName.Caption = "Ravolt" + cfg.na;
    f.LblShowInfo[0].Caption = e.StartText;
    f.LblShowInfo[3].Caption = cfg.FeeText;
    // The limit reads low-high, e.g. utl 4 and ut 32 give "4-32".
    f.LblShowInfo[1].Caption = std::to_string(cfg.utl) + "-" + std::to_string(cfg.ut);
    f.LblShowInfo[2].Caption = e.DurationText;
    f.LblNote.Caption = cfg.des;
    f.LblNote.Visible = true;
    f.LblNote.ZOrder(0);
    for (int i = 0; i <= 3; ++i) {
        f.LblShowTip[i].ZOrder(0);
        f.LblShowTip[i].Visible = true;
        f.LblShowInfo[i].ZOrder(0);
        f.LblShowInfo[i].Visible = true;
    }
    // Each case picks a picture by its number: signed up; not signed up with round state 0, which
    // gets the usable sign button with tag "0"; not signed up with state 1 or 2. Any other
    // combination shows no picture.
    if (e.SignedUp == 1) {
        gif(c, 715, f.ImgShowSign);
        f.ImgShowSign.Visible = true;
    } else if (e.SignedUp == 0 && e.RoundState == 0) {
        gif(c, 716, f.ImgSign);
        f.ImgSign.Tag = "0";
        f.ImgSign.Visible = true;
    } else if (e.SignedUp == 0 && (e.RoundState == 1 || e.RoundState == 2)) {
        gif(c, e.RoundState == 1 ? 730 : 731, f.ImgShowSign);
        f.ImgShowSign.Visible = true;
    }
    // The current match's own prize lines come first. The configured ones are used only when they
    // left label 0 empty, which clearDetail made sure of beforehand.
    putPrizeLines(c, e.PrizeLines);
    if (f.LblPrizeInfo[0].Caption.empty())
        putPrizeLines(c, cfg.PrizeLines);
    return true;
}

// The panel grows in ten 20 ms steps from a tenth of its size, moving a tenth of the way each
// time. For example, from left 0 to 100 with width 600, the first step is at 10 with width 60. The
// last step lands exactly on the target, and the caller is blocked for about 200 ms.
void ZoomShowPic(app::Client& c, ui::PictureBox& panel, float width, float height, float targetLeft,
                 float targetTop, float startLeft, float startTop) {
    panel.Visible = false;
    panel.ZOrder(0);
    panel.Move(startLeft, startTop, 0.1 * width, 0.1 * height);
    const double dx = (targetLeft - startLeft) / 10.0;
    const double dy = (targetTop - startTop) / 10.0;
    for (int i = 0; i < 10; ++i) {
        const double s = (i + 1) / 10.0;
        foundations::WaitMs(c, 20);
        panel.Cls();
        panel.Width = s * width;
        panel.Height = s * height;
        if (i == 9)
            panel.Move(targetLeft, targetTop);
        else
            panel.Move(startLeft + (i + 1) * dx, startTop + (i + 1) * dy);
        // Messages are pumped on each step so that the partly grown panel is painted before the
        // next wait.
        c.runtime().pump();
        panel.Visible = true;
    }
}

}  // namespace matches
