// The real client started by the stand-in lobby against the stand-in game server, directly and
// through Debian's microsocks; every process on 127.0.0.1, every wait bounded, every process
// ended when the test ends.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "net/process_support.h"
#include "platform/lobby_link_unix.h"
#include "platform/poll_runtime.h"
#include "support/temp_dir.h"
#include "support/waits.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kAccount = "player7";
constexpr const char* kPassword = "Pw0rd-e2e";
constexpr const char* kProxyUser = "relay";
constexpr const char* kProxyPass = "relay-pw9";

std::string hexOf(const std::string& text) {
    std::string hex;
    char two[3];
    for (unsigned char ch : text) {
        std::snprintf(two, sizeof two, "%02x", ch);
        hex += two;
    }
    return hex;
}

// The server's log line of a received frame whose bytes outside the masked 16..259 are all
// zero except `set` (index, value); `account` follows for the login and reconnect frames.
std::string frameLine(int client, int cmd, std::vector<std::pair<int, int>> set,
                      const char* account = nullptr) {
    std::string line = "recv client=" + std::to_string(client) + " cmd=" + std::to_string(cmd) +
                       " seat=0 echo=0,0 bytes=";
    for (int i = 0; i < 272; ++i) {
        if (account != nullptr && i >= 16 && i <= 259) {
            line += "**";
            continue;
        }
        int value = 0;
        for (auto [at, v] : set)
            if (at == i)
                value = v;
        char two[3];
        std::snprintf(two, sizeof two, "%02x", value);
        line += two;
    }
    if (account != nullptr)
        line += std::string(" account=") + account;
    return line;
}

struct Route {
    const char* name;
    bool proxy;
    // The lobby's first messages: the direct login step posts the connect notice before it
    // waits for the socket; through the proxy only the end of the handshake is posted.
    std::vector<int> firstMessages;
};
void PrintTo(const Route& r, std::ostream* os) {
    *os << r.name;
}

class ClientEndToEnd : public ::testing::TestWithParam<Route> {
  protected:
    platform::PollRuntime rt;
    nettest::Child server{rt};
    nettest::Child proxy{rt};
    nettest::Child lobby{rt};  // its standard error carries the client's as well
    const support::TempDir dir{"ravolt-e2e"};
    const fs::path folder = dir.path;
    pid_t clientPid = -1;

    void SetUp() override {
        std::string microsocks;
        if (GetParam().proxy) {
            microsocks = nettest::findProgram("microsocks");
            if (microsocks.empty())
                GTEST_SKIP() << "microsocks is not installed";
        }
        fs::create_directory(folder / "home");
        // Inherited by every child: the lobby passes its environment on to the client.
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        ::setenv("RAVOLT_WINDOW_DIR", (folder / "windows").c_str(), 1);  // made 0700 by the link
        ::setenv("RAVOLT_HOME", (folder / "home").c_str(), 1);
        ::setenv("RAVOLT_TRACE_SYSMSG", "1", 1);

        int serverPort = nettest::freeLowPort();
        // "drop" is typed on the server's standard input, a pipe here.
        ASSERT_TRUE(
            server.start({RAVOLT_SERVER_PATH, "--port", std::to_string(serverPort), "--commands"}));
        ASSERT_TRUE(
            rt.runUntil([&] { return server.hasLine("listening"); }, support::kOutcomeWaitMs));

        std::vector<std::string> args = {RAVOLT_LOBBY_PATH,
                                         "--client",
                                         RAVOLT_CLIENT_PATH,
                                         "--account",
                                         kAccount,
                                         "--server",
                                         "127.0.0.1",
                                         "--port",
                                         std::to_string(serverPort),
                                         "--base",
                                         (folder / "base").string()};
        if (GetParam().proxy) {
            int proxyPort = nettest::freeLowPort();
            ASSERT_TRUE(proxy.start({microsocks, "-i", "127.0.0.1", "-p", std::to_string(proxyPort),
                                     "-u", kProxyUser, "-P", kProxyPass},
                                    /*withStderr=*/true));
            ASSERT_TRUE(nettest::waitListening(proxyPort));
            args.insert(args.end(),
                        {"--proxy-type", "5", "--proxy-host", "127.0.0.1", "--proxy-port",
                         std::to_string(proxyPort), "--proxy-user", kProxyUser});
        }
        // The passwords reach the lobby through its environment only, never its arguments.
        ::setenv("RAVOLT_PASSWORD", kPassword, 1);
        if (GetParam().proxy)
            ::setenv("RAVOLT_PROXY_PASSWORD", kProxyPass, 1);
        const bool started = lobby.start(args, /*withStderr=*/true);
        ::unsetenv("RAVOLT_PASSWORD");
        ::unsetenv("RAVOLT_PROXY_PASSWORD");
        ASSERT_TRUE(started);
        ASSERT_TRUE(rt.runUntil([&] { return !lobby.lines("started client ").empty(); },
                                support::kOutcomeWaitMs))
            << lobby.output;
        clientPid = std::atoi(lobby.lines("started client ")[0].c_str() + 15);
        ASSERT_GT(clientPid, 0);
    }

