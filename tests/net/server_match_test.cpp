// The stand-in server's scripted match: the match script reader, the frames of each step and
// the answers to the client's sign-up, ranking and time requests on the virtual clock, and the
// program on the wire serving the configuration file over HTTP.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "match_run.h"
#include "match_script.h"
#include "net/net_support.h"
#include "net/process_support.h"
#include "net/script_support.h"
#include "platform/gbk.h"
#include "platform/md5.h"
#include "platform/poll_runtime.h"
#include "platform/posix_socket.h"
#include "platform/virtual_runtime.h"
#include "support/temp_dir.h"
#include "support/waits.h"

namespace {

using peer::MatchFrame;

// The folder of the shipped scripts, fixed at build time; parsed() and the bad-line cases resolve
// a script's config file name against it.
std::string scriptsDir() {
    return RAVOLT_SERVER_SCRIPTS;
}

// Four bytes from `at`, low byte first: bytes E9 03 00 00 give 0x03E9 = 1001.
std::uint32_t le32(const MatchFrame& f, std::size_t at) {
    return std::uint32_t{f[at]} | std::uint32_t{f[at + 1]} << 8 | std::uint32_t{f[at + 2]} << 16 |
           std::uint32_t{f[at + 3]} << 24;
}
// Two bytes, low byte first; f[at + 1] is promoted to int before the shift, so the high byte
// survives until the cast narrows the result to 16 bits.
std::uint16_t le16(const MatchFrame& f, std::size_t at) {
    return static_cast<std::uint16_t>(f[at] | f[at + 1] << 8);
}
// Reads a text field of at most `size` bytes and stops at the first zero byte, so a short name
// leaves its padding out. The GBK bytes are converted so that the result compares equal with the
// tests' Chinese literals.
std::string textAt(const MatchFrame& f, std::size_t at, std::size_t size) {
    std::string raw;
    for (std::size_t i = at; i < at + size && f[i] != 0; ++i) raw += static_cast<char>(f[i]);
    return platform::fromGbk(raw);
}

// A parse failure becomes a non-fatal test failure carrying the error's line and message. Whatever
// script was filled is still returned, so the calling test goes on and reports its own mismatches.
peer::MatchScript parsed(const std::string& text, const std::string& dir = scriptsDir()) {
    peer::MatchScript s;
    peer::ScriptError e;
    EXPECT_TRUE(peer::parseMatchScript(text, dir, s, e)) << "line " << e.line << ": " << e.message;
    return s;
}

// The shipped match script, read.
peer::MatchScript shippedScript() {
    // A load failure is reported with its line and message but does not stop the test.
    peer::MatchScript s;
    peer::ScriptError e;
    EXPECT_TRUE(peer::loadMatchScriptFile(scriptsDir() + "/match.txt", s, e))
        << e.line << ": " << e.message;
    return s;
}

TEST(MatchScript, TheShippedScriptReads) {
    // The config body is compared with the file's raw bytes, so it must be kept byte for byte,
    // still GBK.
    const peer::MatchScript s = shippedScript();
    EXPECT_EQ(s.configName, "match-config.xml");
    EXPECT_EQ(s.configBody, support::fileText(scriptsDir() + "/match-config.xml"));
    EXPECT_EQ(s.roombase, 500u);
    ASSERT_EQ(s.matches.size(), 3u);
    EXPECT_EQ(s.matches[2].start, -1);
    EXPECT_GE(s.steps.size(), 15u);
    // The configuration file is GBK: its names come back from it.
    EXPECT_NE(platform::fromGbk(s.configBody).find("周末擂台赛"), std::string::npos);
}

// The first place's prize of a match as the client's prize list shows it, from the match's pz
// list in the configuration: coins as "N金币", the jade reward (goods 1) counted for the
// round's players as "N个翡翠".
std::string firstPrize(const std::string& configBody, std::int32_t id, std::int32_t players) {
    // Returns a placeholder text instead of throwing when the id has no pz list, so the caller's
    // EXPECT_EQ shows the mismatch.
    std::smatch pz;
    // The closing quote after the id keeps id 1 from matching id="1001". `[^>]*` keeps the search
    // inside one tag, with id before pz. Group 2 runs from the first ';' to the first '|', which
    // is the first place's goods. For pz="1;g:5000;1:2|2;..." group 2 is "g:5000;1:2".
    const std::regex of("id=\"" + std::to_string(id) + "\"[^>]*pz=\"([^;\"]*);([^|\"]*)");
    if (!std::regex_search(configBody, pz, of))
        return "(no prize list)";
    std::string prize;
    std::istringstream pieces(pz[2].str());
    // Each ';' piece is goods:count. With 40 players, "g:5000;1:2" becomes "5000金币+80个翡翠". Any
    // goods other than "g" is counted as jade.
    for (std::string piece; std::getline(pieces, piece, ';');) {
        const std::string goods = piece.substr(0, piece.find(':'));
        const std::int64_t n = std::stoll(piece.substr(piece.find(':') + 1));
        prize +=
            (prize.empty() ? "" : "+") +
            (goods == "g" ? std::to_string(n) + "金币" : std::to_string(n * players) + "个翡翠");
    }
    return prize;
}

// The shipped match script agrees with itself: a round's start comes when its start time
// names (the waits before it, the sign-up in time), and the champion's prize is the one the
// prize list shows for the first place.
TEST(MatchScript, TheShippedScriptAgreesWithItself) {
    const peer::MatchScript s = shippedScript();
    std::map<std::int32_t, peer::MatchDef> rounds;
    // Copies of the header's rounds, so Next and Count steps can change a round's start and
    // players as the script goes on.
    for (const peer::MatchDef& m : s.matches) rounds[m.id] = m;
    std::int64_t atMs = 0;  // after the login
    for (const peer::MatchStep& step : s.steps) {
        SCOPED_TRACE("line " + std::to_string(step.line));
        atMs += step.waitMs;
        // operator[] adds a default-built round for an id the header does not name.
        peer::MatchDef& round = rounds[step.match];
        // A Next step moves the round's start, so a later Start step for the same match is checked
        // against the new time.
        if (step.kind == peer::MatchStepKind::Next)
            round.start = step.start;
        // A Count step with players=0 keeps the earlier player count for the champion's prize.
        if (step.kind == peer::MatchStepKind::Count && step.players != 0)
            round.players = step.players;
        // Waits are in milliseconds and starts are in seconds after the login. A round with start
        // 90 needs the waits before its Start step to sum to 90000.
        if (step.kind == peer::MatchStepKind::Start) {
            EXPECT_EQ(atMs, std::int64_t{round.start} * 1000)
                << "the start of match " << step.match;
        }
        if (step.kind == peer::MatchStepKind::Champion) {
            EXPECT_EQ(step.text,
                      firstPrize(platform::fromGbk(s.configBody), step.match, round.players));
        }
    }
}

TEST(MatchScript, BadLinesAreReportedWithTheirNumbers) {
    struct Case {
        const char* text;
        int line;
        const char* part;
    };
    const Case cases[] = {
        {"config ../x.xml\n", 1, "plain file name"},
        {"config missing.xml\n", 1, "cannot read"},
        {"match id=0\n", 1, "id="},
        {"match id=1\n0ms start match=2\n", 2, "no match line"},
        {"match id=1\n0ms score match=1 place=2\n", 2, "score="},
        {"match id=1\n\n0ms ranking match=1 rows=\"a\"\n", 3, "name:score"},
        {"0ms config\n", 1, "config line"},
        {"start match=1\n", 1, "wait"},
        {"match id=1\n0ms start match=1 text=\"x\n", 2, "quote"},
        {"0ms fly\n", 1, "unknown step"},
    };
    for (const auto& tc : cases) {
        peer::MatchScript s;
        peer::ScriptError e;
        EXPECT_FALSE(peer::parseMatchScript(tc.text, scriptsDir(), s, e)) << tc.text;
        EXPECT_EQ(e.line, tc.line) << tc.text;
        EXPECT_NE(e.message.find(tc.part), std::string::npos) << e.message;
    }
}

// A run on the virtual clock with every frame it sends kept.
struct MatchRunOn {
    // The lambdas capture `this` and fill `sent` and `log`. Both are declared before `run`, so
    // they are built before run's constructor can call back. The echo {7, 9} comes back at bytes
    // 260 and 261 of the config frame.
    explicit MatchRunOn(const std::string& text)
        : script(std::make_shared<peer::MatchScript>(parsed(text))),
          run(
              rt, script, "player1", "http://127.0.0.1:5/match-config.xml", {7, 9}, kNow,
              [this](const MatchFrame& f) { sent.push_back(f); },
              [this](const std::string& l) { log += l + "\n"; }) {}
    // The wall-clock second at which the run starts. Sent times are this plus elapsed virtual
    // seconds: after advance(2000) the time answer is kNow + 2.
    static constexpr std::int64_t kNow = 1'700'000'000;
    // A client request is a zeroed frame with the command at byte 3 and the id little-endian at
    // 16..19. request(72, 1001) puts E9 03 there.
    MatchFrame request(int cmd, std::uint32_t id) {
        MatchFrame f{};
        f[3] = static_cast<std::uint8_t>(cmd);
        for (int i = 0; i < 4; ++i) f[16 + i] = static_cast<std::uint8_t>(id >> (8 * i));
        return f;
    }
    std::vector<MatchFrame> of(int cmd) const { return nettest::framesOf(sent, cmd); }
    platform::VirtualRuntime rt;
    std::shared_ptr<peer::MatchScript> script;
    std::vector<MatchFrame> sent;
    std::string log;
    peer::MatchRun run;
};

// Match 1001 starts 90 s after kNow. Match 1003 has no start, so a sign-up to it is refused.
const char* kHeader =
    "config match-config.xml\nroombase 500\n"
    "match id=1001 start=+90 duration=1800 players=120\n"
    "match id=1003 start=none duration=3600 players=64\n";

TEST(MatchRun, ConfigurationAndListFrames) {
    MatchRunOn r(std::string(kHeader) +
                 "0ms config\n0ms time\n0ms param seconds=30\n0ms list\n0ms own\n");
    // Every step waits 0 ms, so start() sends all five frames at once, in script order.
    r.run.start();
    ASSERT_EQ(r.sent.size(), 5u);
    const MatchFrame& cfg = r.sent[0];
    EXPECT_EQ(cfg[3], 80);
    EXPECT_EQ(cfg[260], 7);
    EXPECT_EQ(cfg[261], 9);
    const std::string body = r.script->configBody;
    EXPECT_EQ(textAt(cfg, 16, 32), platform::md5Hex(body.data(), body.size()));
    const std::string url = "http://127.0.0.1:5/match-config.xml";
    EXPECT_EQ(textAt(cfg, 48, 208), url);
    EXPECT_EQ(cfg[48 + url.size()], 0);
    // The room base is a 32-bit value 4 bytes past the URL's terminating zero.
    EXPECT_EQ(le32(cfg, 48 + url.size() + 4), 500u);
    EXPECT_EQ(le32(r.sent[1], 16), static_cast<std::uint32_t>(MatchRunOn::kNow));
    EXPECT_EQ(le32(r.sent[2], 16), 30u);
    const MatchFrame& list = r.sent[3];
    // The count is at byte 16, then 14-byte entries: id, start, duration (4 bytes each) and
    // players (2). The second entry's id is at 31 and its start at 35.
    EXPECT_EQ(list[16], 2);
    EXPECT_EQ(le32(list, 17), 1001u);
    EXPECT_EQ(le32(list, 21), static_cast<std::uint32_t>(MatchRunOn::kNow + 90));
    EXPECT_EQ(le32(list, 25), 1800u);
    EXPECT_EQ(le16(list, 29), 120);
    EXPECT_EQ(le32(list, 35), 0xFFFFFFFFu);  // no start time
    EXPECT_EQ(r.sent[4][16], 0);             // nothing signed up yet
    EXPECT_TRUE(r.run.finished());
}

TEST(MatchRun, SignUpRankingAndTimeRequestsAreAnswered) {
    MatchRunOn r(std::string(kHeader) + "0ms await-signup match=1001\n0ms own\n" +
                 "0ms ranking match=1001 rows=\"a:9,b:8,c:7,d:6,e:5,f:4,me:3,h:2\"\n");
    r.run.start();
    // An await-signup at the head of the script holds back every later step until a sign-up
    // arrives.
    EXPECT_TRUE(r.sent.empty());
    EXPECT_FALSE(r.run.finished());
    r.rt.advance(2000);
    // Match 1003 has no start time, so the answer carries result 0 and the await stays open.
    r.run.onFrame(r.request(72, 1003).data());  // no start: refused
    r.run.onFrame(r.request(72, 1001).data());
    const auto answers = r.of(72);
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[0][24], 0);
    // Only the accepted sign-up ends the await. The own list and the ranking then go out inside
    // the same onFrame call, since their waits are 0 ms.
    EXPECT_EQ(answers[1][24], 1);
    EXPECT_EQ(le32(answers[1], 20), static_cast<std::uint32_t>(MatchRunOn::kNow + 90));
    // After the sign-up the match counts 1 signed player (16 bits at 25), with its player limit
    // 120 at 27.
    EXPECT_EQ(le16(answers[1], 25), 1);
    EXPECT_EQ(le32(answers[1], 27), 120u);
    EXPECT_EQ(textAt(answers[1], 31, 200), "报名成功");
    // The await is over: the own list names the match, then the ranking in two blocks.
    const auto own = r.of(74);
    ASSERT_EQ(own.size(), 1u);
    EXPECT_EQ(own[0][16], 1);
    EXPECT_EQ(le32(own[0], 17), 1001u);
    auto ranks = r.of(79);
    ASSERT_EQ(ranks.size(), 2u);
    // Eight rows come in blocks of at most six. Each block has its first rank at 24, its row count
    // at 26, then rows of 36 bytes with the name at 28 and the score at 60. Row index 5 is "f",
    // with score 4.
    EXPECT_EQ(le16(ranks[0], 24), 1);
    EXPECT_EQ(le16(ranks[0], 26), 6);
    EXPECT_EQ(textAt(ranks[0], 28, 32), "a");
    EXPECT_EQ(le32(ranks[0], 60 + 36 * 5), 4u);
    EXPECT_EQ(le16(ranks[1], 24), 7);
    EXPECT_EQ(le16(ranks[1], 26), 2);
    EXPECT_EQ(textAt(ranks[1], 28, 32), "player1");  // "me" is the client's account
    EXPECT_TRUE(r.run.finished());
    // The client asks again: the ranking comes again; the time is the server's clock.
    r.run.onFrame(r.request(79, 1001).data());
    // A repeated ranking request sends both blocks again, two more frames.
    EXPECT_EQ(r.of(79).size(), 4u);
    r.run.onFrame(r.request(81, 0).data());
    EXPECT_EQ(le32(r.of(81).at(0), 16), static_cast<std::uint32_t>(MatchRunOn::kNow + 2));
}

