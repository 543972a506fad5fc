// The match panels: the layout, the list page, the detail of one match, the ranking page and
// the handlers of their buttons.
#include "matches/panels.h"

#include "match_fixture.h"

namespace {

using matchtest::configText;
using matchtest::Match;
using matchtest::MatchTest;

// Fixture that loads two configured matches: a default one and one with id "202", its own name and
// a two-place prize table. The load is checked in the constructor, so a bad configuration is
// reported as a failure of every test.
class Panels : public MatchTest {
  protected:
    Panels() {
        Match a;
        Match b;
        b.id = "202";
        b.na = "夜间赛";
        // Places are split by "|" and each place's fees by ";". The prizes test shows "g:" means
        // coins, so place 1 wins 50 coins and place 2 wins 20, as the fallback test expects.
        b.pz = "1;g:50|2;g:20";
        EXPECT_TRUE(load(configText({a, b})));
    }
    // Resolves the current matches and shows the list's page as the commands do.
    void show(std::int16_t page = 1) { matches::InitCurMatchShow(c, page); }
    // The main form of the fixture's client, which every panel under test lives on.
    table::MainForm& f() { return c.MainForm(); }
};

TEST_F(Panels, TheLayoutIsMadeOnceAndResetEveryTime) {
    auto& form = f();
    EXPECT_EQ(form.ImgMatch.count(), 5);
    EXPECT_EQ(form.LblShowTip.count(), 4);
    EXPECT_EQ(form.LblInfoLMatch.count(), 7);
    // Match rows are laid out 65 pixels apart from 55, so row 2 sits at 55 + 130 = 185.
    EXPECT_EQ(form.ImgMatch[2].Top, 55 + 2 * 65);
    EXPECT_EQ(form.LblMathLeft[0].Top, 85);
    // Gives prize label 3 a visible, captioned state so the two calls below can be seen to clear
    // it.
    form.LblPrizeInfo.load(3).Visible = true;
    form.LblPrizeInfo[3].Caption = "x";
    form.ImgRefresh.Visible = true;
    // The second call checks that a repeated init neither adds rows (still 5) nor keeps what the
    // first reset.
    matches::initMatchUI(c);
    matches::initMatchUI(c);
    EXPECT_EQ(form.ImgMatch.count(), 5);
    EXPECT_FALSE(form.LblPrizeInfo[3].Visible);
    EXPECT_TRUE(form.LblPrizeInfo[3].Caption.empty());
    EXPECT_FALSE(form.ImgRefresh.Visible);
    EXPECT_FALSE(form.ImgRefresh.Enabled);
    EXPECT_EQ(form.ImgRefresh.pictureNumber(), 737);
    // Index 0 holds the list's arrows and index 1 the ranking's. After the reset both list arrows
    // start disabled.
    EXPECT_FALSE(form.ImgUppage[0].Enabled);
    EXPECT_FALSE(form.ImgDownpage[0].Enabled);
    EXPECT_EQ(form.ImgMatch[4].pictureNumber(), 711);
}

// The table gives, for each pair of sign-up flag and round state, the stamp picture (or hidden)
// and whether the sign-up button shows. Flag 1 gives picture 715 in every state. Flag 0 gives the
// button in state 0, pictures 730 or 731 in states 1 or 2, and nothing in state 3. Flag 2 shows
// nothing.
TEST_F(Panels, TheDetailShowsTheStampOrTheSignUpButtonByFlagAndState) {
    auto& form = f();
    struct Row {
        std::uint8_t signedUp, state;
        int stamp;  // picture of ImgShowSign, 0 hidden
        bool button;
    } rows[] = {
        {1, 0, 715, false}, {1, 1, 715, false}, {1, 2, 715, false}, {0, 0, 0, true},
        {0, 1, 730, false}, {0, 2, 731, false}, {0, 3, 0, false},   {2, 0, 0, false},
    };
    // One announced match becomes entry 1 of the shown list once `show()` has run.
    announce(101, "20:00:00");
    show();
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << int(r.signedUp) << " " << int(r.state));
        // The shown entry is edited, not `CurMatch`, because the shown list holds separate copies,
        // as the prizes test checks.
        c.matches.CurMatchShow[1].SignedUp = r.signedUp;
        c.matches.CurMatchShow[1].RoundState = r.state;
        EXPECT_TRUE(matches::ShowMatchDetail(c, 1));
        EXPECT_EQ(form.ImgShowSign.Visible, r.stamp != 0);
        if (r.stamp) {
            EXPECT_EQ(form.ImgShowSign.pictureNumber(), r.stamp);
        }
        EXPECT_EQ(form.ImgSign.Visible, r.button);
        if (r.button) {
            EXPECT_EQ(form.ImgSign.pictureNumber(), 716);
            EXPECT_EQ(form.ImgSign.Tag.get(), "0");
        }
    }
    // After the loop, the detail carries the default match's texts. The name tag holds the list
    // index "1", and place 3 has no jade part.
    EXPECT_EQ(form.LblShowName.Caption.get(), "Ravolt周末赛");
    EXPECT_EQ(form.LblShowName.Tag.get(), "1");
    EXPECT_EQ(form.LblShowInfo[0].Caption.get(), "20:00:00");
    EXPECT_EQ(form.LblShowInfo[1].Caption.get(), "4-100");
    EXPECT_EQ(form.LblShowInfo[2].Caption.get(), "1小时");
    EXPECT_EQ(form.LblShowInfo[3].Caption.get(), "100金币");
    EXPECT_EQ(form.LblNote.Caption.get(), "四人一桌，积分高者胜");
    EXPECT_EQ(form.LblPrizeInfo[0].Caption.get(), "第1名: 1000金币+60个翡翠");
    EXPECT_EQ(form.LblPrizeInfo[2].Caption.get(), "第3名: 200金币");
}