    void TearDown() override {
        // The client is the lobby's child: ended first, while the lobby still reaps it, so its
        // id cannot have been reused.
        if (clientPid > 0 && !lobby.hasLine("client ended")) {
            ::kill(clientPid, SIGTERM);
            if (!rt.runUntil([&] { return lobby.hasLine("client ended"); }, 5000))
                ::kill(clientPid, SIGKILL);
            rt.runUntil([&] { return lobby.hasLine("client ended"); }, 2000);
        }
        lobby.stop();
        proxy.stop();
        server.stop();
        if (HasFailure())
            std::printf("--- server\n%s--- lobby and client\n%s--- proxy\n%s",
                        server.output.c_str(), lobby.output.c_str(), proxy.output.c_str());
    }

    bool waitFor(const std::function<bool()>& done, std::int64_t maxMs) {
        return rt.runUntil(done, maxMs);
    }

    // The numbers of the window messages the lobby received, in order.
    std::vector<int> lobbyReceived() const {
        std::vector<int> found;
        for (const auto& l : lobby.lines("received ")) found.push_back(std::atoi(l.c_str() + 9));
        return found;
    }
};

TEST_P(ClientEndToEnd, LoginKeepAliveReconnectionAndLeave) {
    // Login: the exact frame, answered; the lobby hears of the connect and the login.
    const std::string login = frameLine(1, 18, {{3, 18}, {14, 1}}, kAccount);
    ASSERT_TRUE(waitFor([&] { return server.hasLine("sent client=1 cmd=18 result=1"); },
                        support::kOutcomeWaitMs));
    ASSERT_EQ(server.lines("recv client=1 ").size(), 1u);
    EXPECT_EQ(server.lines("recv client=1 ")[0], login);
    ASSERT_TRUE(waitFor([&] { return lobby.hasLine("sysmsg 0 连接服务器成功！"); },
                        support::kOutcomeWaitMs));
    std::vector<int> messages = lobbyReceived();
    std::erase(messages, 274);  // the restore request of start-up
    ASSERT_GE(messages.size(), GetParam().firstMessages.size());
    messages.resize(GetParam().firstMessages.size());
    EXPECT_EQ(messages, GetParam().firstMessages);

    // Keep-alive: frames keep going out. Their 5 s interval is the main timer's, checked on the
    // virtual clock: the moments a loaded machine lets this test see them say nothing of it.
    auto keepAlives = [&] { return server.lines("recv client=1 cmd=24 ").size(); };
    ASSERT_TRUE(waitFor([&] { return keepAlives() >= 2; }, support::kOutcomeWaitMs));
    EXPECT_EQ(server.lines("recv client=1 cmd=24 ")[0], frameLine(1, 24, {{3, 24}}));

    // The server drops the connection: the client comes back with the reconnect frame.
    server.write("drop\n");
    ASSERT_TRUE(waitFor([&] { return server.hasLine("sent client=2 cmd=29 result=1"); },
                        support::kOutcomeWaitMs));
    ASSERT_FALSE(server.lines("recv client=2 ").empty());
    EXPECT_EQ(server.lines("recv client=2 ")[0], frameLine(2, 28, {{3, 28}, {14, 1}}, kAccount));
    EXPECT_TRUE(waitFor([&] { return lobby.hasLine("sysmsg 0 正在重连服务器，请等待...！"); },
                        support::kOutcomeWaitMs));

    // The lobby's leave request: the leave frame goes out and the lobby gets its answer.
    lobby.write("1024\n");
    ASSERT_TRUE(waitFor([&] { return lobby.hasLine("received 1024 "); }, support::kOutcomeWaitMs));
    ASSERT_TRUE(
        waitFor([&] { return server.hasLine("recv client=2 cmd=16 "); }, support::kOutcomeWaitMs));
    std::vector<std::string> after = server.lines("recv client=2 ");
    EXPECT_EQ(after.back(), frameLine(2, 16, {{3, 16}, {14, 1}}));
    EXPECT_TRUE(waitFor([&] { return server.hasLine("close client=2 peer closed"); },
                        support::kOutcomeWaitMs));

    // Through the proxy, both the login and the reconnection were relayed by it.
    if (GetParam().proxy) {
        std::size_t relayed = 0;
        for (const auto& l : lobby.lines("sysmsg 0 "))
            relayed += l == "sysmsg 0 连接代理服务器成功！";
        EXPECT_EQ(relayed, 2u);
    }

    // Nothing crashed, and the passwords never showed, not even in the process listing.
    EXPECT_FALSE(lobby.hasLine("client ended"));
    auto procFile = [](pid_t pid, const char* name) {
        std::ifstream in("/proc/" + std::to_string(pid) + "/" + name, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    // The lobby took the passwords out of its environment, overwritten, before starting the
    // client.
    for (pid_t pid : {clientPid, lobby.pid()})
        for (const char* name : {"cmdline", "environ"}) {
            const std::string text = procFile(pid, name);
            EXPECT_FALSE(text.empty()) << name;
            for (const std::string secret : {kPassword, kProxyPass})
                EXPECT_EQ(text.find(secret), std::string::npos) << pid << " " << name;
        }
    for (const std::string* out : {&server.output, &lobby.output, &proxy.output})
        for (const std::string secret : {kPassword, kProxyPass}) {
            EXPECT_EQ(out->find(secret), std::string::npos) << secret;
            EXPECT_EQ(out->find(hexOf(secret)), std::string::npos) << secret;
        }
}

// A client started by the stand-in lobby with no server to play on, off screen, in a folder of
// its own: its program folder is "home" there.
struct ClientAlone : ::testing::Test {
    ClientAlone() {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        ::setenv("RAVOLT_WINDOW_DIR", (folder / "windows").c_str(), 1);
        fs::create_directory(folder / "home");
        ::setenv("RAVOLT_HOME", (folder / "home").c_str(), 1);
    }

    platform::PollRuntime rt;
    nettest::Child server{rt};
    nettest::Child lobby{rt};
    const support::TempDir dir{"ravolt-e2e"};
    const fs::path folder = dir.path;

    // Starts the stand-in game server on a free port with these options; its port, 0 when it
    // did not start.
    int startServer(std::vector<std::string> options = {}) {
        const int port = nettest::freeLowPort();
        options.insert(options.begin(), {RAVOLT_SERVER_PATH, "--port", std::to_string(port)});
        if (!server.start(options) ||
            !rt.runUntil([&] { return server.hasLine("listening"); }, support::kOutcomeWaitMs))
            return 0;
        return port;
    }

    // Waits until the lobby has ended (its client with it); false when it does not.
    bool lobbyEnds() { return lobby.waitEnded(support::kOutcomeWaitMs); }

    // The names in the folder, sorted.
    static std::vector<std::string> namesIn(const fs::path& at) {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(at))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
};

// With nothing listening on the server's port, the first login has no reconnection to fall
// back on: the client tells the lobby, has it restored, says why on standard error and ends
// with a failing status, within the bounded login wait.
TEST_F(ClientAlone, NoServerListeningEndsTheClient) {
    const int port = nettest::freeLowPort();  // nothing listens there
    // No --base: the lobby makes a base folder of its own, and removes it when it ends.
    ASSERT_TRUE(lobby.start({RAVOLT_LOBBY_PATH, "--client", RAVOLT_CLIENT_PATH, "--server",
                             "127.0.0.1", "--port", std::to_string(port)},
                            /*withStderr=*/true));
    ASSERT_TRUE(
        rt.runUntil([&] { return lobby.hasLine("started client "); }, support::kOutcomeWaitMs));
    // The login wait is bounded (10 s), so the client ends on its own well within this.
    ASSERT_TRUE(rt.runUntil([&] { return lobby.hasLine("client ended"); }, support::kOutcomeWaitMs))
        << lobby.output;
    EXPECT_TRUE(lobby.hasLine("client ended with code 1")) << lobby.output;
    EXPECT_TRUE(lobby.hasLine("ravolt: no connection to 127.0.0.1:" + std::to_string(port)))
        << lobby.output;
    EXPECT_EQ(lobby.lines("received 22 ").size(), 2u) << "the login step's, and the refusal's";
    EXPECT_TRUE(lobby.hasLine("received 274 61728 0")) << "the lobby restored";
    EXPECT_TRUE(lobby.hasLine("no server answered at 127.0.0.1:" + std::to_string(port)))
        << lobby.output;
    const auto based = lobby.lines("base folder ");
    ASSERT_EQ(based.size(), 1u);
    const fs::path base = based[0].substr(std::string("base folder ").size());
    EXPECT_TRUE(rt.runUntil([&] { return !fs::exists(base); }, support::kOutcomeWaitMs)) << base;
    lobby.stop();
}

// In a window folder whose path no socket's address could hold, the client and the lobby
// still meet. The client's own window cannot be opened there (a file holds its name): it says
// so, naming the cause, and goes on reaching the lobby as far as it can.
TEST_F(ClientAlone, MeetsTheLobbyInALongWindowFolderAndSaysWhyItsWindowCannotOpen) {
    const fs::path windows = folder / std::string(80, 'p') / std::string(80, 'q') / "windows";
    fs::create_directories(windows.parent_path());
    ASSERT_EQ(::mkdir(windows.c_str(), 0700), 0);
    const std::string name = platform::windowName("Ravolt");
    std::ofstream(windows / name) << "not a window";
    ::setenv("RAVOLT_WINDOW_DIR", windows.c_str(), 1);
    const int port = nettest::freeLowPort();  // nothing listens there: the client ends by itself
    ASSERT_TRUE(lobby.start({RAVOLT_LOBBY_PATH, "--client", RAVOLT_CLIENT_PATH, "--server",
                             "127.0.0.1", "--port", std::to_string(port)},
                            /*withStderr=*/true));
    ASSERT_TRUE(rt.runUntil([&] { return lobby.hasLine("client ended"); }, support::kOutcomeWaitMs))
        << lobby.output;
    EXPECT_TRUE(lobby.hasLine("ravolt: the lobby cannot reach this window: the name " + name +
                              " of the window \"Ravolt\" in " + windows.string() +
                              " is taken by a file that is no window\n"))
        << lobby.output;
    EXPECT_EQ(lobby.lines("received 22 ").size(), 2u) << lobby.output;
    EXPECT_TRUE(lobby.hasLine("received 274 61728 0")) << lobby.output;
    EXPECT_TRUE(lobby.hasLine("client ended with code 1")) << lobby.output;
    lobby.stop();
}

// A server that answers the connection but refuses the login, or cannot start the game: the
// client says which and ends, and the lobby says the server took the connection but not the
// login; it blames no server's address.
TEST_F(ClientAlone, ALoginTurnedDownIsNotTakenForAMissingServer) {
    const struct {
        const char* result;
        std::string clientLine;
    } rows[] = {
        {"3", "ravolt: the server refused the login: 验证错误，请重新在大厅就座后进入游戏！"},
        {"2", "ravolt: the server could not start the game"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.result);
        const int port = startServer({"--login-result", row.result});
        ASSERT_GT(port, 0) << server.output;
        ASSERT_TRUE(lobby.start({RAVOLT_LOBBY_PATH, "--client", RAVOLT_CLIENT_PATH, "--server",
                                 "127.0.0.1", "--port", std::to_string(port)},
                                /*withStderr=*/true));
        ASSERT_TRUE(lobbyEnds()) << lobby.output;
        EXPECT_TRUE(lobby.hasLine("client ended with code 1")) << lobby.output;
        EXPECT_TRUE(lobby.hasLine(row.clientLine + "\n")) << lobby.output;
        EXPECT_TRUE(lobby.hasLine("the game server at 127.0.0.1:" + std::to_string(port) +
                                  " took the connection but not the login (the client's line "
                                  "\"ravolt: ...\" says why)\n"))
            << lobby.output;
        EXPECT_FALSE(lobby.hasLine("no server answered")) << lobby.output;
        lobby.stop();
        server.stop();
        lobby.output.clear();
        server.output.clear();
    }
}

// Where /proc cannot be used and the window folder's path is too long for a socket's address,
// the client cannot look for the lobby window there (which a lobby that can use /proc has
// open): it says so, with the cause, rather than that there is no lobby.
TEST_F(ClientAlone, WithoutProcTheClientSaysWhyItCannotReachTheLobby) {
    fs::path windows = folder;
    for (int i = 0; i < 12; ++i) windows /= std::string(240, 'a' + i);
    ::setenv("RAVOLT_WINDOW_DIR", windows.c_str(), 1);
    ASSERT_TRUE(lobby.start({RAVOLT_LOBBY_PATH, "--base", (folder / "base").string()},
                            /*withStderr=*/true));
    // Its window is open once it says that it starts no client.
    ASSERT_TRUE(
        rt.runUntil([&] { return lobby.hasLine("no client started"); }, support::kOutcomeWaitMs))
        << lobby.output;

    // The client as the lobby starts it, but with the /proc route off (and a port of its own,
    // which it never reaches).
    nettest::Child client{rt};
    ::setenv("RAVOLT_WINDOW_PROC", "off", 1);
    const std::string port = std::to_string(nettest::freeLowPort());
    const bool started = client.start(
        {RAVOLT_CLIENT_PATH, "player1$secret$127.0.0.1$" + port + "$北京$0$$0$$$0$$$0$0$5$" +
                                 (folder / "base").string() + "$"},
        /*withStderr=*/true);
    ::unsetenv("RAVOLT_WINDOW_PROC");
    ASSERT_TRUE(started);
    ASSERT_TRUE(client.waitEnded(support::kOutcomeWaitMs)) << client.output;
    EXPECT_TRUE(WIFEXITED(client.status) && WEXITSTATUS(client.status) == 1) << client.status;
    EXPECT_TRUE(client.hasLine(
        "ravolt: the lobby window \"Ossberg山庄\" cannot be reached: the window folder " +
        windows.string() + " is too long a path for a socket's address (" +
        std::to_string(windows.string().size() + 33) +
        " bytes with the window's name, 107 at most), and /proc/self/fd, which would reach it by "
        "a short one, cannot be used\n"))
        << client.output;
    EXPECT_FALSE(lobby.ended()) << "the lobby is there";
}

// A run's clean end (the lobby's quit, Ctrl+C in the terminal, the client ending by itself)
// leaves only the client's single-instance lock file in the window folder: every window's
// name goes with its window.
TEST_F(ClientAlone, ACleanEndLeavesOnlyTheLockFileInTheWindowFolder) {
    const fs::path windows = folder / "windows";
    const std::string clientName = platform::windowName("Ravolt");
    enum class End { Quit, CtrlC, ClientAlone };
    const struct {
        const char* name;
        End end;
    } rows[] = {
        {"quit", End::Quit}, {"Ctrl+C", End::CtrlC}, {"the client's own end", End::ClientAlone}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Without a server the client ends by itself once its connection fails.
        const int port = row.end == End::ClientAlone ? nettest::freeLowPort() : startServer();
        ASSERT_GT(port, 0) << server.output;
        ASSERT_TRUE(lobby.start({RAVOLT_LOBBY_PATH, "--client", RAVOLT_CLIENT_PATH, "--server",
                                 "127.0.0.1", "--port", std::to_string(port)},
                                /*withStderr=*/true));
        ASSERT_TRUE(rt.runUntil([&] { return !lobby.lines("started client ").empty(); },
                                support::kOutcomeWaitMs))
            << lobby.output;
        const pid_t client = std::atoi(lobby.lines("started client ")[0].c_str() + 15);
        ASSERT_GT(client, 0);
        if (row.end != End::ClientAlone) {
            // Logged in: its window is open.
            ASSERT_TRUE(rt.runUntil([&] { return lobby.lines("received 771 ").size() >= 2; },
                                    support::kOutcomeWaitMs))
                << lobby.output;
            EXPECT_TRUE(fs::is_socket(windows / clientName));
        }
        if (row.end == End::Quit) {
            lobby.write("quit\n");
        } else if (row.end == End::CtrlC) {
            // The terminal's Ctrl+C goes to every process of the run.
            ::kill(client, SIGINT);
            ::kill(lobby.pid(), SIGINT);
        }
        ASSERT_TRUE(lobbyEnds()) << lobby.output;
        EXPECT_EQ(namesIn(windows), std::vector<std::string>{"ravolt.lock"}) << lobby.output;
        server.stop();
        lobby.output.clear();
        server.output.clear();
    }
}

// The window folder renamed during a game stays the one in use: the lobby and the client keep
// reaching each other through it, the client plays on, nothing is made at the old path, and
// the end takes every window's name from the folder where it now is.
TEST_F(ClientAlone, ARenamedWindowFolderKeepsTheGameGoing) {
    const fs::path windows = folder / "windows";
    const fs::path moved = folder / "moved";
    const int port = startServer();
    ASSERT_GT(port, 0) << server.output;
    ASSERT_TRUE(lobby.start({RAVOLT_LOBBY_PATH, "--client", RAVOLT_CLIENT_PATH, "--server",
                             "127.0.0.1", "--port", std::to_string(port)},
                            /*withStderr=*/true));
    ASSERT_TRUE(rt.runUntil([&] { return lobby.lines("received 771 ").size() >= 2; },
                            support::kOutcomeWaitMs))
        << lobby.output;
    ASSERT_EQ(::rename(windows.c_str(), moved.c_str()), 0);
    // The lobby's busy query, which the client answers (busy or free) through the moved
    // folder; the client's own looks for the lobby window go on meanwhile.
    auto answers = [&] {
        return lobby.lines("received 1125 ").size() + lobby.lines("received 1024 ").size();
    };
    for (std::size_t query = 1; query <= 3; ++query) {
        lobby.write("1125\n");
        ASSERT_TRUE(rt.runUntil([&] { return answers() >= query; }, support::kOutcomeWaitMs))
            << lobby.output;
    }
    EXPECT_EQ(lobby.lines("posted 1125 ").size(), 3u) << lobby.output;
    EXPECT_FALSE(lobby.hasLine("no window")) << lobby.output;
    EXPECT_FALSE(lobby.hasLine("client ended")) << lobby.output;
    EXPECT_FALSE(fs::exists(fs::symlink_status(windows)));
    lobby.write("quit\n");
    ASSERT_TRUE(lobbyEnds()) << lobby.output;
    EXPECT_TRUE(lobby.hasLine("client stopped")) << lobby.output;
    EXPECT_FALSE(lobby.hasLine("client ended")) << lobby.output;
    EXPECT_FALSE(fs::exists(fs::symlink_status(windows)));
    EXPECT_EQ(namesIn(moved), std::vector<std::string>{"ravolt.lock"}) << lobby.output;
}

// What has taken a window's name in the window folder (a file, another process's socket) is
// left there by the end of the window's program: the client's at SIGTERM, SIGHUP or its own
// end, the lobby's at quit.
TEST_F(ClientAlone, TheEndLeavesWhatHasTakenAWindowsName) {
    const fs::path windows = folder / "windows";
    enum class End { Term, Hangup, OwnEnd, Quit };
    const struct {
        const char* name;
        End end;
        const char* caption;  // whose name is taken
        bool socket;          // by another socket, else by a file
    } rows[] = {
        {"the client's SIGTERM", End::Term, "Ravolt", false},
        {"the client's SIGHUP", End::Hangup, "Ravolt", true},
        {"the client's own end", End::OwnEnd, "Ravolt", false},
        {"the lobby's quit", End::Quit, "Ossberg山庄", true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // "drop" on its standard input: the server drops the connection.
        const int port = startServer({"--commands"});
        ASSERT_GT(port, 0) << server.output;
        ASSERT_TRUE(lobby.start({RAVOLT_LOBBY_PATH, "--client", RAVOLT_CLIENT_PATH, "--server",
                                 "127.0.0.1", "--port", std::to_string(port)},
                                /*withStderr=*/true));
        ASSERT_TRUE(rt.runUntil([&] { return lobby.lines("received 771 ").size() >= 2; },
                                support::kOutcomeWaitMs))
            << lobby.output;
        const pid_t client = std::atoi(lobby.lines("started client ")[0].c_str() + 15);
        ASSERT_GT(client, 0);
        const fs::path name = windows / platform::windowName(row.caption);
        ASSERT_TRUE(fs::is_socket(fs::symlink_status(name)));
        ASSERT_EQ(::unlink(name.c_str()), 0);
        int taker = -1;
        if (row.socket) {
            taker = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
            sockaddr_un addr{};
            addr.sun_family = AF_UNIX;
            ASSERT_LT(name.string().size(), sizeof addr.sun_path);
            std::memcpy(addr.sun_path, name.c_str(), name.string().size() + 1);
            ASSERT_EQ(::bind(taker, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
        } else {
            std::ofstream(windows / "taker") << "mine";
            fs::rename(windows / "taker", name);
        }
        struct stat took {};
        ASSERT_EQ(::lstat(name.c_str(), &took), 0);
        switch (row.end) {
            case End::Term:
                ::kill(client, SIGTERM);
                break;
            case End::Hangup:
                ::kill(client, SIGHUP);
                break;
            case End::OwnEnd:
                // The connection dropped and the lobby window gone (its name taken away),
                // the client ends by itself.
                fs::remove(windows / platform::windowName("Ossberg山庄"));
                server.write("drop\n");
                break;
            case End::Quit:
                lobby.write("quit\n");
                break;
        }
        ASSERT_TRUE(lobbyEnds()) << lobby.output;
        if (row.end == End::OwnEnd) {
            EXPECT_TRUE(lobby.hasLine("client ended with code 0")) << lobby.output;
        }
        struct stat after {};
        EXPECT_EQ(::lstat(name.c_str(), &after), 0) << "removed: " << lobby.output;
        EXPECT_EQ(after.st_ino, took.st_ino);
        EXPECT_EQ(namesIn(windows),
                  (std::vector<std::string>{name.filename().string(), "ravolt.lock"}))
            << lobby.output;
        if (taker >= 0)
            ::close(taker);
        fs::remove(name);
        server.stop();
        lobby.output.clear();
        server.output.clear();
    }
}

// The client copied to a folder of its own, away from the build, plays sound there: SDL's
// dummy device opens at start-up for the background loop (a mixing thread of SDL's runs), no
// line says it plays silent, and the running client maps no file of the build.
TEST_F(ClientAlone, PlaysSoundFromAnotherFolder) {
    fs::create_directory(folder / "bin");
    const fs::path built = fs::path(RAVOLT_CLIENT_PATH).parent_path();
    for (const char* program : {"ravolt", "ravolt-client"})
        fs::copy_file(built / program, folder / "bin" / program);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    // The lobby's base folder is the client's program folder, with the sounds beside it.
    ::unsetenv("RAVOLT_HOME");
    const int port = nettest::freeLowPort();  // nothing listens there: the client ends by itself
    ASSERT_TRUE(lobby.start(
        {RAVOLT_LOBBY_PATH, "--client", (folder / "bin" / "ravolt").string(), "--server",
         "127.0.0.1", "--port", std::to_string(port), "--base", (folder / "base").string()},
        /*withStderr=*/true));
    ::unsetenv("SDL_AUDIODRIVER");
    ASSERT_TRUE(
        rt.runUntil([&] { return lobby.hasLine("started client "); }, support::kOutcomeWaitMs));
    const pid_t client = std::atoi(lobby.lines("started client ")[0].c_str() + 15);
    ASSERT_GT(client, 0);
    const fs::path proc = "/proc/" + std::to_string(client);
    auto mixing = [&] {
        std::error_code error;
        for (const auto& task : fs::directory_iterator(proc / "task", error)) {
            std::ifstream comm(task.path() / "comm");
            std::string name;
            if (std::getline(comm, name) && name.rfind("SDLAudioP", 0) == 0)
                return true;
        }
        return false;
    };
    std::string maps;
    ASSERT_TRUE(rt.runUntil(
        [&] {
            if (!mixing())
                return false;
            std::ifstream in(proc / "maps");
            maps.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
            return true;
        },
        support::kOutcomeWaitMs))
        << lobby.output;
    EXPECT_NE(maps.find("libSDL2_mixer"), std::string::npos);
    EXPECT_EQ(maps.find(RAVOLT_BUILD_DIR "/"), std::string::npos) << maps;
    EXPECT_NE(maps.find((folder / "bin" / "ravolt-client").string()), std::string::npos);
    ::kill(client, SIGTERM);
    ASSERT_TRUE(
        rt.runUntil([&] { return lobby.hasLine("client ended"); }, support::kOutcomeWaitMs));
    EXPECT_EQ(lobby.output.find("playing silent"), std::string::npos) << lobby.output;
    lobby.stop();
}

INSTANTIATE_TEST_SUITE_P(Routes, ClientEndToEnd,
                         ::testing::Values(Route{"Direct", false, {22, 771}},
                                           Route{"ThroughSocks5", true, {771}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