TEST(MatchRun, AnAwaitThatTimesOutGoesOn) {
    MatchRunOn r(std::string(kHeader) + "0ms await-signup timeout=5000\n0ms list\n");
    r.run.start();
    // The timeout is 5000 ms: at 4000 the following list step has not run, and at 6000 it has.
    r.rt.advance(4000);
    EXPECT_TRUE(r.of(82).empty());
    r.rt.advance(2000);
    EXPECT_EQ(r.of(82).size(), 1u);
    EXPECT_NE(r.log.find("await-signup timed out"), std::string::npos);
}

TEST(MatchRun, TheRoundFromStartToChampion) {
    MatchRunOn r(std::string(kHeader) +
                 "100ms start match=1001 text=\"开始了\"\n"
                 "100ms score match=1001 place=3 score=120\n"
                 "100ms final match=1001 place=2 score=260\n"
                 "0ms end match=1001\n"
                 "0ms champion match=1001 name=小周 prize=\"5000金币\"\n"
                 "0ms next match=1001 start=+3600 duration=1200\n"
                 "0ms count match=1001 signed=12 players=40\n"
                 "0ms notice text=\"公告\"\n");
    r.run.start();
    // Waits of 100, 100 and 100 ms put the last steps at 300 ms, well inside the 1000 ms advanced.
    r.rt.advance(1000);
    ASSERT_TRUE(r.run.finished()) << r.log;
    const auto states = r.of(75);
    ASSERT_EQ(states.size(), 2u);
    // The start step's state byte is 1, with its text from 25. The end step sends state 2.
    EXPECT_EQ(states[0][24], 1);
    EXPECT_EQ(textAt(states[0], 25, 231), "开始了");
    EXPECT_EQ(states[1][24], 2);
    const MatchFrame score = r.of(77).at(0);
    EXPECT_EQ(le32(score, 24), 3u);
    EXPECT_EQ(le32(score, 28), 120u);
    EXPECT_EQ(le32(r.of(78).at(0), 24), 2u);
    const MatchFrame champ = r.of(89).at(0);
    // The champion frame carries the round's start time from the header, because the next step
    // that moves it comes after.
    EXPECT_EQ(le32(champ, 20), static_cast<std::uint32_t>(MatchRunOn::kNow + 90));
    EXPECT_EQ(textAt(champ, 24, 32), "小周");
    EXPECT_EQ(textAt(champ, 56, 200), "5000金币");
    const MatchFrame next = r.of(83).at(0);
    EXPECT_EQ(le32(next, 20), static_cast<std::uint32_t>(MatchRunOn::kNow + 3600));
    EXPECT_EQ(le32(next, 24), 1200u);
    const MatchFrame count = r.of(87).at(0);
    // The count frame uses the start the preceding next step set, kNow + 3600.
    EXPECT_EQ(le32(count, 20), static_cast<std::uint32_t>(MatchRunOn::kNow + 3600));
    EXPECT_EQ(le16(count, 24), 12);
    EXPECT_EQ(le32(count, 26), 40u);
    EXPECT_EQ(textAt(r.of(93).at(0), 16, 240), "公告");
}

