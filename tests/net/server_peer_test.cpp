// The stand-in game server: its frames, its log, and the real process on loopback.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "net/net_support.h"
#include "net/process_support.h"
#include "platform/poll_runtime.h"
#include "platform/posix_socket.h"
#include "server.h"
#include "support/waits.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// The command is 16 bits, high byte first, in bytes 2 and 3: 0x0112 puts 0x01 at 2 and 0x12 at 3.
peer::Frame frameOf(int cmd) {
    peer::Frame f{};
    f[2] = static_cast<std::uint8_t>(cmd >> 8);
    f[3] = static_cast<std::uint8_t>(cmd);
    return f;
}

// Reads the whole file. A file that cannot be opened gives an empty string.
std::string fileText(const std::filesystem::path& file) {
    std::ifstream in(file);
    return {std::istreambuf_iterator<char>(in), {}};
}

// "secret" in hex: must never appear in a log line.
const std::string kSecretHex = "736563726574";

TEST(StandInServer, LogMasksThePasswordAreaOfLoginAndReconnectFrames) {
    struct Row {
        int cmd;
        bool masked;
    };
    for (const Row r :
         {Row{18, true}, Row{28, true}, Row{24, false}, Row{19, false}, Row{0x0112, false}}) {
        peer::Frame f = frameOf(r.cmd);
        f[6] = 4;
        // The account has a control byte, which the masked line shows escaped as \x01.
        const char account[] = "bob\x01";
        std::copy(account, account + 4, f.begin() + 16);
        const char secret[] = "secret";
        std::copy(secret, secret + 6, f.begin() + 32);
        // Byte 259 is the last byte of the masked area, so "ab" is hidden when masked. Bytes 260
        // and 261 are the echo, 0x12 and 0x34, shown as 18,52.
        f[259] = 0xAB;
        f[260] = 0x12;
        f[261] = 0x34;
        std::string line = peer::describeFrame(f.data());
        SCOPED_TRACE(line.substr(0, 40));
        // Each line starts with the command, the seat from byte 6 and the echo in decimal, then
        // the bytes.
        EXPECT_EQ(line.rfind("cmd=" + std::to_string(r.cmd) + " seat=4 echo=18,52 bytes=", 0), 0u);
        EXPECT_EQ(line.find(kSecretHex) == std::string::npos, r.masked);
        EXPECT_EQ(line.find("ab1234") == std::string::npos, r.masked);
        EXPECT_EQ(line.find(" account=bob\\x01") != std::string::npos, r.masked);
        // Bytes outside 16..259 are always shown.
        EXPECT_NE(line.find("1234"), std::string::npos);
    }
}

TEST(StandInServer, LoginReplyCarriesResultTurnTimeAndAddress) {
    peer::ServerOptions o;
    o.loginResult = 3;
    o.minTurnSeconds = 12;
    o.adUrl = "http://ad.test/p";
    o.echo[0] = 7;
    o.echo[1] = 9;
    peer::Frame f = peer::loginReply(o);
    // Byte 11 carries the turn time, byte 15 the result, and the ad URL runs from byte 16,
    // zero-terminated.
    EXPECT_EQ(peer::frameCommand(f.data()), 18);
    EXPECT_EQ(f[11], 12);
    EXPECT_EQ(f[15], 3);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&f[16])), "http://ad.test/p");
    EXPECT_EQ(f[16 + o.adUrl.size()], 0);
    EXPECT_EQ(f[260], 7);
    EXPECT_EQ(f[261], 9);
    o.reconnectResult = 0;
    peer::Frame r = peer::reconnectReply(o);
    EXPECT_EQ(peer::frameCommand(r.data()), 29);
    EXPECT_EQ(r[15], 0);
}

