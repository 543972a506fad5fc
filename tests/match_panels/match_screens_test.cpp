// The match list, detail and ranking panels drawn off-screen from the real pictures at both
// scales, filled as the match commands fill them. Set RAVOLT_SCREENSHOT_DIR to keep the
// pictures for a look.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QImage>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "foundations/md5.h"
#include "foundations/pictures.h"
#include "host/qt_app.h"
#include "host/qt_services.h"
#include "host/renderer.h"
#include "match_fixture.h"
#include "matches/panels.h"
#include "resources/embedded.h"
#include "support/screen_checks.h"

namespace {

// A client on the virtual clock whose labels are measured in the renderer's fonts.
struct ScreenMeasure {
    host::QtTextMeasure qtMeasure;
};
struct ScreenClient : ScreenMeasure, TestClient {
    ScreenClient() : TestClient(RealServices{.measure = &qtMeasure}) {}
};

// The panel's part of the window's picture.
QImage panelShot(host::Renderer& r, table::MainForm& f, const ui::PictureBox& panel) {
    const QImage all = r.grab(f);
    return all.copy(static_cast<int>(f.Pic1.Left + panel.Left),
                    static_cast<int>(f.Pic1.Top + panel.Top), static_cast<int>(panel.Width),
                    static_cast<int>(panel.Height));
}

int colours(const QImage& img) {
    std::set<QRgb> seen;
    for (int y = 0; y < img.height(); y += 3)
        for (int x = 0; x < img.width(); x += 3) seen.insert(img.pixel(x, y));
    return static_cast<int>(seen.size());
}

void save(const QImage& img, const std::string& name) {
    if (const char* dir = std::getenv("RAVOLT_SCREENSHOT_DIR"))
        img.save(QString::fromStdString(std::string(dir) + "/" + name + ".png"));
}

// A configuration of three matches, written where command 80 names it.
void configure(app::Client& c, const std::string& home) {
    using matchtest::Match;
    Match a;
    a.ex = "g:100";
    Match b;
    b.id = "202";
    b.na = "夜间快速赛";
    b.ex = "g:50";
    b.ut = "64";
    b.des = "十分钟一轮，前十名有奖";
    b.pz = "1;g:500;1:2|2-3;g:200|4-10;g:50";
    Match d;
    d.id = "303";
    d.na = "新手赛";
    d.ex = "g:0";
    d.pz = "1;g:100";
    const std::string bytes = platform::toGbk(matchtest::configText({a, b, d}));
    platform::writeFile(home + "/match.xml", bytes.data(), bytes.size());
    auto& m = c.matches;
    m.MatchFileUrl = "http://127.0.0.1/cfg/match.xml";
    m.Md5_Server = foundations::Md5HexOfFile(home + "/match.xml");
    ASSERT_TRUE(matches::GetMatchFileName(c));
    ASSERT_TRUE(matches::checkMd5(c));
    matches::initMatchUI(c);
    ASSERT_TRUE(matches::GetAllMatch(c));
    m.g_bMatchOn = m.g_bMatchConfigOK = true;
}

// The match list as command 82 and the state commands leave it, and a ranking of 25 rows.
void announce(app::Client& c) {
    auto& m = c.matches;
    auto add = [&](std::int32_t id, const std::string& start, std::uint8_t state,
                   std::int32_t duration, std::int32_t signedCount) -> matches::CurMatchRec& {
        matches::CurMatchRec r;
        r.CId = id;
        r.StartText = start;
        r.RoundState = state;
        r.Duration = duration;
        r.DurationText = matches::TimeNumToStr(c, duration, false);
        r.SignedCount = signedCount;
        r.PlayerCount = 24;
        m.CurMatch.push_back(r);
        m.CurMatchNum = static_cast<std::int16_t>(m.CurMatch.size() - 1);
        return m.CurMatch.back();
    };
    auto& running = add(101, "11:30:00", 1, 3600, 24);
    running.SignedUp = 1;
    running.MyScore = 860;
    running.MyPlace = 4;
    for (int i = 1; i <= 25; ++i)
        running.RankRows.push_back({i == 4 ? "我自己" : "玩家" + std::to_string(i), 1200 - 30 * i});
    auto& next = add(202, "12:30:00", 0, 600, 9);
    next.LastStartText = next.EndedStartText = "11:00:00";
    next.RoundDone = -1;
    next.MyPlace = 3;
    next.ChampionName = "老王";
    next.ChampionPrize = "500金币+48个翡翠";
    add(303, "13:00:00", 0, 1800, 3);
    // The list shown once resolves the matches; the round-end command then keeps the ended
    // round's prize lines.
    matches::InitCurMatchShow(c, 1);
    m.CurMatch[2].EndedPrizeLines = m.AllMatch[2].PrizeLines;
    matches::splitMatchInfo(m);
    // The clock's first pass fills the times left.
    m.ServerTime = 1765713600;  // 12:00:00
    m.g_TimeSyncTick = m.g_ClockStepTick = std::max<std::int64_t>(c.runtime().nowMs(), 1);
    c.protocol.link.g_bInRoom = true;
    c.MainForm().ListSort.Tag = "101";
}

}  // namespace

