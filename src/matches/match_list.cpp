// The match panel's list: five shown matches a page, a finished round as a pop-up over its row,
// and the page counter. The first display of a new match list resolves every current match in
// the configuration and rebuilds the shown list.
#include "app/client.h"
#include "foundations/pictures.h"
#include "matches/matches.h"
#include "matches/prizes.h"

namespace matches {

namespace {

void gif(app::Client& c, int number, ui::Image& image) {
    foundations::LoadGifImage(c, number, image);
}

// Resolves every current match; false at the first one the configuration lacks.
bool resolve(app::Client& c) {
    // Records are updated in order, so those before a missing match keep their new index. Each
    // pass writes its name on the buttons, so the last resolved name stays there.
    State& m = c.matches;
    auto& f = c.MainForm();
    for (std::size_t i = 1; i <= static_cast<std::size_t>(m.CurMatchNum) && i < m.CurMatch.size();
         ++i) {
        CurMatchRec& r = m.CurMatch[i];
        r.ConfigIndex = FindMatchIndex(m, r.CId);
        if (r.ConfigIndex == 0)
            return false;
        const AllMatchRec& cfg = m.AllMatch[static_cast<std::size_t>(r.ConfigIndex)];
        m.g_ShownMatchName = cfg.na;
        f.ImgShowMatch.setICaption("Ravolt" + m.g_ShownMatchName);
        f.ImgMatchListName.setICaption(m.g_ShownMatchName);
        f.ImgShowMatch.Refresh();
        f.ImgMatchListName.Refresh();
        r.MatchType = cfg.mtype;
        // Each ended prize row gets one empty cell per prize column of the configuration.
        for (auto& row : r.EndedPrizeLines) row.assign(PrizeColumns(cfg.PrizeLines), std::string());
        InitMatchPrize(m, r.CId, 0, std::string());
    }
    // The shown list is split off only once every record has resolved.
    splitMatchInfo(m);
    return true;
}

// Hides and clears every list control, so a page with fewer than five entries keeps no stale rows;
// the pager falls back to "1/1" and disabled.
void resetList(app::Client& c) {
    auto& f = c.MainForm();
    for (auto* b : {&f.ImgUppage[0], &f.ImgDownpage[0]}) b->Visible = false;
    f.LblshowPage[0].Visible = false;
    f.LblshowPage[0].Caption = "1/1";
    for (auto* b : {&f.ImgUppage[0], &f.ImgDownpage[0]}) {
        b->Enabled = false;
        b->Tag = "0";
    }
    gif(c, 726, f.ImgUppage[0]);
    gif(c, 729, f.ImgDownpage[0]);
    f.LMatchShow.Visible = false;
    f.LblInfoLMatch.forEach([](int, ui::Label& l) {
        l.Caption.clear();
        l.Visible = false;
    });
    for (int r = 0; r <= 4; ++r) {
        if (!f.ImgMatch.exists(r))
            continue;
        f.LblMathName[r].Tag.clear();
        f.LblMathName[r].Caption.clear();
        f.LblMathStart[r].Caption.clear();
        f.LblMathLeft[r].Caption.clear();
        f.LblMathNum[r].Caption.clear();
        f.LblMathStart[r].Tag.clear();
        gif(c, 711, f.ImgMatch[r]);
        f.ImgMatch[r].Tag = "0";
        f.ImgMatch[r].Visible = false;
    }
    f.ImgShowSign.Visible = false;
    f.ImgSign.Visible = false;
    f.LblShowName.Caption.clear();
    // Only the detail's first four info lines are cleared.
    f.LblShowInfo.forEach([](int i, ui::Label& l) {
        if (i <= 3)
            l.Caption.clear();
    });
    f.LblPrizeInfo.forEach([](int, ui::Label& l) { l.Caption.clear(); });
    f.LblNote.Caption.clear();
    f.LblShowLeftTime.Caption.clear();
    f.LblShowLeftTime.Visible = false;
}

void finishedRow(app::Client& c, int r, int k, const CurMatchRec& e, const AllMatchRec& cfg) {
    auto& f = c.MainForm();
    auto& info = f.LblInfoLMatch;
    f.LMatchShow.Move(f.ImgMatch[r].Left, f.ImgMatch[r].Top);
    info[0].Tag = std::to_string(cfg.id);
    info[0].Caption = "Ravolt" + cfg.na;
    info[1].Caption = "今天" + e.EndedStartText;
    info[1].Tag = std::to_string(k);
    info[2].Caption = "已结束";
    // The player took part when their last played start equals the ended round's start. The place
    // and the prize of the first column whose place text covers it are shown, with a fallback text
    // when no column does.
    if (e.LastStartText == e.EndedStartText) {
        info[3].Caption = "第" + std::to_string(e.MyPlace) + "名";
        info[4].Caption.clear();
        const auto& lines = e.EndedPrizeLines;
        for (std::size_t j = 0; j < PrizeColumns(lines); ++j) {
            if (PlaceTextCovers(lines[0][j], e.MyPlace)) {
                info[4].Caption = lines[1][j];
                break;
            }
        }
        if (info[4].Caption.get().empty())
            info[4].Caption = "无";
    } else {
        // Otherwise the last played start is shown with not-joined marks in the place and prize
        // lines.
        info[1].Caption = e.LastStartText;
        info[3].Caption = "未参赛";
        info[4].Caption = "未参赛";
    }
    info[5].Caption = e.ChampionName;
    info[6].Caption = e.ChampionPrize;
    for (int i = 0; i <= 6; ++i) {
        info[i].Visible = true;
        info[i].ZOrder(0);
    }
    f.LMatchShow.Visible = true;
}

void normalRow(app::Client& c, int r, int k, const CurMatchRec& e, const AllMatchRec& cfg) {
    auto& f = c.MainForm();
    f.LblMathName[r].Tag = std::to_string(cfg.id);
    f.LblMathName[r].Caption = "Ravolt" + cfg.na;
    f.LblMathStart[r].Tag = std::to_string(k);
    // Time captions appear only with time left and a waiting or running round; any other case
    // leaves both lines empty.
    if (e.LeftSeconds > 0 && e.RoundState == 0) {
        f.LblMathLeft[r].Caption = "距离开赛时间：" + TimeNumToStr(c, e.LeftSeconds, false);
        f.LblMathNum[r].Caption = std::to_string(e.SignedCount) + "人已报名";
    } else if (e.LeftSeconds > 0 && e.RoundState == 1) {
        f.LblMathLeft[r].Caption = "距离结束时间：" + TimeNumToStr(c, e.LeftSeconds, false);
        f.LblMathNum[r].Caption = std::to_string(e.SignedCount) + "人已报名";
    } else {
        f.LblMathLeft[r].Caption.clear();
        f.LblMathNum[r].Caption.clear();
    }
    for (ui::Label* l :
         {&f.LblMathName[r], &f.LblMathStart[r], &f.LblMathLeft[r], &f.LblMathNum[r]}) {
        l->Visible = true;
        l->ZOrder(0);
    }
}

}  // namespace

// Draws page `page` of the shown list and returns whether a page was drawn. The panel's tag keeps
// the page number, which the clock's panel refresh reads.
bool InitCurMatchShow(app::Client& c, std::int16_t page) {
    State& m = c.matches;
    if (m.CurMatchNum <= 0 || m.CurMatch.size() < 2)
        return false;
    auto& f = c.MainForm();
    // The rows exist once the panels are laid out.
    if (f.ImgMatch.count() < 5)
        initMatchUI(c);
    // Resolution runs only while the first record has no configuration index; a failure leaves the
    // list undrawn.
    if (m.CurMatch[1].ConfigIndex == 0 && !resolve(c))
        return false;
    resetList(c);
    const int shown = m.CurMatchShowNum;
    // An empty shown list clears the page tag and draws nothing.
    if (shown <= 0) {
        f.Pic_matchDetail.Tag.clear();
        return false;
    }
    int p = page < 1 ? 1 : page;
    // The last page that has a row.
    const int pages = shown / 5 + (shown % 5 != 0 ? 1 : 0);
    if (p > pages)
        p = pages;
    const int first = (p - 1) * 5 + 1;
    f.Pic_matchDetail.Tag = std::to_string(p);
    for (int r = 0; r <= 4; ++r) {
        const int k = first + r;
        if (k > shown)
            break;
        const CurMatchRec& e = m.CurMatchShow[static_cast<std::size_t>(k)];
        f.ImgMatch[r].Visible = true;
        // A record whose configuration index no longer fits shows only its row image.
        if (e.ConfigIndex >= 1 && e.ConfigIndex <= m.AllMatchNum &&
            static_cast<std::size_t>(e.ConfigIndex) < m.AllMatch.size()) {
            const AllMatchRec& cfg = m.AllMatch[static_cast<std::size_t>(e.ConfigIndex)];
            if (e.RoundDone != 0)
                finishedRow(c, r, k, e, cfg);
            else
                normalRow(c, r, k, e, cfg);
        }
    }
    f.LblshowPage[0].Tag = std::to_string(pages);
    // The pager buttons and counter appear only with more than one page.
    const bool several = pages > 1;
    for (auto* b : {&f.ImgUppage[0], &f.ImgDownpage[0]}) {
        b->Visible = several;
        b->Enabled = several;
    }
    if (several) {
        f.ImgUppage[0].Tag = "0";
        f.ImgDownpage[0].Tag = "0";
        gif(c, 724, f.ImgUppage[0]);
        gif(c, 727, f.ImgDownpage[0]);
    }
    f.LblshowPage[0].Visible = several;
    f.LblshowPage[0].Caption = std::to_string(p) + "/" + std::to_string(pages);
    return true;
}

}  // namespace matches
