// A scripted match at the stand-in server: the client logs in, is named the match
// configuration file and its digest, and receives the match list.
#include <gtest/gtest.h>

#include <string>

#include "server_table.h"
#include "support/waits.h"

namespace {

class MatchEndToEnd : public ::testing::Test, protected ServerTable {
  protected:
    void SetUp() override {
        startServer({"--match", std::string(RAVOLT_SCRIPTS_DIR) + "/match.txt"}, 1024, 768);
    }
    void TearDown() override { printServerOnFailure(); }
};

// The client has no HTTP service on this loop yet: the test follows the script up to the
// download of the configuration file that command 80 names, and the match list of command 82.
TEST_F(MatchEndToEnd, TheConfigurationIsNamedAndTheListArrives) {
    sit();
    auto& m = c.matches;
    ASSERT_TRUE(
        waitFor([&] { return m.CurMatchNum == 3 && m.g_bMatchDownload; }, support::kOutcomeWaitMs))
        << "matches " << m.CurMatchNum << " download " << m.g_bMatchDownload;
    EXPECT_EQ(m.MatchFileName, "match-config.xml");
    EXPECT_EQ(m.MatchFileUrl.rfind("http://127.0.0.1:", 0), 0u);
    EXPECT_EQ(m.Md5_Server.size(), 32u);
    EXPECT_EQ(c.economy.roombase, 500);
    EXPECT_EQ(m.CurMatch[1].CId, 1001);
    EXPECT_GT(m.CurMatch[1].StartSeconds, 0);
    EXPECT_EQ(m.CurMatch[3].StartText, "");
    EXPECT_EQ(m.CurMatch[3].StartSeconds, 0);
    // Nothing turns on before the file is loaded.
    EXPECT_FALSE(m.g_bMatchOn);
    EXPECT_FALSE(m.g_bMatchConfigOK);
    EXPECT_FALSE(c.MainForm().ImgShowMatch.face().Visible);
}

}  // namespace
