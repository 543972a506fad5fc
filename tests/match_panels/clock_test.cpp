// The match clock on the virtual clock: the one-second gate, the remainder kept, automatic
// sign-up, the time-left texts, the match button's captions and the re-synchronisation.
#include "match_fixture.h"
#include "protocol/leave.h"
#include "protocol/rings.h"

namespace {

using matchtest::configText;
using matchtest::Match;
using matchtest::MatchTest;

// 2025-12-14 12:00:00.
constexpr std::int64_t kNoon = 1765713600;

// Every test starts with one configured match, the configuration marked OK, the client in a room,
// a shown match name, and the clock synchronised to noon.
class Clock : public MatchTest {
  protected:
    Clock() {
        EXPECT_TRUE(load(configText({Match{}})));
        c.matches.g_bMatchConfigOK = true;
        c.protocol.link.g_bInRoom = true;
        c.matches.g_ShownMatchName = "周末赛";
        sync(kNoon);
    }
    // A server-time reply, as the match decoder stores it.
    void sync(std::int64_t serverTime) {
        auto& m = c.matches;
        m.ServerTime = serverTime;
        // Both clock marks are set to now, but never below 1. g_TimeAskTick is cleared; the 180 s
        // test shows it is non-zero while a time request is outstanding.
        m.g_TimeSyncTick = std::max<std::int64_t>(tc.rt.nowMs(), 1);
        m.g_ClockStepTick = m.g_TimeSyncTick;
        m.g_TimeAskTick = 0;
    }
    // Moves the virtual clock forward, then runs one clock pass.
    void tick(std::int64_t ms) {
        tc.rt.advance(ms);
        matches::refreshLeftTime(c);
    }
    // Walks the send ring from its read index to its write index in 272-byte frames, wrapping at
    // the ring's size, and counts the frames whose byte 3 (the command byte) matches.
    int framesSent(std::uint8_t command) {
        int n = 0;
        const auto& p = c.protocol;
        for (std::int32_t at = p.ring.g_SendRead; at != p.ring.g_SendWrite;
             at = (at + 272) % static_cast<std::int32_t>(p.SendRing.size()))
            n += p.SendRing[static_cast<std::size_t>(at) + 3] == command;
        return n;
    }
    table::MainForm& f() { return c.MainForm(); }
};

TEST_F(Clock, TheFirstPassRunsAtOnceThenOncePerSecondKeepingTheRemainder) {
    auto& m = c.matches;
    matches::refreshLeftTime(c);
    EXPECT_EQ(m.ServerTime, kNoon);
    EXPECT_EQ(f().LblServerTime.Caption.get(), "2025-12-14 12:00:00");
    // At 999 ms no whole second has passed. At 1049 ms one second is added and 49 ms is kept, so
    // 1999 ms adds nothing and 2000 ms adds the second one.
    tick(999);
    EXPECT_EQ(m.ServerTime, kNoon);
    tick(50);  // 1049 ms
    EXPECT_EQ(m.ServerTime, kNoon + 1);
    tick(950);  // 1999 ms since the reply: the 49 ms kept make the second whole
    EXPECT_EQ(m.ServerTime, kNoon + 1);
    tick(1);
    EXPECT_EQ(m.ServerTime, kNoon + 2);
    // A long pause adds its whole seconds at once.
    tick(10500);
    EXPECT_EQ(m.ServerTime, kNoon + 12);
    EXPECT_EQ(f().LblServerTime.Caption.get(), "2025-12-14 12:00:12");
    // A new reply starts again at once.
    sync(kNoon + 100);
    tick(10);
    EXPECT_EQ(m.ServerTime, kNoon + 100);
}

TEST_F(Clock, NothingRunsOutsideTheRoomOrBeforeTheConfiguration) {
    auto& m = c.matches;
    // Three cases each block the clock on their own: k 0 is outside the room, k 1 is before the
    // configuration, and k 2 has a server time of 0.
    for (int k = 0; k < 3; ++k) {
        c.protocol.link.g_bInRoom = k != 0;
        m.g_bMatchConfigOK = k != 1;
        m.ServerTime = k == 2 ? 0 : kNoon;
        tick(5000);
        EXPECT_EQ(m.ServerTime, k == 2 ? 0 : kNoon) << k;
    }
}

TEST_F(Clock, AutomaticSignUpOnceWithinItsWindow) {
    auto& m = c.matches;
    // With a 60 s window, only the match exactly 60 s ahead is signed up on the first pass, and
    // its LastUpdate marks it as asked. The 61 s match follows one second later. The match
    // starting now and the one already signed up add no frame in these passes.
    m.g_AutoSignSeconds = 60;
    announce(101, "12:01:00");  // 60 s ahead
    announce(101, "12:01:01");  // 61 s ahead
    announce(101, "12:00:00");  // now
    auto& mine = announce(101, "12:00:30");
    mine.SignedUp = 1;
    matches::refreshLeftTime(c);
    EXPECT_EQ(framesSent(72), 1);
    EXPECT_NE(m.CurMatch[1].LastUpdate, 0);
    EXPECT_EQ(m.CurMatch[2].LastUpdate, 0);
    tick(1000);
    EXPECT_EQ(framesSent(72), 2) << "the second match is now 60 s ahead";
    tick(1000);
    EXPECT_EQ(framesSent(72), 2) << "each match is asked for once";
    // A window of 0 sends nothing, even after LastUpdate is cleared.
    m.g_AutoSignSeconds = 0;
    m.CurMatch[1].LastUpdate = 0;
    tick(1000);
    EXPECT_EQ(framesSent(72), 2);
}

TEST_F(Clock, TheListRowsShowTheTimeLeft) {
    auto& m = c.matches;
    // The third argument sets the row's state, as the comments on each row give it.
    announce(101, "11:50:00", 1);  // running 600 s of 3600
    announce(101, "10:53:20", 1);  // running 4000 s: past its end
    announce(101, "12:01:30", 0);  // 90 s ahead
    announce(101, "11:59:50", 0);  // 10 s past, not started
    announce(101, "13:00:00", 3);  // reset
    m.CurMatch[1].SignedCount = 12;
    matches::InitCurMatchShow(c, 1);
    f().Pic_matchDetail.Visible = true;
    matches::ShowMatchDetail(c, 1);
    matches::refreshLeftTime(c);
    // The running row has 600 of 3600 s gone, so 3000 s (50 minutes) are left.
    EXPECT_EQ(f().LblMathLeft[0].Caption.get(), "距离结束时间：50分");
    EXPECT_EQ(f().LblMathNum[0].Caption.get(), "12人已报名");
    EXPECT_EQ(f().LblMathLeft[1].Caption.get(), "距离结束时间：3秒");
    EXPECT_EQ(f().LblMathLeft[2].Caption.get(), "距离开赛时间：1分30秒");
    EXPECT_EQ(f().LblMathLeft[3].Caption.get(), "距离开赛时间：3秒");
    // The row in state 3 shows no time at all.
    EXPECT_TRUE(f().LblMathLeft[4].Caption.empty());
    EXPECT_EQ(m.CurMatchShow[1].LeftSeconds, 3000);
    EXPECT_EQ(m.CurMatchShow[3].LeftSeconds, 90);
    // The detail shows the first match, which is running.
    EXPECT_TRUE(f().LblShowLeftTime.Visible);
    EXPECT_EQ(f().LblShowLeftTime.Caption.get(), "剩余时间：50分");
    tick(1000);
    EXPECT_EQ(f().LblMathLeft[2].Caption.get(), "距离开赛时间：1分29秒");
}

TEST_F(Clock, AnAbsoluteStartCountsAcrossMidnight) {
    auto& m = c.matches;
    // Tomorrow at 11:00, earlier in the day than now: not started for all that.
    auto& r = announce(101, "11:00:00", 0);
    // The absolute start overrides the clock text: it is 23 h ahead, not a time earlier today.
    r.StartSeconds = kNoon + 23 * 3600;
    matches::InitCurMatchShow(c, 1);
    matches::refreshLeftTime(c);
    EXPECT_EQ(m.CurMatchShow[1].LeftSeconds, 23 * 3600);
}

TEST_F(Clock, TheTickerTurnsEvery14500Ms) {
    auto& m = c.matches;
    f().ImgShowMatch.setVisible(true);
    matches::refreshLeftTime(c);
    ASSERT_EQ(m.MatchTipLines.size(), 3u);
    EXPECT_EQ(m.MatchTipLines[1], "1000金币+...");
    EXPECT_EQ(f().ImgShowMatch.iCaption(), "Ravolt周末赛");
    tick(14000);
    EXPECT_EQ(f().ImgShowMatch.iCaption(), "Ravolt周末赛");
    tick(1000);
    EXPECT_EQ(f().ImgShowMatch.iCaption(), "1000金币+...");
    tick(15000);
    EXPECT_EQ(f().ImgShowMatch.iCaption(), "点击报名");
    tick(15000);
    EXPECT_EQ(f().ImgShowMatch.iCaption(), "Ravolt周末赛");
    // Signed up for a match 90 s ahead: four texts, shown from the first at once.
    auto& r = announce(101, "12:02:30");
    r.SignedUp = 1;
    r.SignedCount = 8;
    tick(1000);
    ASSERT_EQ(m.MatchTipLines.size(), 4u);
    EXPECT_EQ(f().ImgShowMatch.iCaption(), "Ravolt周末赛");
    EXPECT_EQ(m.MatchTipLines[1], "8人已报名");
    EXPECT_EQ(m.MatchTipLines[2], "剩2分开始");
    // Running: five texts.
    r.RoundState = 1;
    r.StartText = "11:58:00";
    r.MyScore = 120;
    // A place of 0 is shown as "no ranking".
    r.MyPlace = 0;
    tick(1000);
    ASSERT_EQ(m.MatchTipLines.size(), 5u);
    EXPECT_EQ(m.MatchTipLines[1], "120积分");
    EXPECT_EQ(m.MatchTipLines[2], "无排名");
    // With 47 s gone, a round started at 11:58:00 has 3433 s left, which shows as 58 minutes.
    EXPECT_EQ(m.MatchTipLines[3], "剩58分结束");
}

TEST_F(Clock, LeavingTheTableStopsTheTickerOfTheHiddenMatchButton) {
    auto& m = c.matches;
    // The match list has shown the buttons at this table.
    f().ImgShowMatch.setVisible(true);
    f().ImgShowMatch.setEnabled(true);
    f().ImgShowSort.setVisible(true);
    f().ImgShowSort.setEnabled(true);
    f().ImgOpenMatchBtn.Visible = true;
    f().ImgOpenMatchBtn.Enabled = true;
    matches::refreshLeftTime(c);
    ASSERT_EQ(f().ImgShowMatch.iCaption(), "Ravolt周末赛");
    // Leaving the table hides and disables all three match buttons.
    protocol::ResetOnLeave(c);
    EXPECT_FALSE(f().ImgShowMatch.Visible());
    EXPECT_FALSE(f().ImgShowMatch.Enabled());
    EXPECT_FALSE(f().ImgShowSort.Visible());
    EXPECT_FALSE(f().ImgShowSort.Enabled());
    EXPECT_FALSE(f().ImgOpenMatchBtn.Visible);
    EXPECT_FALSE(f().ImgOpenMatchBtn.Enabled);
    // At the next table, before its match list: the clock runs, the hidden button keeps its
    // caption.
    c.protocol.link.g_bInRoom = true;
    sync(kNoon + 60);
    // While the button is hidden, the clock keeps stepping (60 s moves noon + 60 to noon + 120),
    // but the ticker neither turns nor moves its mark.
    const std::int64_t turned = m.g_MatchTipTick;
    for (int i = 0; i < 4; ++i) tick(15000);
    EXPECT_EQ(m.ServerTime, kNoon + 120);
    EXPECT_EQ(f().ImgShowMatch.iCaption(), "Ravolt周末赛");
    EXPECT_EQ(m.g_MatchTipTick, turned);
}

TEST_F(Clock, TheRefreshButtonComesBackAfter15500Ms) {
    auto& m = c.matches;
    f().Pic_sortDetail.Visible = true;
    f().ImgRefresh.Visible = true;
    f().ImgRefresh.Enabled = false;
    // The ask mark is 1 ms ahead, so 15000 ms later only 14999 ms have passed since it and the
    // button stays disabled. At 15999 ms it returns with picture 735, and the mark is cleared.
    m.g_SortAskTick = tc.rt.nowMs() + 1;
    tick(15000);
    EXPECT_FALSE(f().ImgRefresh.Enabled);
    tick(1000);
    EXPECT_TRUE(f().ImgRefresh.Enabled);
    EXPECT_EQ(f().ImgRefresh.pictureNumber(), 735);
    EXPECT_EQ(m.g_SortAskTick, 0);
}

TEST_F(Clock, TheServerTimeIsAskedForEvery180SWhateverPanelIsOpen) {
    auto& m = c.matches;
    f().Pic_sortDetail.Visible = true;
    // 180 one-second passes send no request; the 181st sends one.
    for (int i = 0; i < 180; ++i) tick(1000);
    EXPECT_EQ(framesSent(81), 0);
    tick(1000);
    EXPECT_EQ(framesSent(81), 1);
    EXPECT_NE(m.g_TimeAskTick, 0);
    tick(1000);
    EXPECT_EQ(framesSent(81), 1) << "one request while one is outstanding";
    // A reply clears the outstanding request, and the next one goes out 181 s later.
    sync(kNoon + 500);
    for (int i = 0; i < 182; ++i) tick(1000);
    EXPECT_EQ(framesSent(81), 2);
}

TEST_F(Clock, TheRankingPanelShowsTheTimeToTheEnd) {
    announce(101, "11:50:00", 1);
    f().Pic_sortDetail.Visible = true;
    // ListSort's Tag picks match 101 as the match whose ranking is shown.
    f().ListSort.Tag = "101";
    matches::refreshLeftTime(c);
    // A round started at 11:50 has 50 minutes left.
    EXPECT_EQ(f().LblSortInfo[3].Caption.get(), "还有50分");
    EXPECT_TRUE(f().LblSortInfo[3].Visible);
    // A start two hours back puts the round past its end, so the line is hidden.
    c.matches.CurMatch[1].StartText = "10:00:00";
    tick(1000);
    EXPECT_FALSE(f().LblSortInfo[3].Visible);
}

TEST_F(Clock, AFinishedRoundEmptiesTheRankingLineByItsEndedStartText) {
    // The round whose end the state command reported, and the one a champion message named.
    struct Row {
        const char* ended;
        const char* last;
        bool emptied;
    };
    const Row rows[] = {
        {"11:00:00", "", true}, {"", "11:00:00", false}, {"11:00:00", "11:00:00", true}};
    f().Pic_sortDetail.Visible = true;
    f().ListSort.Tag = "101";
    for (const Row& row : rows) {
        c.matches.CurMatch.assign(1, {});
        auto& r = announce(101, "", 1);
        r.EndedStartText = row.ended;
        r.LastStartText = row.last;
        r.RoundDone = -1;
        auto& line = f().LblSortInfo[3];
        line.Caption = "还有5分";
        line.Visible = true;
        tick(1000);
        EXPECT_EQ(line.Visible.get(), !row.emptied) << row.ended << "|" << row.last;
        EXPECT_EQ(line.Caption.get(), row.emptied ? "" : "还有5分") << row.ended << "|" << row.last;
    }
}

}  // namespace