// Indexes 0, 2 (past the single entry) and -1 all return false and blank the detail.
TEST_F(Panels, AnIndexOutsideTheListOrAFinishedEntryClearsTheDetail) {
    auto& form = f();
    announce(101, "20:00:00");
    show();
    for (std::int16_t index : {0, 2, -1}) {
        // The detail is filled again before each case so that the clearing can be observed.
        ASSERT_TRUE(matches::ShowMatchDetail(c, 1));
        // The left-time label is set visible by hand; only the clear can hide it again.
        form.LblShowLeftTime.Visible = true;
        EXPECT_FALSE(matches::ShowMatchDetail(c, index));
        EXPECT_TRUE(form.LblShowName.Caption.empty());
        EXPECT_TRUE(form.LblShowName.Tag.empty());
        EXPECT_FALSE(form.ImgSign.Visible);
        EXPECT_FALSE(form.ImgShowSign.Visible);
        EXPECT_FALSE(form.LblShowLeftTime.Visible);
        EXPECT_TRUE(form.LblPrizeInfo[0].Caption.empty());
    }
    // An entry marked finished (RoundDone -1) is also refused.
    c.matches.CurMatchShow[1].RoundDone = -1;
    EXPECT_FALSE(matches::ShowMatchDetail(c, 1));
}

