// The match configuration download on the real loop and the Qt HTTP service, against a loopback
// server that answers the first addresses with an endless body, a 5 GB length, a header flood
// or a redirect of 1 MB: each of those downloads ends and stores nothing, and the next address
// a command names is still asked for and loaded.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "host/curl_http.h"
#include "host/qt_app.h"
#include "host/qt_runtime.h"
#include "match_fixture.h"
#include "platform/md5.h"
#include "support/hostile_http.h"
#include "support/qt_client.h"
#include "support/temp_dir.h"
#include "support/waits.h"

namespace matchtest {
namespace {

TEST(MatchConfigHttp, EveryBadAnswerEndsAndTheNextFileIsFetched) {
    hosttest::app();
    testsupport::HostileHttpServer server;
    ASSERT_GT(server.port(), 0);
    const support::TempDir folder("ravolt-match-http");
    const std::string& home = folder.path;
    ::setenv("RAVOLT_HOME", home.c_str(), 1);
    const std::string text = platform::toGbk(configText({Match{}}));
    const std::vector<std::uint8_t> body(text.begin(), text.end());
    server.serve("/cfg/match.xml", body);

    QtClient qc;
    app::Client& c = qc.client;
    addMatchPictures(qc.resources);
    matches::initMatchData(c);
    c.MainForm();
    const auto download = [&](const std::string& path) {
        c.matches.MatchFileUrl = server.url(path);
        c.matches.Md5_Server = platform::md5Hex(body.data(), body.size());
        matches::DownloadMatchFile(c);
        EXPECT_NE(c.matches.g_MatchFileRequest, 0u);
        support::serveUntil(qc.rt, [&] { return c.matches.g_MatchFileRequest == 0; });
        EXPECT_EQ(c.matches.g_MatchFileRequest, 0u) << "no outcome";
    };
    for (const char* path : {"/chunked/match.xml", "/close/match.xml", "/huge/match.xml",
                             "/headers/match.xml", "/location/match.xml"}) {
        SCOPED_TRACE(path);
        download(path);
        EXPECT_FALSE(platform::fileExists(home + "/match.xml", platform::FileOrigin::Own));
        EXPECT_FALSE(c.matches.g_bMatchConfigOK);
    }
    download("/cfg/match.xml");
    EXPECT_EQ(server.requests().size(), 6u);
    EXPECT_EQ(platform::readFile(home + "/match.xml", platform::FileOrigin::Own), body);
    EXPECT_TRUE(c.matches.g_bMatchConfigOK);
    EXPECT_EQ(c.matches.AllMatchNum, 1);

    ::unsetenv("RAVOLT_HOME");
}

}  // namespace
}  // namespace matchtest