TEST(StandInServer, OptionsAreCheckedStrictly) {
    struct Row {
        std::vector<std::string> args;
        bool ok;
    };
    // Only the first row is valid. The others are refused for a port above 65535, a missing value,
    // an echo without its second number, a 101-character ad URL, an unknown option, and a --script
    // that is missing or empty.
    const std::vector<Row> rows = {
        {{"--login-result", "2", "--min-turn", "9", "--echo", "1,2", "--drop-after-ms", "500"},
         true},
        {{"--port", "70000"}, false},
        {{"--login-result"}, false},
        {{"--echo", "1"}, false},
        {{"--ad-url", std::string(101, 'a')}, false},
        {{"--bogus"}, false},
        {{"--script"}, false},
        {{"--script", ""}, false},
    };
    for (const auto& r : rows) {
        // argv[0] is the program's name, so parseOptions reads the options from index 1.
        std::vector<std::string> all = {"ravolt-server"};
        all.insert(all.end(), r.args.begin(), r.args.end());
        std::vector<char*> argv;
        // std::string::data() gives a writable char* here. The pointers stay valid while `all`
        // lives and is not resized.
        for (auto& a : all) argv.push_back(a.data());
        peer::ServerOptions o;
        std::string error;
        EXPECT_EQ(peer::parseOptions(static_cast<int>(argv.size()), argv.data(), o, error), r.ok)
            << all[1];
        if (r.ok) {
            EXPECT_EQ(o.loginResult, 2);
            EXPECT_EQ(o.minTurnSeconds, 9);
            EXPECT_EQ(o.dropAfterMs, 500);
        }
    }
}

// A refused value is named in the line, with what the option takes.
TEST(StandInServer, ARefusedValueIsNamedWithWhatTheOptionTakes) {
    const struct {
        std::vector<std::string> args;
        std::string error;
    } rows[] = {
        {{"--turn-seconds", "120"},
         "bad value for --turn-seconds: 120: it takes a whole number "
         "from 1 to 99"},
        {{"--turn-seconds", "0"},
         "bad value for --turn-seconds: 0: it takes a whole number from "
         "1 to 99"},
        {{"--turn-seconds", "abc"},
         "bad value for --turn-seconds: abc: it takes a whole number "
         "from 1 to 99"},
        {{"--seed", "abc"},
         "bad value for --seed: abc: it takes a whole number from 0 to "
         "4294967295"},
        {{"--seed", "4294967296"},
         "bad value for --seed: 4294967296: it takes a whole number "
         "from 0 to 4294967295"},
        {{"--port", "70000"},
         "bad value for --port: 70000: it takes a whole number from 0 to "
         "65535"},
        {{"--echo", "1"},
         "bad value for --echo: 1: it takes two whole numbers from 0 to 255 "
         "with a comma between them"},
        {{"--turn-seconds"}, "--turn-seconds needs a value"},
        {{"--keep-last-log"}, "--keep-last-log needs a --log file"},
        {{"--table", "--log", "-", "--keep-last-log"}, "--keep-last-log needs a --log file"},
    };
    // Each row must be refused with exactly this message. --keep-last-log is refused both with no
    // --log and with "--log -" (standard output).
    for (const auto& row : rows) {
        std::vector<std::string> all = {"ravolt-server"};
        all.insert(all.end(), row.args.begin(), row.args.end());
        std::vector<char*> argv;
        for (auto& a : all) argv.push_back(a.data());
        peer::ServerOptions o;
        std::string error;
        EXPECT_FALSE(peer::parseOptions(static_cast<int>(argv.size()), argv.data(), o, error));
        EXPECT_EQ(error, row.error);
    }
}

// The real program: login and reconnect replies by option, silent keep-alive, masked log,
// and a dropped connection on request.
struct ServerProcess : ::testing::Test {
    platform::PollRuntime rt;
    nettest::Child server{rt};
    platform::PosixSocket sock{rt};
    Bytes got;
    // Set by the socket's close callback when the server drops the connection.
    bool closed = false;