TEST_F(Panels, WithoutOwnLinesTheConfiguredOnesShowAndExtraLabelsStayEmpty) {
    auto& form = f();
    announce(202, "21:00:00");
    show();
    auto& e = c.matches.CurMatchShow[1];
    // With its own lines emptied, the detail falls back on the configured table "1;g:50|2;g:20".
    e.PrizeLines = {};
    ASSERT_TRUE(matches::ShowMatchDetail(c, 1));
    EXPECT_EQ(form.LblPrizeInfo[0].Caption.get(), "第1名: 50金币");
    EXPECT_EQ(form.LblPrizeInfo[1].Caption.get(), "第2名: 20金币");
    // Twelve lines make labels below each other; two again leave the rest empty.
    for (int i = 0; i < 12; ++i) {
        // Both rows are widened to 12 on every pass, so index i is always in range.
        for (auto& row : e.PrizeLines) row.resize(12);
        e.PrizeLines[0][static_cast<std::size_t>(i)] = "第" + std::to_string(i + 1) + "名";
        e.PrizeLines[1][static_cast<std::size_t>(i)] = "1金币";
    }
    ASSERT_TRUE(matches::ShowMatchDetail(c, 1));
    // Twelve lines need twelve labels, so labels past the layout's own are created as needed.
    ASSERT_EQ(form.LblPrizeInfo.count(), 12);
    // Each added label sits 2 pixels below the one above it.
    EXPECT_EQ(form.LblPrizeInfo[5].Top, form.LblPrizeInfo[4].Top + form.LblPrizeInfo[4].Height + 2);
    // An empty place text ends the shown lines. Only places 1 and 2 remain, and the later labels
    // keep empty captions.
    e.PrizeLines[0][2] = "";
    ASSERT_TRUE(matches::ShowMatchDetail(c, 1));
    EXPECT_EQ(form.LblPrizeInfo[1].Caption.get(), "第2名: 1金币");
    for (int i = 2; i < 12; ++i) EXPECT_TRUE(form.LblPrizeInfo[i].Caption.empty()) << i;
}

// Six entries at five per page give two pages.
TEST_F(Panels, TheListPagesFiveEntries) {
    auto& form = f();
    // Even i announces 202 and odd i announces 101, starting at "20:00:00" for i = 0 up to
    // "25:00:00" for i = 5.
    for (int i = 0; i < 6; ++i) announce(i % 2 ? 101 : 202, "2" + std::to_string(i) + ":00:00");
    EXPECT_TRUE(matches::InitCurMatchShow(c, 1));
    // The list panel's tag holds the current page number.
    EXPECT_EQ(form.Pic_matchDetail.Tag.get(), "1");
    EXPECT_EQ(form.LblshowPage[0].Caption.get(), "1/2");
    EXPECT_TRUE(form.ImgUppage[0].Enabled);
    EXPECT_TRUE(form.ImgDownpage[0].Visible);
    EXPECT_EQ(form.ImgDownpage[0].pictureNumber(), 727);
    EXPECT_TRUE(form.ImgMatch[4].Visible);
    // A row's start label tag holds its index in the shown list, so row 4 of page 1 is entry 5.
    EXPECT_EQ(form.LblMathStart[4].Tag.get(), "5");
    EXPECT_EQ(form.LblMathName[0].Caption.get(), "Ravolt夜间赛");
    // The match button's caption follows the last announced match, 101 at i = 5.
    EXPECT_EQ(form.ImgShowMatch.iCaption(), "Ravolt周末赛") << "the last match's name";
    // Page 2 holds only entry 6. Row 0 shows, row 1 hides, and the detail moves to entry 6.
    matches::ImgDownpage_Click(c, 0);
    EXPECT_EQ(form.Pic_matchDetail.Tag.get(), "2");
    EXPECT_EQ(form.LblshowPage[0].Caption.get(), "2/2");
    EXPECT_TRUE(form.ImgMatch[0].Visible);
    EXPECT_FALSE(form.ImgMatch[1].Visible);
    EXPECT_EQ(form.LblShowName.Tag.get(), "6") << "the detail of the page's first row";
    // A further press on the last page stays on page 2.
    matches::ImgDownpage_Click(c, 0);
    EXPECT_EQ(form.Pic_matchDetail.Tag.get(), "2");
    // Pages out of range are clamped: 9 becomes 2 and -3 becomes 1.
    EXPECT_TRUE(matches::InitCurMatchShow(c, 9));
    EXPECT_EQ(form.Pic_matchDetail.Tag.get(), "2");
    EXPECT_TRUE(matches::InitCurMatchShow(c, -3));
    EXPECT_EQ(form.Pic_matchDetail.Tag.get(), "1");
}

