// The match configuration file: its name from the address, its digest, its load from GBK, the
// failed loads of malformed files, and its download.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "match_fixture.h"
#include "platform/md5.h"

namespace {

using matchtest::configText;
using matchtest::Match;
using matchtest::MatchTest;

// Each row sets an address and a digest, then checks what GetMatchFileName returns and the name it
// leaves. The name is the address's last segment with its spaces trimmed, so " match.xml " gives
// "match.xml", and a bare name with no scheme is taken as it is. An empty last segment, a name
// starting with a dot, an extension other than .xml, an empty digest or an empty address each give
// false and an empty name.
TEST_F(MatchTest, TheFileNameIsThePlainXmlNameAtTheEndOfTheAddress) {
    struct Row {
        const char* url;
        const char* md5;
        bool ok;
        const char* name;
    } rows[] = {
        {"http://h/cfg/match.xml", "abc", true, "match.xml"},
        {"match2.xml", "abc", true, "match2.xml"},
        {"http://h/cfg/ match.xml ", "abc", true, "match.xml"},
        {"http://h/cfg/", "abc", false, ""},
        {"http://h/cfg/../../etc/passwd", "abc", false, ""},
        {"http://h/cfg/.hidden.xml", "abc", false, ""},
        {"http://h/cfg/match.ini", "abc", false, ""},
        {"http://h/cfg/match.xml", "", false, ""},
        {"", "abc", false, ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.url);
        // Both flags are set before each call so the checks show which of them GetMatchFileName
        // clears; g_bMatchListReady ends equal to the result.
        c.matches.MatchFileUrl = r.url;
        c.matches.Md5_Server = r.md5;
        c.matches.g_bMatchOn = c.matches.g_bMatchListReady = true;
        EXPECT_EQ(matches::GetMatchFileName(c), r.ok);
        EXPECT_EQ(c.matches.MatchFileName, r.name);
        EXPECT_EQ(c.matches.g_bMatchListReady, r.ok);
        // Without an address or a digest matches are switched off.
        EXPECT_EQ(c.matches.g_bMatchOn, r.ok || (*r.url && *r.md5));
    }
}

// writeConfig stores the file's own digest as Md5HexOfFile gives it; upper-casing it must still
// match.
TEST_F(MatchTest, TheDigestIsComparedWithoutRegardToCase) {
    writeConfig(configText({Match{}}));
    const std::string lower = c.matches.Md5_Server;
    std::string upper = lower;
    // The cast to unsigned char keeps std::toupper defined for every char value.
    for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    c.matches.Md5_Server = upper;
    EXPECT_TRUE(matches::checkMd5(c));
    // The list flag is set first so the next two checks can show that only a missing file clears
    // it.
    c.matches.g_bMatchListReady = true;
    c.matches.Md5_Server = "0123456789abcdef0123456789abcdef";
    EXPECT_FALSE(matches::checkMd5(c));
    EXPECT_TRUE(c.matches.g_bMatchListReady) << "a differing digest leaves the flags";
    // No file of this name exists in the program folder, so checkMd5 fails and clears
    // g_bMatchListReady, unlike the differing digest above.
    c.matches.MatchFileName = "missing.xml";
    EXPECT_FALSE(matches::checkMd5(c));
    EXPECT_FALSE(c.matches.g_bMatchListReady);
}

TEST_F(MatchTest, AGoodFileLoadsTheMatchesAndTheRoomStakes) {
    // Goods 5 and 7 give the names used in the fee and prize texts; unknown goods ids have no
    // entry.
    goods({{5, "喇叭", "个"}, {7, "鲜花", "朵"}});
    Match a;
    a.ex = "g:100;5:2";
    a.pz = "1;g:1000;1:3;7:2|2-10;g:500";
    Match b;
    b.id = "202";
    b.na = "夜间赛";
    // Spaces around a number are trimmed, so " 2 " loads as type 2.
    b.mtype = " 2 ";
    // Good 9 is not in the catalogue and is left out, and the trailing ';' adds nothing, so the
    // fee reads "5金币".
    b.ex = "9:1;g:5;";
    b.ut = "64.5";
    // Two stake rows are given, so RoomChipNum is 2 and row 2 holds id "other".
    ASSERT_TRUE(load(configText({a, b}, {{"1", "500"}, {"other", "200"}})));
    const auto& m = c.matches;
    ASSERT_EQ(m.AllMatchNum, 2);
    // AllMatch is indexed from 1, in file order: m1 is index 1 and m2 is index 2.
    EXPECT_EQ(m.AllMatch[1].id, 101);
    EXPECT_EQ(m.AllMatch[1].na, "周末赛");
    EXPECT_EQ(m.AllMatch[1].FeeText, "100金币+2喇叭");
    EXPECT_EQ(m.AllMatch[1].PrizeLines[0][0], "第1名");
    EXPECT_EQ(m.AllMatch[1].PrizeLines[1][0], "1000金币+翡翠奖励×3+2朵鲜花");
    EXPECT_EQ(m.AllMatch[1].PrizeLines[2][0], "3");
    EXPECT_EQ(m.AllMatch[1].PrizeLines[0][1], "第2-10名");
    EXPECT_EQ(m.AllMatch[2].mtype, 2);
    EXPECT_EQ(m.AllMatch[2].FeeText, "5金币");
    EXPECT_EQ(m.AllMatch[2].ut, 64) << "halves go to the even neighbour";
    EXPECT_EQ(m.AllMatch[2].des, "四人一桌，积分高者胜");
    ASSERT_EQ(m.RoomChipNum, 2);
    EXPECT_EQ(m.RoomChip[2].id, "other");
    EXPECT_EQ(m.RoomChip[2].num, 200);
    // FindMatchIndex returns the 1-based index of the id, or 0 when no match has it; id 0 also
    // gives 0.
    EXPECT_EQ(matches::FindMatchIndex(m, 202), 2);
    EXPECT_EQ(matches::FindMatchIndex(m, 999), 0);
    EXPECT_EQ(matches::FindMatchIndex(m, 0), 0);
    EXPECT_EQ(matches::GetMatchType(c, 202), 2);
    // An unknown id gives type 1.
    EXPECT_EQ(matches::GetMatchType(c, 999), 1);

    // A later file without room stakes keeps them.
    ASSERT_TRUE(load(configText({a})));
    EXPECT_EQ(c.matches.RoomChipNum, 2);
    EXPECT_EQ(c.matches.AllMatchNum, 1);
}

TEST_F(MatchTest, AMalformedFileIsAFailedLoad) {
    // configText leaves out any attribute set to "-", so each match this builds lacks exactly the
    // named attribute and keeps the defaults for the rest.
    auto without = [](const char* attr) {
        Match m;
        if (std::string(attr) == "id")
            m.id = "-";
        if (std::string(attr) == "na")
            m.na = "-";
        if (std::string(attr) == "rm")
            m.rm = "-";
        if (std::string(attr) == "mtype")
            m.mtype = "-";
        if (std::string(attr) == "ex")
            m.ex = "-";
        if (std::string(attr) == "ut")
            m.ut = "-";
        if (std::string(attr) == "utl")
            m.utl = "-";
        if (std::string(attr) == "des")
            m.des = "-";
        if (std::string(attr) == "rl")
            m.rl = "-";
        if (std::string(attr) == "pz")
            m.pz = "-";
        return m;
    };
    Match badType;
    badType.mtype = "two";
    Match emptyType;
    emptyType.mtype = "";
    Match bigId;
    bigId.id = "3000000000";
    Match emptyPrizes;
    emptyPrizes.pz = "";
    // Values beyond a double's range are beyond every attribute's range too.
    Match hugeId;
    hugeId.id = "1e400";
    Match ninesUt;
    ninesUt.ut = std::string(400, '9');
    Match negativeUtl;
    negativeUtl.utl = "-1e400";
    Match hugeType;
    hugeType.mtype = "1e400";
    std::string hugeCount = configText({Match{}});
    // `matchinfo n="1"` is exactly 15 characters, so the replace swaps the whole attribute for an
    // overflowing count.
    hugeCount.replace(hugeCount.find("matchinfo n=\"1\""), 15, "matchinfo n=\"1e400\"");
    std::string bigRooms = configText({Match{}}, {{"1", "5"}});
    // configText writes room_chip before matchinfo, so the first `n="1"` found (5 characters) is
    // the stake count. The file then declares 40000 stake rows but holds only one.
    bigRooms.replace(bigRooms.find("n=\"1\""), 5, "n=\"40000\"");
    struct Row {
        const char* name;
        std::string text;
    } rows[] = {
        {"not XML", "<config><matchinfo n=\"1\">"},
        {"no matchinfo", "<?xml version=\"1.0\" encoding=\"GBK\"?><config/>"},
        {"no matches", configText({}, {}, "0")},
        {"a negative count", configText({Match{}}, {}, "-1")},
        {"a missing m2", configText({Match{}}, {}, "2")},
        {"no id", configText({without("id")})},
        {"no na", configText({without("na")})},
        {"no rm", configText({without("rm")})},
        {"no mtype", configText({without("mtype")})},
        {"no ex", configText({without("ex")})},
        {"no ut", configText({without("ut")})},
        {"no utl", configText({without("utl")})},
        {"no des", configText({without("des")})},
        {"no rl", configText({without("rl")})},
        {"no pz", configText({without("pz")})},
        {"mtype not a number", configText({badType})},
        {"mtype empty", configText({emptyType})},
        {"id out of range", configText({bigId})},
        {"pz empty", configText({emptyPrizes})},
        {"a stake row without num", configText({Match{}}, {{"1", "-"}})},
        {"a stake count out of range", bigRooms},
        {"a stake num beyond a double", configText({Match{}}, {{"1", "1e400"}})},
        {"an id beyond a double", configText({hugeId})},
        {"a ut of 400 nines", configText({ninesUt})},
        {"a utl below a double's range", configText({negativeUtl})},
        {"an mtype beyond a double", configText({hugeType})},
        {"a match count beyond a double", hugeCount},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // A good file first, with stakes, so what a failed load keeps shows.
        ASSERT_TRUE(load(configText({Match{}}, {{"3", "900"}})));
        EXPECT_FALSE(load(r.text));
        // A failed load leaves no matches, and only the unused element 0 remains in AllMatch.
        EXPECT_EQ(c.matches.AllMatchNum, 0);
        EXPECT_EQ(c.matches.AllMatch.size(), 1u);
        EXPECT_EQ(c.matches.RoomChipNum, 1) << "the stake table is replaced only by a whole file";
        EXPECT_EQ(c.matches.RoomChip[1].num, 900);
    }
}

TEST_F(MatchTest, AMissingStakeRowStaysEmpty) {
    const std::string text = configText({Match{}}, {{"1", "500"}, {"2", "600"}});
    std::string gap = text;
    // Erasing from row 1's line up to row 2's line leaves room_chip declaring n="2" with only row
    // 2 present.
    gap.erase(gap.find("    <roomchipnum1"),
              gap.find("    <roomchipnum2") - gap.find("    <roomchipnum1"));
    // The load still succeeds, and the absent row 1 keeps its default empty id and zero num.
    ASSERT_TRUE(load(gap));
    ASSERT_EQ(c.matches.RoomChipNum, 2);
    EXPECT_EQ(c.matches.RoomChip[1].id, "");
    EXPECT_EQ(c.matches.RoomChip[1].num, 0);
    EXPECT_EQ(c.matches.RoomChip[2].num, 600);
}

// The download: http or https only, the body kept only with the server's digest, renamed into
// place, then checked and loaded.
TEST_F(MatchTest, TheDownloadedFileIsCheckedRenamedAndLoaded) {
    const std::string text = platform::toGbk(configText({Match{}}));
    const std::vector<std::uint8_t> body(text.begin(), text.end());
    c.matches.MatchFileUrl = "http://127.0.0.1/cfg/match.xml";
    c.matches.Md5_Server = platform::md5Hex(body.data(), body.size());
    c.matches.g_bMatchDownload = true;
    matches::DownloadMatchFile(c);
    ASSERT_EQ(tc.http.calls.size(), 1u);
    EXPECT_EQ(tc.http.calls[0].url, "http://127.0.0.1/cfg/match.xml");
    // The request carries kMatchFileMaxBytes as its size limit.
    EXPECT_EQ(tc.http.calls[0].limits.maxBytes, matches::State::kMatchFileMaxBytes);
    tc.http.succeed(body);
    // succeed only queues the answer; pump runs the completion that checks, stores and loads the
    // body.
    tc.rt.pump();
    EXPECT_TRUE(platform::fileExists(home + "/match.xml", platform::FileOrigin::Own));
    // The body is first written to match.xml.part and renamed into place, so no .part file may be
    // left behind.
    EXPECT_FALSE(platform::fileExists(home + "/match.xml.part", platform::FileOrigin::Own));
    EXPECT_TRUE(c.matches.g_bMatchOn);
    EXPECT_TRUE(c.matches.g_bMatchConfigOK);
    EXPECT_EQ(c.matches.AllMatchNum, 1);
    EXPECT_EQ(c.MainForm().ImgMatch.count(), 5) << "the panels are laid out";
}

TEST_F(MatchTest, ADownloadWithAnotherDigestStoresNothing) {
    const std::vector<std::uint8_t> body = {'<', 'x', '/', '>'};
    c.matches.MatchFileUrl = "https://127.0.0.1/cfg/match.xml";
    c.matches.Md5_Server = "0123456789abcdef0123456789abcdef";
    // An https address is accepted, so a request is still made and only the digest check rejects
    // the body.
    matches::DownloadMatchFile(c);
    ASSERT_EQ(tc.http.calls.size(), 1u);
    tc.http.succeed(body);
    tc.rt.pump();
    EXPECT_FALSE(platform::fileExists(home + "/match.xml", platform::FileOrigin::Own));
    EXPECT_FALSE(platform::fileExists(home + "/match.xml.part", platform::FileOrigin::Own));
    // A body whose digest differs switches matches off, and neither the file nor the .part file
    // exists afterwards.
    EXPECT_FALSE(c.matches.g_bMatchOn);
    EXPECT_EQ(c.matches.AllMatchNum, 0);
}

// A file downloaded with the server's digest that cannot be stored is said in one line naming
// it and why, and nothing is stored or loaded.
std::string storeFails(TestClient& tc) {
    app::Client& c = tc.client;
    const std::string text = platform::toGbk(configText({Match{}}));
    const std::vector<std::uint8_t> body(text.begin(), text.end());
    c.matches.MatchFileUrl = "http://127.0.0.1/cfg/match.xml";
    c.matches.Md5_Server = platform::md5Hex(body.data(), body.size());
    matches::DownloadMatchFile(c);
    EXPECT_EQ(tc.http.calls.size(), 1u);
    tc.http.succeed(body);
    // Only the completion run by pump stores the file, so stderr is captured just around that
    // pump.
    testing::internal::CaptureStderr();
    tc.rt.pump();
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(c.matches.g_bMatchConfigOK);
    EXPECT_EQ(c.matches.AllMatchNum, 0);
    return said;
}

TEST_F(MatchTest, AFileThatCannotBeStoredIsSaid) {
    // A folder at the file's name; a program folder whose path is 4,090 characters long, as
    // long as a path may be but for the file's name.
    ASSERT_EQ(::mkdir((home + "/match.xml").c_str(), 0700), 0);
    std::string deep = home;
    while (deep.size() < 4090) {
        // Each step adds "/" and up to 200 'd's, and the last segment is cut to land exactly on
        // 4090. For example, from 3990 the next segment is min(200, 4090-3990-1) = 99, giving
        // 3990+1+99 = 4090. Adding "/match.xml" makes 4100, beyond the usual 4096-byte limit.
        deep += "/" + std::string(std::min<std::size_t>(200, 4090 - deep.size() - 1), 'd');
        ASSERT_EQ(::mkdir(deep.c_str(), 0700), 0) << deep.size();
    }
    ASSERT_EQ(deep.size(), 4090u);
    const struct {
        std::string folder;
        int err;
    } rows[] = {{home, EISDIR}, {deep, ENAMETOOLONG}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.folder.size());
        ::setenv("RAVOLT_HOME", row.folder.c_str(), 1);
        // The recorded calls are cleared so the single-call check in storeFails holds for the
        // second row too.
        tc.http.calls.clear();
        EXPECT_EQ(storeFails(tc), "ravolt: the match configuration " + row.folder +
                                      "/match.xml cannot be stored: " + std::strerror(row.err) +
                                      "\n");
        // The folder at match.xml must still be there after the EISDIR row, and no entry may
        // appear in the deep folder.
        struct stat st {};
        EXPECT_EQ(::lstat((row.folder + "/match.xml").c_str(), &st) == 0 && S_ISDIR(st.st_mode),
                  row.err == EISDIR);
    }
    EXPECT_EQ(std::filesystem::directory_iterator(home)->path().filename(), "match.xml");
}