    void startServer(const std::vector<std::string>& options) {
        std::vector<std::string> argv = {RAVOLT_SERVER_PATH};
        argv.insert(argv.end(), options.begin(), options.end());
        ASSERT_TRUE(server.start(argv));
        // Waits for the server's first full output line before reading the port from its
        // "listening " line.
        ASSERT_TRUE(rt.runUntil([&] { return server.hasLine("\n"); }, support::kOutcomeWaitMs));
        int port = std::stoi(server.lines("listening ").at(0).substr(10));
        // The callbacks are set before connecting, so no early byte or close is missed.
        sock.onDataArrival = [&](const std::uint8_t* d, std::size_t n) {
            got.insert(got.end(), d, d + n);
        };
        sock.onClose = [&] { closed = true; };
        ASSERT_TRUE(nettest::connectLoopback(rt, sock, port));
    }
    void sendFrame(peer::Frame f) { sock.SendData(f.data(), f.size()); }
};

TEST_F(ServerProcess, AnswersLoginAndReconnectAndLogsEveryFrame) {
    startServer({"--login-result", "2", "--min-turn", "7", "--ad-url", "http://ad.test",
                 "--reconnect-result", "0", "--echo", "5,6", "--commands"});
    peer::Frame login = frameOf(18);
    login[14] = 1;
    const char secret[] = "secret";
    std::copy(secret, secret + 6, login.begin() + 32);
    // Cut in two pieces: the server reassembles the frame.
    sock.SendData(login.data(), 100);
    rt.pump();
    sock.SendData(login.data() + 100, 172);
    ASSERT_TRUE(rt.runUntil([&] { return got.size() >= 272; }, support::kOutcomeWaitMs));
    EXPECT_EQ(got[3], 18);
    EXPECT_EQ(got[11], 7);
    EXPECT_EQ(got[15], 2);
    // The reply's ad URL starts at byte 16, and 'h' is its first letter.
    EXPECT_EQ(got[16], 'h');
    EXPECT_EQ(got[260], 5);

    peer::Frame keepAlive = frameOf(24);
    keepAlive[6] = 2;
    sendFrame(keepAlive);
    peer::Frame reconnect = frameOf(28);
    std::copy(secret, secret + 6, reconnect.begin() + 32);
    reconnect[268] = 0x78;
    sendFrame(reconnect);
    // Two replies make 544 bytes. The keep-alive got no answer, so the count stops there.
    ASSERT_TRUE(rt.runUntil([&] { return got.size() >= 544; }, support::kOutcomeWaitMs));
    EXPECT_EQ(got.size(), 544u);  // nothing answered the keep-alive
    EXPECT_EQ(got[272 + 3], 29);
    EXPECT_EQ(got[272 + 15], 0);

    ASSERT_TRUE(
        rt.runUntil([&] { return server.lines("recv ").size() == 3; }, support::kOutcomeWaitMs));
    auto recv = server.lines("recv ");
    EXPECT_NE(recv[0].find("cmd=18 seat=0"), std::string::npos);
    // The keep-alive's seat 2 is shown, and its echo bytes, left zero, show as 0,0.
    EXPECT_NE(recv[1].find("cmd=24 seat=2 echo=0,0"), std::string::npos);
    EXPECT_NE(recv[2].find("cmd=28"), std::string::npos);
    EXPECT_EQ(server.output.find(kSecretHex), std::string::npos);
    // The room key (byte 268) is outside the masked area.
    EXPECT_NE(recv[2].find("78000000", 2 * 268), std::string::npos);

    // A "drop" line on the server's standard input makes it close the connection.
    server.write("drop\n");
    ASSERT_TRUE(rt.runUntil([&] { return closed; }, support::kOutcomeWaitMs));
    EXPECT_EQ(sock.State(), platform::SocketState::Closed);
}