// The round has ended (RoundDone -1), and its last and ended start texts are equal.
TEST_F(Panels, AFinishedRowShowsThePlayersPlaceAndPrize) {
    auto& form = f();
    auto& r = announce(101, "20:00:00");
    r.LastStartText = r.EndedStartText = "18:00:00";
    r.RoundDone = -1;
    r.MyPlace = 5;
    r.ChampionName = "老王";
    r.ChampionPrize = "1000金币";
    show();
    auto& shown = c.matches.CurMatchShow;
    // The finished round adds a second shown entry after the current one.
    ASSERT_EQ(c.matches.CurMatchShowNum, 2);
    // The player's place 5 falls in "2-10", so the finished row shows 10 coins.
    shown[2].EndedPrizeLines = matches::PrizeLinesOf("1;g:100|2-10;g:10", {});
    show();
    EXPECT_TRUE(form.LMatchShow.Visible);
    // The finished entry is row 1 of the page, and its overlay lines up with that row.
    EXPECT_EQ(form.LMatchShow.Top, form.ImgMatch[1].Top);
    EXPECT_EQ(form.LblInfoLMatch[1].Caption.get(), "今天18:00:00");
    EXPECT_EQ(form.LblInfoLMatch[3].Caption.get(), "第5名");
    EXPECT_EQ(form.LblInfoLMatch[4].Caption.get(), "10金币");
    EXPECT_EQ(form.LblInfoLMatch[5].Caption.get(), "老王");
    // Place 11 is covered by no place text, so the prize reads as none.
    shown[2].MyPlace = 11;
    show();
    EXPECT_EQ(form.LblInfoLMatch[4].Caption.get(), "无");
    // When the ended start differs from the last start, the row shows the last start without the
    // prefix, and both place and prize read as not taking part.
    shown[2].EndedStartText = "17:00:00";
    show();
    EXPECT_EQ(form.LblInfoLMatch[1].Caption.get(), "18:00:00");
    EXPECT_EQ(form.LblInfoLMatch[3].Caption.get(), "未参赛");
    EXPECT_EQ(form.LblInfoLMatch[4].Caption.get(), "未参赛");
}

// Id 999 has no configuration. The call returns false and no page is set, while match 101 still
// resolves to configuration 1.
TEST_F(Panels, AMatchTheConfigurationLacksIsNotShown) {
    announce(101, "20:00:00");
    announce(999, "21:00:00");
    EXPECT_FALSE(matches::InitCurMatchShow(c, 1));
    EXPECT_EQ(c.matches.CurMatch[1].ConfigIndex, 1);
    EXPECT_TRUE(f().Pic_matchDetail.Tag.empty());
}

// Index 0 holds a blank row, so player i sits at index i with score 1000 - i.
std::vector<matches::RankRowRec> ranking(int n) {
    std::vector<matches::RankRowRec> rows(1);
    for (int i = 1; i <= n; ++i) rows.push_back({"玩家" + std::to_string(i), 1000 - i});
    return rows;
}

