// A whole scripted match with the configuration file already in the program folder: matches
// turn on, the list button shows, the player opens the list, signs up by clicking, and the
// panels follow the start, the scores, the ranking, the final place, the end and the champion.
// Set RAVOLT_SCREENSHOT_DIR to keep the pictures of the list, the detail and the ranking.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QImage>
#include <filesystem>
#include <string>

#include "host/qt_app.h"
#include "host/qt_services.h"
#include "host/renderer.h"
#include "matches/matches.h"
#include "matches/panels.h"
#include "support/waits.h"
#include "table_fixtures.h"

namespace {

class MatchRunEndToEnd : public ScreenTable {
  protected:
    void SetUp() override {
        startAtScreen({"--match", std::string(RAVOLT_SCRIPTS_DIR) + "/match.txt"});
        const std::filesystem::path home = lobby::gameFolder(options);
        std::filesystem::copy_file(std::filesystem::path(RAVOLT_SCRIPTS_DIR) / "match-config.xml",
                                   home / "match-config.xml",
                                   std::filesystem::copy_options::overwrite_existing);
        ::setenv("RAVOLT_HOME", home.c_str(), 1);
    }
};

TEST_P(MatchRunEndToEnd, TheClientSignsUpAndThePanelsFollowTheMatch) {
    // The panels are laid out when the configuration loads: they measure with the real fonts.
    hosttest::app();
    c.desktop.setMeasure(&qtMeasure);
    sit();
    auto& m = c.matches;
    auto& f = c.MainForm();
    ASSERT_TRUE(
        waitFor([&] { return m.g_bMatchOn && m.g_bMatchListReady; }, support::kOutcomeWaitMs))
        << "on " << m.g_bMatchOn << " list " << m.g_bMatchListReady;
    EXPECT_TRUE(m.g_bMatchConfigOK);
    EXPECT_FALSE(m.g_bMatchDownload);
    EXPECT_EQ(m.AllMatchNum, 3);
    EXPECT_EQ(m.CurMatchNum, 3);
    EXPECT_TRUE(f.ImgShowMatch.Visible());
    host::Renderer renderer(c.desktop);

    // The list opens on the first page with the earliest match in the detail.
    matches::ImgShowMatch_MouseDown(c);
    ASSERT_TRUE(f.Pic_matchDetail.Visible);
    const std::int16_t k = matches::FindCurMatchIndex(m, 1001);
    ASSERT_GT(k, 0);
    EXPECT_FALSE(f.LblShowName.Caption.get().empty());
    save(renderer.grab(f), "match-run-list");

    // The sign-up goes to the server, which answers; the match starts at its start time, a
    // minute after the login (the wait is sized for a loaded machine).
    matches::ImgSign_Click(c);
    ASSERT_TRUE(waitFor([&] { return m.CurMatch[static_cast<std::size_t>(k)].SignedUp == 1; },
                        support::kOutcomeWaitMs));
    ASSERT_TRUE(waitFor([&] { return m.CurMatch[static_cast<std::size_t>(k)].RoundState == 1; },
                        60000 + support::kOutcomeWaitMs));
    save(renderer.grab(f), "match-run-detail");

    // The ranking arrives with the own place, and the ranking panel shows it.
    ASSERT_TRUE(waitFor([&] { return m.CurMatch[static_cast<std::size_t>(k)].RankRows.size() > 8; },
                        support::kOutcomeWaitMs));
    EXPECT_EQ(m.CurMatch[static_cast<std::size_t>(k)].RankRows[1].name, "小周");
    if (m.CurMatch[static_cast<std::size_t>(k)].RoundState == 1) {
        f.ListSort.Tag = "1001";
        matches::ImgShowSort_MouseDown(c);
        EXPECT_TRUE(f.Pic_sortDetail.Visible);
        save(renderer.grab(f), "match-run-ranking");
    }

    // The end and the champion.
    ASSERT_TRUE(
        waitFor([&] { return server.hasLine("match script done"); }, support::kOutcomeWaitMs));
    const matches::CurMatchRec& r = m.CurMatch[static_cast<std::size_t>(k)];
    EXPECT_EQ(r.MyPlace, 2);
    EXPECT_EQ(r.ChampionName, "小周");
    EXPECT_FALSE(r.LastStartText.empty());
}

INSTANTIATE_TEST_SUITE_P(Scales, MatchRunEndToEnd,
                         ::testing::Values(Screen{"full", 1024, 768}, Screen{"small", 800, 600}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