TEST_F(ServerProcess, DropsTheClientOnScheduleAfterTheLogin) {
    startServer({"--drop-after-ms", "50"});
    sendFrame(frameOf(18));
    ASSERT_TRUE(rt.runUntil([&] { return closed; }, support::kOutcomeWaitMs));
    // Exactly one reply came before the scheduled drop, with the default login result 1.
    EXPECT_EQ(got.size(), 272u);
    EXPECT_EQ(got[15], 1);
    EXPECT_TRUE(server.hasLine("drop on schedule"));
}

// With --keep-last-log, started by hand: the logs move only when the game starts (with no
// table, the login's answer), a server ended before leaves them as they were and removes its
// own, and no link at the log's names is ever written through.
TEST_F(ServerProcess, KeepsTheLastLogUntilTheGameStartsAndFollowsNoLink) {
    namespace fs = std::filesystem;
    nettest::TempDir dir;
    const fs::path log = fs::path(dir.path) / "x.log";
    const fs::path target = fs::path(dir.path) / "the player's file";
    std::ofstream(target) << "kept\n";
    std::ofstream(log) << "the last game\n";
    // Links to the player's file sit at both names the server moves logs to.
    fs::create_symlink(target, log.string() + ".new");
    fs::create_symlink(target, log.string() + ".1");
    startServer({"--log", log.string(), "--keep-last-log"});
    // The server must replace the link at <log>.new when it starts, not write through it.
    ASSERT_FALSE(fs::is_symlink(log.string() + ".new")) << "a link was left at <log>.new";
    EXPECT_EQ(fileText(log), "the last game\n") << "moved before the game started";
    sendFrame(frameOf(18));
    ASSERT_TRUE(rt.runUntil([&] { return got.size() >= 272; }, support::kOutcomeWaitMs));
    // After the login, the log holds the new game's lines. The old log has replaced the link at
    // .1, .new is gone, and the linked file is unchanged.
    EXPECT_NE(fileText(log).find("recv client=1 cmd=18 "), std::string::npos);
    EXPECT_FALSE(fs::is_symlink(log.string() + ".1"));
    EXPECT_EQ(fileText(log.string() + ".1"), "the last game\n");
    EXPECT_FALSE(fs::exists(log.string() + ".new"));
    EXPECT_EQ(fileText(target), "kept\n");
}

TEST_F(ServerProcess, EndedBeforeTheGameStartsLeavesTheLogsAsTheyWere) {
    namespace fs = std::filesystem;
    // The same check runs for each of the three signals, each with its own folder and server.
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signal);
        nettest::TempDir dir;
        const fs::path log = fs::path(dir.path) / "x.log";
        std::ofstream(log) << "the last game\n";
        std::ofstream(log.string() + ".1") << "the one before\n";
        nettest::Child one{rt};
        ASSERT_TRUE(
            one.start({RAVOLT_SERVER_PATH, "--table", "--log", log.string(), "--keep-last-log"}));
        ASSERT_TRUE(
            rt.runUntil([&] { return one.hasLine("listening "); }, support::kOutcomeWaitMs));
        // While the server runs, the game is written to <log>.new. The signal must remove it and
        // leave the log and .1 as they were.
        ASSERT_TRUE(fs::exists(log.string() + ".new"));
        ::kill(one.pid(), signal);
        ASSERT_TRUE(one.waitEnded(support::kOutcomeWaitMs));
        // The server ends by the signal itself, not by an exit call.
        EXPECT_TRUE(WIFSIGNALED(one.status) && WTERMSIG(one.status) == signal);
        EXPECT_EQ(fileText(log), "the last game\n");
        EXPECT_EQ(fileText(log.string() + ".1"), "the one before\n");
        EXPECT_FALSE(fs::exists(log.string() + ".new"));
    }
}