// Ten rows per page. Each case gives row count, requested start, expected result (more than one
// page), page text, start after the call, and the first and last place shown. A start past the end
// (30), or one inside page 1 that is not its first row (5), ends on page 3 at row 21.
TEST_F(Panels, TheRankingPagesTenRowsInThePlacesColours) {
    auto& form = f();
    struct Row {
        int rows;
        std::int16_t start;
        bool several;
        const char* text;
        std::int16_t startAfter;
        int first, last;
    } rows[] = {
        {1, 1, false, "1/1", 1, 1, 1},     {10, 1, false, "1/1", 1, 1, 10},
        {11, 11, true, "2/2", 11, 11, 11}, {25, 21, true, "3/3", 21, 21, 25},
        {25, 25, true, "3/3", 21, 21, 25}, {25, 30, true, "3/3", 21, 21, 25},
        {25, 5, true, "3/3", 21, 21, 25},  {25, 11, true, "2/3", 11, 11, 20},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.rows << " from " << r.start);
        std::string pageNo, pageCount, pageText;
        std::int16_t start = r.start;
        EXPECT_EQ(matches::DrawSortList(c, form.Pic_sortDetail, ranking(r.rows), pageNo, pageCount,
                                        pageText, start),
                  r.several);
        EXPECT_EQ(pageText, r.text);
        EXPECT_EQ(start, r.startAfter);
        // Heading, then place, name and score per row.
        std::vector<const ui::Label*> shown;
        form.SortText.forEach([&](int, ui::Label& l) {
            if (l.Visible)
                shown.push_back(&l);
        });
        // The three heading labels come first, then three labels per shown row.
        ASSERT_EQ(shown.size(), 3u + 3u * static_cast<std::size_t>(r.last - r.first + 1));
        EXPECT_EQ(shown[0]->Caption.get(), "名次");
        EXPECT_EQ(shown[0]->ForeColor.get(), ui::rgb(0, 254, 255));
        EXPECT_EQ(shown[3]->Caption.get(), std::to_string(r.first));
        // The place, name and score columns start at x 25, 80 and 240.
        EXPECT_EQ(shown[3]->Left, 25);
        EXPECT_EQ(shown[4]->Left, 80);
        EXPECT_EQ(shown[5]->Left, 240);
        EXPECT_EQ(shown[5]->Caption.get(), std::to_string(1000 - r.first));
        const ui::Color colours[] = {ui::rgb(255, 229, 0), ui::rgb(3, 255, 0),
                                     ui::rgb(0, 254, 255)};
        for (std::size_t k = 3; k < shown.size(); k += 3) {
            const int place = std::stoi(shown[k]->Caption.get());
            // Places 1 to 3 take their own colours and the rest white. Place and score share the
            // colour, while names are not checked.
            const ui::Color want = place <= 3 ? colours[place - 1] : ui::rgb(255, 255, 255);
            EXPECT_EQ(shown[k]->ForeColor.get(), want) << place;
            EXPECT_EQ(shown[k + 2]->ForeColor.get(), want) << place;
        }
    }
    // An empty ranking draws nothing and leaves the page texts.
    std::string pageNo = "7", pageCount = "8", pageText = "7/8";
    // A start of 3 must come back untouched when nothing is drawn.
    std::int16_t start = 3;
    EXPECT_FALSE(matches::DrawSortList(c, form.Pic_sortDetail, ranking(0), pageNo, pageCount,
                                       pageText, start));
    EXPECT_EQ(pageText, "7/8");
    EXPECT_EQ(start, 3);
    bool any = false;
    form.SortText.forEach([&](int, ui::Label& l) { any = any || l.Visible; });
    EXPECT_FALSE(any);
}