TEST_F(MatchTest, AFileInAProgramFolderClosedToThePlayerIsSaid) {
    // Root ignores the mode's missing write bit, so the store would succeed and there would be
    // nothing to check.
    if (::geteuid() == 0)
        GTEST_SKIP() << "root writes in a folder of mode 0555";
    ASSERT_EQ(::chmod(home.c_str(), 0555), 0);
    const std::string said = storeFails(tc);
    ::chmod(home.c_str(), 0700);
    EXPECT_EQ(said, "ravolt: the match configuration " + home +
                        "/match.xml cannot be stored: " + std::strerror(EACCES) + "\n");
    // A failed store in a closed folder leaves neither match.xml nor match.xml.part.
    EXPECT_TRUE(std::filesystem::is_empty(home));
}

TEST_F(MatchTest, OnlyHttpAddressesOfPlainXmlNamesAreFetched) {
    // Non-http schemes, an address with no file name and a non-.xml name are each refused before
    // any request is made.
    for (const char* url : {"ftp://127.0.0.1/match.xml", "file:///etc/match.xml",
                            "http://127.0.0.1/cfg/", "http://127.0.0.1/cfg/match.exe"}) {
        c.matches.MatchFileUrl = url;
        c.matches.Md5_Server = "0123456789abcdef0123456789abcdef";
        matches::DownloadMatchFile(c);
        EXPECT_TRUE(tc.http.calls.empty()) << url;
    }
}

}  // namespace