// What is at the log's name and is not a file of the player's is never moved nor written
// through: a link (as /dev/stdout is) or a folder stops the server at once with one line, and
// stays as it was. A server that does start is given a login, the moment the logs move.
TEST_F(ServerProcess, WhatIsNotAFileOfThePlayersAtTheLogsNameIsNeverMoved) {
    namespace fs = std::filesystem;
    struct Row {
        const char* what;
        std::function<void(const fs::path& log, const fs::path& target)> make;
        const char* said;
    };
    const Row rows[] = {
        {"a link to the player's file",
         [](const fs::path& log, const fs::path& target) { fs::create_symlink(target, log); },
         " is a link: a log is never written through one, nor moved"},
        {"a folder", [](const fs::path& log, const fs::path&) { fs::create_directory(log); },
         " is a folder"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        nettest::TempDir dir;
        const fs::path log = fs::path(dir.path) / "x.log";
        const fs::path target = fs::path(dir.path) / "the player's file";
        std::ofstream(target) << "kept\n";
        row.make(log, target);
        // Kept so the check below can show the name still holds the same kind of entry.
        const auto before = fs::symlink_status(log).type();
        nettest::Child one{rt};
        ASSERT_TRUE(
            one.start({RAVOLT_SERVER_PATH, "--log", log.string(), "--keep-last-log"}, true));
        ASSERT_TRUE(
            support::serveUntil(rt, [&] { return one.ended() || one.hasLine("listening "); }));
        // A server that does start gets a login, which is when the logs move. Either path must end
        // with status 1 and exactly the one line.
        if (!one.ended()) {
            const int port = std::stoi(one.lines("listening ").at(0).substr(10));
            platform::PosixSocket client{rt};
            std::size_t answered = 0;
            client.onDataArrival = [&](const std::uint8_t*, std::size_t n) { answered += n; };
            ASSERT_TRUE(nettest::connectLoopback(rt, client, port));
            peer::Frame login = frameOf(18);
            client.SendData(login.data(), login.size());
            ASSERT_TRUE(rt.runUntil([&] { return answered >= 272; }, support::kOutcomeWaitMs));
            one.stop();
        }
        EXPECT_TRUE(WIFEXITED(one.status) && WEXITSTATUS(one.status) == 1) << one.output;
        EXPECT_EQ(one.output, "ravolt-server: the log " + log.string() + row.said +
                                  " (name a file, or - for standard output)\n");
        EXPECT_EQ(fs::symlink_status(log).type(), before) << "the log's name changed";
        EXPECT_FALSE(fs::exists(fs::symlink_status(log.string() + ".1"))) << "moved to <log>.1";
        EXPECT_FALSE(fs::exists(fs::symlink_status(log.string() + ".new")));
        EXPECT_EQ(fileText(target), "kept\n");
    }
}

// A game's log an earlier server left at <log>.new (its move failed, or it was killed) is kept by
// the next start, moved aside and said; a second server started on a log another still writes
// ends at once, leaving the first one's <log>.new as it is.
TEST_F(ServerProcess, AGameLogLeftAtNewIsKeptAndASecondServerLeavesTheFirstsAlone) {
    namespace fs = std::filesystem;
    nettest::TempDir dir;
    const fs::path log = fs::path(dir.path) / "x.log";
    const std::string fresh = log.string() + ".new";
    // A leftover <log>.new from an earlier server, before any server starts.
    std::ofstream(fresh) << "a game the server said it kept\n";
    nettest::Child first{rt};
    ASSERT_TRUE(first.start({RAVOLT_SERVER_PATH, "--log", log.string(), "--keep-last-log"}, true));
    ASSERT_TRUE(rt.runUntil([&] { return first.hasLine("listening "); }, support::kOutcomeWaitMs));
    // The first server moves the leftover to <log>.new.1 and says so, then writes its own
    // <log>.new.
    EXPECT_EQ(fileText(fresh + ".1"), "a game the server said it kept\n");
    EXPECT_NE(first.output.find("ravolt-server: a log an earlier server left at " + fresh +
                                " is kept as " + fresh + ".1\n"),
              std::string::npos)
        << first.output;
    ASSERT_TRUE(fs::exists(fresh));
    // The inode of the first server's <log>.new, to check that the second server neither removes
    // nor replaces it.
    struct stat made {};
    ASSERT_EQ(::stat(fresh.c_str(), &made), 0);

    nettest::Child second{rt};
    ASSERT_TRUE(second.start({RAVOLT_SERVER_PATH, "--log", log.string(), "--keep-last-log"}, true));
    ASSERT_TRUE(
        support::serveUntil(rt, [&] { return second.ended() || second.hasLine("listening "); }));
    second.stop();
    EXPECT_TRUE(WIFEXITED(second.status) && WEXITSTATUS(second.status) == 1) << second.output;
    EXPECT_EQ(second.output, "ravolt-server: the log " + log.string() +
                                 " is written by another server still going (it holds " +
                                 log.string() + ".lock): end it, or choose another log\n");
    struct stat still {};
    ASSERT_EQ(::stat(fresh.c_str(), &still), 0) << "the first server's log was removed";
    EXPECT_EQ(still.st_ino, made.st_ino);
    // The second server must not move the first one's file aside either.
    EXPECT_FALSE(fs::exists(fresh + ".2"));
    EXPECT_FALSE(first.ended());
}

// A write the file system refuses (the file size limit here, a full disk alike) is said once,
// with the system's reason; the server goes on.
TEST_F(ServerProcess, AFailedWriteOfTheLogIsSaidOnce) {
    nettest::TempDir dir;
    const std::string log = dir.path + "/x.log";
    nettest::Child one{rt};
    // At most 2 blocks of 512 bytes (or 1024, as the shell counts them): a few frames' lines.
    ASSERT_TRUE(one.start(
        {"/bin/sh", "-c", "ulimit -f 2 && exec \"$0\" \"$@\"", RAVOLT_SERVER_PATH, "--log", log},
        true));
    ASSERT_TRUE(rt.runUntil([&] { return one.hasLine("listening "); }, support::kOutcomeWaitMs));
    const int port = std::stoi(one.lines("listening ").at(0).substr(10));
    platform::PosixSocket client{rt};
    std::size_t answered = 0;
    client.onDataArrival = [&](const std::uint8_t*, std::size_t n) { answered += n; };
    ASSERT_TRUE(nettest::connectLoopback(rt, client, port));
    // Keep-alives, each a line of the log, and then a login whose answer says they were read.
    const peer::Frame keepAlive = frameOf(24), login = frameOf(18);
    const std::string said = "ravolt-server: the log " + log + " cannot be written: ";
    // Each round sends 8 keep-alives and a login. The login's reply means the keep-alives' lines
    // were written first, so after round 2 the log has gone past the limit, and answered reaches
    // round * 272.
    for (const std::size_t round : {1u, 2u}) {
        for (int i = 0; i < 8; ++i) client.SendData(keepAlive.data(), keepAlive.size());
        client.SendData(login.data(), login.size());
        ASSERT_TRUE(
            support::serveUntil(rt, [&] { return one.ended() || answered >= round * 272; }));
        ASSERT_FALSE(one.ended()) << "the server ended: " << one.status << "\n" << one.output;
    }
    ASSERT_TRUE(rt.runUntil([&] { return one.hasLine(said); }, support::kOutcomeWaitMs))
        << one.output;
    one.stop();
    const auto at = one.output.find(said);
    ASSERT_NE(at, std::string::npos) << one.output;
    // The text after the prefix, up to the end of the line, must be the system's reason for EFBIG
    // followed by ": it ends here".
    EXPECT_EQ(one.output.substr(at + said.size(), one.output.find('\n', at) - at - said.size()),
              std::string(std::strerror(EFBIG)) + ": it ends here");
    // A second search from just past the first finds nothing, so the failure is said only once.
    EXPECT_EQ(one.output.find(said, at + 1), std::string::npos) << "said more than once";
}

}  // namespace