// A running match with 25 ranking rows opens on page 1 of 3.
TEST_F(Panels, TheRankingButtonAsksOnceForARunningMatch) {
    auto& form = f();
    auto& r = announce(101, "20:00:00", 1);
    r.RankRows = ranking(25);
    r.MyScore = 900;
    r.MyPlace = 4;
    show();
    form.ListSort.Tag = "101";
    // A 1024-wide form centres the 620-wide panel at (1024 - 620) / 2 = 202.
    form.Pic1.Move(0, 0, 1024, 768);
    matches::ImgShowSort_MouseDown(c);
    EXPECT_TRUE(form.Pic_sortDetail.Visible);
    EXPECT_EQ(form.Pic_sortDetail.Left, 202);
    EXPECT_EQ(form.Pic_sortDetail.Width, 620);
    // One 272-byte frame waits, which is the single ranking request.
    EXPECT_EQ(protocol::SendWaiting(c.protocol), 272);
    EXPECT_EQ(form.LblSortInfo[2].Caption.get(), "99");
    EXPECT_EQ(form.LblSortInfo[4].Caption.get(), "比赛规则：打满十局");
    EXPECT_TRUE(form.ImgRefresh.Visible);
    EXPECT_FALSE(form.ImgRefresh.Enabled);
    EXPECT_EQ(form.LblshowPage[1].Caption.get(), "1/3");
    EXPECT_EQ(form.LblSortInfo[0].Tag.get(), "1");
    EXPECT_TRUE(form.ImgDownpage[1].Visible);
    // Page 3 of 3 from the arrows.
    matches::ImgDownpage_Click(c, 1);
    matches::ImgDownpage_Click(c, 1);
    EXPECT_EQ(form.LblshowPage[1].Caption.get(), "3/3");
    matches::ImgUppage_Click(c, 1);
    EXPECT_EQ(form.LblshowPage[1].Caption.get(), "2/3");
    // A second press closes the panel and sends nothing; opening again within 15.5 s sends
    // nothing either.
    matches::ImgShowSort_MouseDown(c);
    EXPECT_FALSE(form.Pic_sortDetail.Visible);
    matches::ImgShowSort_MouseDown(c);
    // Still one frame, so reopening within the interval asks nothing.
    EXPECT_EQ(protocol::SendWaiting(c.protocol), 272);
    // Not running: nothing is sent and the refresh button hides.
    form.Pic_sortDetail.Visible = false;
    // State 2 is not running, so no ask tick is recorded and refresh hides.
    c.matches.CurMatch[1].RoundState = 2;
    matches::ImgShowSort_MouseDown(c);
    EXPECT_EQ(c.matches.g_SortAskTick, 0);
    EXPECT_FALSE(form.ImgRefresh.Visible);
    // Refresh sends nothing either, and the waiting count stays at one frame.
    matches::ImgRefresh_Click(c);
    EXPECT_EQ(protocol::SendWaiting(c.protocol), 272);
}

TEST_F(Panels, TheButtonsHoverPicturesAndClicks) {
    auto& form = f();
    // The list's down arrow hovers to picture 728 and the ranking's to 722.
    matches::ImgDownpage_MouseMove(c, 0);
    EXPECT_EQ(form.ImgDownpage[0].pictureNumber(), 728);
    matches::ImgDownpage_MouseMove(c, 1);
    EXPECT_EQ(form.ImgDownpage[1].pictureNumber(), 722);
    matches::ImgCloseList_MouseMove(c, 1);
    EXPECT_EQ(form.ImgCloseList[1].Tag.get(), "1");
    // Moving over the panel resets the close button's hover tag and picture, and the match row
    // returns to 711.
    matches::Pic_matchDetail_MouseMove(c, 0, 5, 5);
    EXPECT_EQ(form.ImgCloseList[1].Tag.get(), "0");
    EXPECT_EQ(form.ImgCloseList[1].pictureNumber(), 708);
    matches::ImgMatch_MouseMove(c, 2);
    EXPECT_EQ(form.ImgMatch[2].pictureNumber(), 712);
    matches::Pic_matchDetail_MouseMove(c, 0, 5, 5);
    EXPECT_EQ(form.ImgMatch[2].pictureNumber(), 711);

    form.Pic_sortDetail.Visible = form.Pic_matchDetail.Visible = true;
    // Close button 0 hides only the ranking panel. Escape (key 27) then hides the list.
    matches::ImgCloseList_Click(c, 0);
    EXPECT_FALSE(form.Pic_sortDetail.Visible);
    EXPECT_TRUE(form.Pic_matchDetail.Visible);
    int esc = 27;
    matches::Pic_matchDetail_KeyDown(c, esc);
    EXPECT_FALSE(form.Pic_matchDetail.Visible);

    // The slide button toggles the match button.
    form.ImgShowMatch.setVisible(true);
    // Each release toggles the match button. Hidden puts the slide button at left 3 with picture
    // 740; shown puts it at 97.
    matches::ImgOpenMatchBtn_MouseUp(c);
    EXPECT_FALSE(form.ImgShowMatch.Visible());
    EXPECT_EQ(form.ImgOpenMatchBtn.pictureNumber(), 740);
    EXPECT_EQ(form.ImgOpenMatchBtn.Left, 3);
    matches::ImgOpenMatchBtn_MouseUp(c);
    EXPECT_TRUE(form.ImgShowMatch.Visible());
    EXPECT_EQ(form.ImgOpenMatchBtn.Left, 97);

    // Sign-up without a shown match sends nothing; with one it sends and disables the button.
    matches::ImgSign_Click(c);
    EXPECT_EQ(protocol::SendWaiting(c.protocol), 0);
    announce(101, "20:00:00");
    show();
    matches::ShowMatchDetail(c, 1);
    // With a match in the detail, sign-up queues one frame, then disables its button with picture
    // 732.
    matches::ImgSign_Click(c);
    EXPECT_EQ(protocol::SendWaiting(c.protocol), 272);
    EXPECT_FALSE(form.ImgSign.Enabled);
    EXPECT_EQ(form.ImgSign.pictureNumber(), 732);
}