// GET `path` from 127.0.0.1:port with a blocking socket; the whole answer.
std::string httpGet(int port, const std::string& path) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<std::uint16_t>(port));
    // A refused connection gives an empty answer, so the caller's checks on it fail without a
    // crash.
    if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        ::close(fd);
        return {};
    }
    // HTTP/1.0 lets the server close after its answer; the read loop below ends on that close or
    // on an error.
    const std::string req = "GET " + path + " HTTP/1.0\r\nHost: 127.0.0.1\r\n\r\n";
    ::send(fd, req.data(), req.size(), MSG_NOSIGNAL);
    std::string out;
    char buf[4096];
    for (ssize_t n; (n = ::recv(fd, buf, sizeof buf, 0)) > 0;)
        out.append(buf, static_cast<std::size_t>(n));
    ::close(fd);
    return out;
}

TEST(MatchProgram, ServesTheConfigurationAndPlaysTheMatchOnTheWire) {
    nettest::TempDir dir;
    const std::string file = dir.path + "/match.txt";
    {
        std::istringstream in(support::fileText(scriptsDir() + "/match.txt"));
        std::ofstream out(file);
        for (std::string l; std::getline(in, l);) {
            // A step line begins with a digit and holds "ms ". Its wait is set to zero, so
            // "90000ms start ..." becomes "0ms start ..." and the match plays at once.
            const std::size_t ms = l.find("ms ");
            if (!l.empty() && l[0] >= '0' && l[0] <= '9' && ms != std::string::npos)
                l = "0" + l.substr(ms);
            out << l << "\n";
        }
        // The config file goes next to the copied script, where the script's config name is
        // resolved.
        std::ofstream(dir.path + "/match-config.xml", std::ios::binary)
            << support::fileText(scriptsDir() + "/match-config.xml");
    }
    platform::PollRuntime rt;
    nettest::Child server{rt};
    // Port 0 lets the system choose a port; the server names it in its "listening " line, and the
    // number starts after those 10 characters.
    ASSERT_TRUE(server.start({RAVOLT_SERVER_PATH, "--port", "0", "--match", file}));
    ASSERT_TRUE(
        rt.runUntil([&] { return !server.lines("listening ").empty(); }, support::kOutcomeWaitMs))
        << server.output;
    const int port = std::stoi(server.lines("listening ").at(0).substr(10));
    platform::PosixSocket sock{rt};
    std::vector<MatchFrame> frames;
    std::vector<std::uint8_t> got;
    // TCP can split or join frames, so bytes are gathered and cut into whole 272-byte frames.
    sock.onDataArrival = [&](const std::uint8_t* d, std::size_t n) {
        got.insert(got.end(), d, d + n);
        while (got.size() >= 272) {
            MatchFrame f;
            std::copy_n(got.begin(), 272, f.begin());
            got.erase(got.begin(), got.begin() + 272);
            frames.push_back(f);
        }
    };
    ASSERT_TRUE(nettest::connectLoopback(rt, sock, port));
    MatchFrame login{};
    // Command 18 with the account "q" starts the script on the server.
    login[3] = 18;
    login[16] = 'q';
    sock.SendData(login.data(), login.size());
    auto has = [&](int cmd) {
        for (const auto& f : frames)
            if (f[3] == cmd)
                return true;
        return false;
    };
    // The list frame (82) arrives after the config frame in the opening steps, so waiting for it
    // means command 80 has arrived too.
    ASSERT_TRUE(rt.runUntil([&] { return has(82); }, support::kOutcomeWaitMs)) << server.output;
    // The configuration address and digest of command 80, fetched as the client fetches it.
    MatchFrame cfg{};
    for (const auto& f : frames)
        if (f[3] == 80)
            cfg = f;
    const std::string url = textAt(cfg, 48, 208);
    ASSERT_EQ(url.rfind("http://127.0.0.1:", 0), 0u) << url;
    const std::size_t slash = url.find('/', 17);
    const int httpPort = std::stoi(url.substr(17, slash - 17));
    const std::string answer = httpGet(httpPort, url.substr(slash));
    const std::size_t head = answer.find("\r\n\r\n");
    ASSERT_NE(head, std::string::npos) << answer;
    EXPECT_EQ(answer.rfind("HTTP/1.0 200 OK", 0), 0u);
    const std::string body = answer.substr(head + 4);
    EXPECT_EQ(body, support::fileText(scriptsDir() + "/match-config.xml"));
    EXPECT_EQ(platform::md5Hex(body.data(), body.size()), textAt(cfg, 16, 32));
    // Only the config's own path is served; any other path gets a 404.
    EXPECT_EQ(httpGet(httpPort, "/other.xml").rfind("HTTP/1.0 404", 0), 0u);
    // The client signs up; the match plays to its champion.
    MatchFrame signUp{};
    signUp[3] = 72;
    // 1001 is 0x03E9, sent low byte first.
    signUp[16] = 0xE9;  // 1001
    signUp[17] = 0x03;
    sock.SendData(signUp.data(), signUp.size());
    ASSERT_TRUE(
        rt.runUntil([&] { return server.hasLine("match script done"); }, support::kOutcomeWaitMs))
        << server.output;
    // The count frame can still be on its way after the server logs the script's end, so it gets
    // its own wait.
    ASSERT_TRUE(rt.runUntil([&] { return has(87); }, support::kOutcomeWaitMs));
    for (int cmd : {80, 81, 90, 82, 74, 93, 72, 75, 77, 79, 78, 89, 83, 87})
        EXPECT_TRUE(has(cmd)) << cmd;
    EXPECT_TRUE(server.hasLine("http GET /match-config.xml 200"));
    server.stop();
}

}  // namespace