TEST(MatchScreens, TheListDetailAndRankingPanelsAtBothScales) {
    hosttest::app();
    const support::TempDir folder("ravolt-match-screen");
    const std::string& home = folder.path;
    ::setenv("RAVOLT_HOME", home.c_str(), 1);
    for (double scale : {1.0, 0.78125}) {
        SCOPED_TRACE(scale);
        const std::string tag = scale == 1.0 ? "full" : "reduced";
        ScreenClient t;
        resources::registerAll(t.resources);
        app::Client& c = t.client;
        c.foundations.g_ScaleX = c.foundations.g_ScaleY = scale;
        foundations::InitPicIds(c);
        matches::initMatchData(c);
        auto& f = c.MainForm();
        f.Move(0, 0, 1024 * scale + 20, 768 * scale + 40);
        f.Pic1.Move(10, 30, 1024 * scale, 768 * scale);
        f.Show();
        configure(c, home);
        announce(c);
        f.ImgShowMatch.setVisible(true);
        f.ImgShowSort.setVisible(true);
        f.ImgOpenMatchBtn.Visible = true;
        host::Renderer renderer(c.desktop);

        // The match list with the detail of its first row, the clock refreshed once.
        matches::ImgShowMatch_MouseDown(c);
        matches::refreshLeftTime(c);
        ASSERT_TRUE(f.Pic_matchDetail.Visible);
        EXPECT_EQ(f.LblMathLeft[0].Caption.get(), "距离结束时间：30分");
        EXPECT_EQ(f.LblInfoLMatch[4].Caption.get(), "200金币");
        EXPECT_TRUE(f.LMatchShow.Visible);
        QImage list = panelShot(renderer, f, f.Pic_matchDetail);
        save(list, "match-list-" + tag);
        EXPECT_GT(colours(list), 50);
        EXPECT_EQ(screens::outside(renderer, f.Pic_matchDetail, 620, 400),
                  std::vector<std::string>{});

        // The detail of the not-started match in the fourth row.
        matches::LblMathStart_Click(c, 3);
        EXPECT_TRUE(f.ImgSign.Visible);
        EXPECT_EQ(f.LblShowName.Caption.get(), "Ravolt新手赛");
        save(panelShot(renderer, f, f.Pic_matchDetail), "match-detail-" + tag);

        // The ranking of the running match, first page.
        matches::ImgShowSort_MouseDown(c);
        ASSERT_TRUE(f.Pic_sortDetail.Visible);
        EXPECT_EQ(f.LblshowPage[1].Caption.get(), "1/3");
        t.rt.advance(1000);
        matches::refreshLeftTime(c);
        EXPECT_EQ(f.LblSortInfo[3].Caption.get(), "还有29分59秒");
        QImage ranking = panelShot(renderer, f, f.Pic_sortDetail);
        save(ranking, "match-ranking-" + tag);
        EXPECT_GT(colours(ranking), 50);
        EXPECT_EQ(screens::outside(renderer, f.Pic_sortDetail, 620, 400),
                  std::vector<std::string>{});

        // Where the panels print their clocks and the match's name, their backgrounds carry
        // nothing written across.
        for (const ui::Control* printed : std::initializer_list<const ui::Control*>{
                 &f.LblServerTime, &f.LblShowName, &f.LblSortTime}) {
            SCOPED_TRACE(printed->Name);
            ASSERT_GT(printed->Width.get(), 20);
            const ui::PictureBox& panel =
                printed == &f.LblSortTime ? f.Pic_sortDetail : f.Pic_matchDetail;
            QImage background;
            const auto& bytes = panel.picture().bytes;
            ASSERT_TRUE(bytes &&
                        background.loadFromData(bytes->data(), static_cast<int>(bytes->size())));
            EXPECT_TRUE(screens::plainRows(background, screens::rectOf(*printed), 12));
        }

        // The whole table with the buttons.
        f.Pic_sortDetail.Visible = false;
        save(renderer.grab(f), "match-table-" + tag);
    }
    ::unsetenv("RAVOLT_HOME");
}