// A right-button drag never moves the panel. A left-button move of 4 and 3 pixels stays below the
// threshold while moving, yet the release applies it: 100 becomes 104 and 103.
TEST_F(Panels, APanelDragsOnlyPastFivePixelsWithTheLeftButton) {
    auto& form = f();
    form.Pic_matchDetail.Move(100, 100);
    matches::Pic_matchDetail_MouseDown(c, ui::kRightButton, 10, 10);
    matches::Pic_matchDetail_MouseMove(c, ui::kRightButton, 50, 50);
    EXPECT_EQ(form.Pic_matchDetail.Left, 100);
    matches::Pic_matchDetail_MouseDown(c, ui::kLeftButton, 10, 10);
    matches::Pic_matchDetail_MouseMove(c, ui::kLeftButton, 14, 13);
    EXPECT_EQ(form.Pic_matchDetail.Left, 100);
    matches::Pic_matchDetail_MouseUp(c, ui::kLeftButton, 14, 13);
    EXPECT_EQ(form.Pic_matchDetail.Left, 104);
    EXPECT_EQ(form.Pic_matchDetail.Top, 103);
    matches::Pic_sortDetail_MouseDown(c, ui::kLeftButton, 10, 10);
    // A 20-pixel move passes the threshold and moves the ranking panel at once.
    matches::Pic_sortDetail_MouseMove(c, ui::kLeftButton, 30, 10);
    EXPECT_EQ(form.Pic_sortDetail.Left, 20);
}

TEST_F(Panels, TheMatchButtonOpensTheListWithTheFirstRowsDetail) {
    auto& form = f();
    announce(101, "20:00:00");
    form.Pic1.Move(0, 0, 1024, 768);
    // The list opens at left 202 and top 184 and shows the first row's detail. A second press
    // hides it and clears the busy flag.
    matches::ImgShowMatch_MouseDown(c);
    EXPECT_TRUE(form.Pic_matchDetail.Visible);
    EXPECT_EQ(form.Pic_matchDetail.Left, 202);
    EXPECT_EQ(form.Pic_matchDetail.Top, 184);
    EXPECT_EQ(form.LblShowName.Caption.get(), "Ravolt周末赛");
    matches::ImgShowMatch_MouseDown(c);
    EXPECT_FALSE(form.Pic_matchDetail.Visible);
    EXPECT_FALSE(c.matches.g_MatchPanelBusy);
}

}  // namespace
