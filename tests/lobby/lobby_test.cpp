// The stand-in lobby: its options, the client's command line, the base folder it prepares and
// the messages it prints, answers and posts.
#include "lobby.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <optional>
#include <sstream>

#include "foundations/ini_file.h"
#include "platform/files.h"
#include "platform/gbk.h"
#include "platform/lobby_link_unix.h"
#include "platform/poll_runtime.h"
#include "platform/xml.h"
#include "sounds.h"
#include "support/fakes.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"
#include "support/test_client.h"
#include "support/window_folders.h"
#include "table/launch.h"
#include "table/main_window.h"

namespace {

TEST(LobbyOptions, DefaultsAndValues) {
    std::string error;
    auto o = lobby::parseOptions(
        {"--client", "/x/ravolt", "--port", "40000", "--site", "12", "--account", "bob"}, error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->client, "/x/ravolt");
    EXPECT_EQ(o->port, 40000);
    EXPECT_EQ(o->site, 12);
    EXPECT_EQ(o->account, "bob");
    EXPECT_EQ(o->caption, "Ossberg山庄");
    EXPECT_FALSE(o->checkOnly);
    // --check, anywhere among them, takes no value and only marks the options as checked.
    auto checked = lobby::parseOptions({"--port", "40000", "--check", "--account", "bob"}, error);
    ASSERT_TRUE(checked) << error;
    EXPECT_TRUE(checked->checkOnly);
    EXPECT_EQ(checked->port, 40000);
    EXPECT_EQ(checked->account, "bob");
    for (auto bad : std::vector<std::vector<std::string>>{{"--port", "0"},
                                                          {"--port", "70000"},
                                                          {"--site", "x"},
                                                          {"--nope", "1"},
                                                          {"--port"},
                                                          {"--account", "a$b"},
                                                          {"--check", "--nope"}}) {
        EXPECT_FALSE(lobby::parseOptions(bad, error)) << bad[0];
        EXPECT_FALSE(error.empty());
    }
}

// The passwords are taken from the environment, whose variables then go; never from the
// arguments.
TEST(LobbyOptions, ThePasswordsComeFromTheEnvironmentNeverTheArguments) {
    std::string error;
    EXPECT_FALSE(lobby::parseOptions({"--password", "pw"}, error));
    EXPECT_NE(error.find("RAVOLT_PASSWORD"), std::string::npos) << error;
    EXPECT_FALSE(lobby::parseOptions({"--proxy-pass", "pw"}, error));
    EXPECT_NE(error.find("RAVOLT_PROXY_PASSWORD"), std::string::npos) << error;
    lobby::Options o;
    lobby::takePassword(o);
    EXPECT_EQ(o.password, "secret") << "without the variable, the default";
    EXPECT_EQ(o.proxyPass, "");
    ::setenv(lobby::kPasswordVariable, "Pw0rd", 1);
    ::setenv(lobby::kProxyPasswordVariable, "relay-pw", 1);
    lobby::takePassword(o);
    EXPECT_EQ(o.password, "Pw0rd");
    EXPECT_EQ(o.proxyPass, "relay-pw");
    EXPECT_EQ(std::getenv(lobby::kPasswordVariable), nullptr) << "not passed on to the client";
    EXPECT_EQ(std::getenv(lobby::kProxyPasswordVariable), nullptr);
}

TEST(LobbyCommandLine, SeventeenFieldsTheClientReads) {
    lobby::Options o;
    o.account = "a";
    o.password = "pw";
    o.server = "10.0.0.2";
    o.port = 4321;
    o.site = 7;
    o.base = "/tmp/base";
    std::string line = lobby::commandLine(o);
    EXPECT_EQ(line, "a$pw$10.0.0.2$4321$北京$0$$0$$$0$$$0$0$7$/tmp/base$");
    auto pieces = table::splitPieces(line);
    ASSERT_EQ(pieces.size(), 18u);
    EXPECT_EQ(pieces[15], "7");
    EXPECT_EQ(pieces[16], "/tmp/base");
    EXPECT_EQ(lobby::maskedCommandLine(o), "a$**$10.0.0.2$4321$北京$0$$0$$$0$$$0$0$7$/tmp/base$");
    o.proxyType = 5;
    o.proxyHost = "127.0.0.1";
    o.proxyPort = 1080;
    o.proxyUser = "u";
    o.proxyPass = "ppw";
    EXPECT_EQ(lobby::commandLine(o),
              "a$pw$10.0.0.2$4321$北京$5$127.0.0.1$1080$u$ppw$0$$$0$0$7$/tmp/base$");
    EXPECT_EQ(lobby::maskedCommandLine(o),
              "a$**$10.0.0.2$4321$北京$5$127.0.0.1$1080$u$***$0$$$0$0$7$/tmp/base$");
    EXPECT_EQ(lobby::clientCaption(o), "Ravolt");
}

TEST(LobbyCommandLine, CustomCaptionMakesACustomLobby) {
    lobby::Options o;
    o.caption = "测试大厅";
    o.gameCaption = "牌桌";
    auto pieces = table::splitPieces(lobby::commandLine(o));
    EXPECT_EQ(pieces[10], "1");
    EXPECT_EQ(pieces[11], "测试大厅");
    EXPECT_EQ(pieces[12], "牌桌");
    EXPECT_EQ(lobby::clientCaption(o), "牌桌");
}

// A base folder of the test's own for the lobby to prepare.
class LobbyBaseFolder : public ::testing::Test {
  protected:
    LobbyBaseFolder() { o.base = folder / "lobby"; }
    const support::TempDir folder{"ravolt-lobbytest"};
    lobby::Options o;
    std::string error;
};

TEST_F(LobbyBaseFolder, CatalogueInGbkWithTheSitePrice) {
    o.site = 9;
    ASSERT_TRUE(lobby::prepareBaseFolder(o, error)) << error;
    EXPECT_TRUE(std::filesystem::is_directory(o.base + "/res"));
    auto bytes =
        platform::readFile(o.base + "/site9/iteminfo.xml", platform::FileOrigin::Installed);
    ASSERT_TRUE(bytes);
    std::string raw(bytes->begin(), bytes->end());
    EXPECT_EQ(raw.find("香烟"), std::string::npos);  // GBK, not UTF-8
    EXPECT_NE(raw.find(platform::toGbk("香烟")), std::string::npos);
    pugi::xml_document doc;
    ASSERT_TRUE(platform::loadXml(raw, doc));
    auto items = doc.document_element().child("item");
    EXPECT_STREQ(items.attribute("n").value(), "5");
    EXPECT_STREQ(items.child("i2").attribute("na").value(), "香烟");
    EXPECT_STREQ(items.child("i2").attribute("price9").value(), "100");
    EXPECT_STRNE(doc.document_element().child("download").attribute("res").value(), "");
    // Preparing again keeps working.
    EXPECT_TRUE(lobby::prepareBaseFolder(o, error));
}

TEST_F(LobbyBaseFolder, TheGameFolderHoldsTheQuickPhrasesInGbk) {
    ASSERT_TRUE(lobby::prepareBaseFolder(o, error)) << error;
    const std::string path = lobby::gameFolder(o) + "/chat.ini";
    auto bytes = platform::readFile(path, platform::FileOrigin::Own);
    ASSERT_TRUE(bytes);
    std::string raw(bytes->begin(), bytes->end());
    const auto phrases = lobby::chatPhrases();
    ASSERT_GE(phrases.size(), static_cast<std::size_t>(lobby::kVoicedPhrases));
    EXPECT_EQ(raw.find(phrases[0]), std::string::npos);  // GBK, not UTF-8
    EXPECT_EQ(raw, platform::toGbk(lobby::chatIni()));
    foundations::classIniFile ini;
    ini.INIFileName(path);
    EXPECT_EQ(ini.GetIniKey("Phrase1", "num"), std::to_string(phrases.size()));
    for (std::size_t i = 0; i < phrases.size(); ++i)
        EXPECT_EQ(ini.GetIniKey("Phrase1", std::to_string(i + 1)), phrases[i]);
}

TEST_F(LobbyBaseFolder, TheRulesInGbkForTheClientsRulesWindow) {
    ASSERT_TRUE(lobby::prepareBaseFolder(o, error)) << error;
    auto bytes = platform::readFile(lobby::gameFolder(o) + "/rule.ini", platform::FileOrigin::Own);
    ASSERT_TRUE(bytes);
    const std::string raw(bytes->begin(), bytes->end());
    EXPECT_EQ(raw, platform::toGbk(lobby::rulesText()));
    EXPECT_EQ(raw.find("拖拉机"), std::string::npos) << "GBK, not UTF-8";
    for (const char* part : {"一百零八张", "拖拉机", "甩牌", "级牌", "八十分", "\r\n"})
        EXPECT_NE(lobby::rulesText().find(part), std::string::npos) << part;

    // The client started from this folder shows the text whole in its rules window.
    ::setenv("RAVOLT_HOME", lobby::gameFolder(o).c_str(), 1);
    TestClient t;
    auto& rules = t.client.rule();
    ::unsetenv("RAVOLT_HOME");
    EXPECT_EQ(rules.Label2.Caption, lobby::rulesText());
    const platform::TextSize size = t.measure.measure(
        rules.Label2.Caption, rules.Label2.Font.spec(), static_cast<int>(rules.Label2.Width));
    EXPECT_LE(size.height, rules.Label2.Height) << "it fits without scrolling";
}

// The quick phrases and the rules go into the program folder the client reads them from: the
// game folder, or the one RAVOLT_HOME names (made, closed to others, when it is not there); a
// folder there that another user could change is refused before anything is written in it.
TEST_F(LobbyBaseFolder, ThePhrasesAndRulesGoWhereTheClientReadsThem) {
    const std::string open = folder.path + "/open";
    ASSERT_EQ(::mkdir(open.c_str(), 0700), 0);
    ASSERT_EQ(::chmod(open.c_str(), 0777), 0);
    struct Row {
        const char* name;
        std::optional<std::string> home;  // RAVOLT_HOME; nullopt: unset
        std::string at;                   // where the files go; "" when refused
        std::string refusal = "";         // the start of the refusal
    };
    const Row rows[] = {
        {"no RAVOLT_HOME", std::nullopt, lobby::gameFolder(o)},
        {"an empty RAVOLT_HOME", std::string(), lobby::gameFolder(o)},
        {"a RAVOLT_HOME that is there", folder.path, folder.path},
        {"a RAVOLT_HOME not there yet", folder.path + "/made/home", folder.path + "/made/home"},
        {"a RAVOLT_HOME in a folder others can write", open + "/home", "",
         "the program folder " + open + "/home (RAVOLT_HOME) "},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::filesystem::remove_all(o.base);
        const support::ScopedEnv home("RAVOLT_HOME", row.home ? row.home->c_str() : nullptr);
        EXPECT_EQ(lobby::programFolder(o), row.at.empty() ? *row.home : row.at);
        const bool prepared = lobby::prepareBaseFolder(o, error);
        if (row.at.empty()) {
            EXPECT_FALSE(prepared);
            EXPECT_EQ(error.rfind(row.refusal, 0), 0u) << error;
            EXPECT_FALSE(std::filesystem::exists(*row.home));
            continue;
        }
        ASSERT_TRUE(prepared) << error;
        EXPECT_EQ(support::fileText(row.at + "/chat.ini"), platform::toGbk(lobby::chatIni()));
        EXPECT_EQ(support::fileText(row.at + "/rule.ini"), platform::toGbk(lobby::rulesText()));
        struct stat st {};
        ASSERT_EQ(::stat(row.at.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 022, 0u) << "closed to others' write";
        if (row.at != lobby::gameFolder(o)) {
            EXPECT_FALSE(std::filesystem::exists(lobby::gameFolder(o) + "/chat.ini"));
        }
    }
}

// --props puts the plug-in into the program folder's plugin/tools as a new file that takes the
// name: a link at the name goes and what it pointed to stays. Folders and links another user
// could change are refused before anything is written (another user's files are made where
// files can be given to another user: as root).
TEST(LobbyProps, TheInstallNeverWritesThroughALink) {
    const support::TempDir dir("ravolt-props");
    const std::string at = dir.path, library = at + "/library.so", mine = at + "/mine";
    std::ofstream(library) << "the plug-in";
    auto folder = [](const std::string& path, mode_t mode, uid_t uid = ::geteuid()) {
        ASSERT_EQ(::mkdir(path.c_str(), 0700), 0) << path;
        ASSERT_EQ(::chown(path.c_str(), uid, uid == ::geteuid() ? ::getegid() : uid), 0) << path;
        ASSERT_EQ(::chmod(path.c_str(), mode), 0) << path;
    };
    auto link = [](const std::string& target, const std::string& path, uid_t uid) {
        ASSERT_EQ(::symlink(target.c_str(), path.c_str()), 0) << path;
        ASSERT_EQ(::lchown(path.c_str(), uid, uid), 0) << path;
    };
    auto read = [](const std::string& path) {
        std::ifstream in(path);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string elsewhere = "set RAVOLT_HOME to another folder";
    struct Row {
        const char* name;
        std::function<void(const std::string& home)> setUp;
        std::string
            why;  // after "cannot put the props plug-in L into H/plugin/tools: "; "" when put
        bool rootOnly = false;
        std::string parent;  // of the program folder <home>
    };
    const std::string sticky = at + "/sticky";
    const Row rows[] = {
        {"the player's link at the plug-in's name",
         [&](const std::string& home) {
             folder(home, 0700);
             folder(home + "/plugin", 0700);
             folder(home + "/plugin/tools", 0700);
             link(mine, home + "/plugin/tools/props.so", ::geteuid());
         },
         "", false, at},
        {"another user's link at the name, in another user's open folder",
         [&](const std::string& home) {
             folder(sticky, 01777, 0);
             folder(home, 0777, 5001);
             folder(home + "/plugin", 0777, 5001);
             folder(home + "/plugin/tools", 0777, 5001);
             link(mine, home + "/plugin/tools/props.so", 5001);
         },
         "the folder <home> belongs to another user (uid 5001): " + elsewhere, true, sticky},
        {"another user's link in place of the plug-in's folder, in a sticky folder",
         [&](const std::string& home) {
             folder(home, 0700);
             folder(home + "/plugin", 01777);
             folder(at + "/mine-folder", 0700);
             ASSERT_EQ(::symlink(mine.c_str(), (at + "/mine-folder/props.so").c_str()), 0);
             link(at + "/mine-folder", home + "/plugin/tools", 5001);
         },
         "the folder <home>/plugin/tools cannot be used: <home>/plugin/tools is a link of another "
         "user (uid 5001), which is not followed: " +
             elsewhere,
         true, at},
    };
    int n = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        if (row.rootOnly && ::geteuid() != 0) {
            std::cout << "[  SKIPPED ] " << row.name << ": needs root (chown)\n";
            continue;
        }
        std::ofstream(mine, std::ios::trunc) << "the player's file";
        const std::string home = row.parent + "/home" + std::to_string(++n);
        row.setUp(home);
        if (HasFatalFailure())
            return;
        std::string error;
        const bool put = lobby::installProps(library, home, error);
        std::string why = row.why;
        for (std::size_t p; (p = why.find("<home>")) != std::string::npos;) why.replace(p, 6, home);
        EXPECT_EQ(put, why.empty());
        EXPECT_EQ(error, why.empty() ? ""
                                     : "cannot put the props plug-in " + library + " into " + home +
                                           "/plugin/tools: " + why);
        EXPECT_EQ(read(mine), "the player's file");
        if (put) {
            struct stat st {};
            ASSERT_EQ(::lstat((home + "/plugin/tools/props.so").c_str(), &st), 0);
            EXPECT_TRUE(S_ISREG(st.st_mode));
            EXPECT_EQ(read(home + "/plugin/tools/props.so"), "the plug-in");
        }
    }
    if (::geteuid() != 0)
        GTEST_SKIP() << "another user's folders and links can be made only by root (chown)";
}

// How an install run in a child process of its own ended: its status (as waitpid gives it)
// and its error.
struct ChildInstall {
    int status = -1;
    std::string error;
};

// Installs `library` into the program folder `home` in a child that first runs `limit` (a
// resource limit, another user): what it changes stays with the child.
ChildInstall installInChild(const std::string& library, const std::string& home,
                            const std::function<void()>& limit) {
    int fds[2];
    if (::pipe(fds) != 0)
        return {};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        limit();
        std::string error;
        const bool put = lobby::installProps(library, home, error);
        (void)!::write(fds[1], error.data(), error.size());
        ::_exit(put ? 0 : 1);
    }
    ::close(fds[1]);
    ChildInstall done;
    char buf[512];
    for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;)
        done.error.append(buf, static_cast<std::size_t>(n));
    ::close(fds[0]);
    if (pid > 0)
        ::waitpid(pid, &done.status, 0);
    return done;
}

// Files may grow to `bytes` at most: beyond, a write fails with EFBIG, or (`killed`) the
// writer is killed by SIGXFSZ, with no core left.
void limitFileSize(rlim_t bytes, bool killed) {
    const rlimit none{0, 0}, size{bytes, bytes};
    ::setrlimit(RLIMIT_CORE, &none);
    ::setrlimit(RLIMIT_FSIZE, &size);
    ::signal(SIGXFSZ, killed ? SIG_DFL : SIG_IGN);
}

// The names in `folder` but props.so.
std::vector<std::string> othersThanTheLibrary(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().filename() != "props.so")
            names.push_back(entry.path().filename().string());
    return names;
}

// The installed library gets the mode a library gets, whatever was at its name, and leaves no
// unfinished file beside it: an install killed while it wrote leaves one, which the next
// install removes. A write that fails says the system's reason.
TEST(LobbyProps, TheLibraryIsClosedToOthersAndNoUnfinishedFileStays) {
    const support::TempDir dir("ravolt-props");
    // Another user, in the row that needs one, reaches the library and the folders.
    ASSERT_EQ(::chmod(dir.path.c_str(), 0755), 0);
    const std::string library = dir / "library.so", home = dir / "home";
    const std::string tools = home + "/plugin/tools", props = tools + "/props.so";
    const std::string bytes(64 << 10, 'p');
    std::ofstream(library) << bytes;
    ASSERT_EQ(::chmod(library.c_str(), 0644), 0);
    const bool root = ::geteuid() == 0;
    const auto asAnotherUser = [] {
        const gid_t nobody = 65534;
        if (::setgroups(1, &nobody) != 0 || ::setgid(nobody) != 0 || ::setuid(65534) != 0)
            ::_exit(3);
    };
    const std::string cannot = "cannot put the props plug-in " + library + " into " + tools + ": " +
                               props + " cannot be written: ";
    struct Row {
        const char* name;
        std::function<void()> setUp;
        std::function<ChildInstall()> install;
        std::string error;  // "" when put
    };
    const Row rows[] = {
        {"an old props.so everyone could write",
         [&] {
             std::ofstream(props) << "old";
             ASSERT_EQ(::chmod(props.c_str(), 0666), 0);
         },
         {},
         ""},
        {"a file left by an install killed while it wrote",
         [&] { std::ofstream(tools + "/props.so.new-1-2-3") << "part of a library"; },
         {},
         ""},
        {"an install killed while it writes, then the next",
         [&] {
             const ChildInstall killed =
                 installInChild(library, home, [] { limitFileSize(4096, true); });
             ASSERT_TRUE(WIFSIGNALED(killed.status) && WTERMSIG(killed.status) == SIGXFSZ)
                 << killed.status << " " << killed.error;
             ASSERT_EQ(othersThanTheLibrary(tools).size(), 1u) << "the killed one's file";
         },
         {},
         ""},
        {"a disk that takes less than the library (a file size limit)", [] {},
         [&] { return installInChild(library, home, [] { limitFileSize(4096, false); }); },
         cannot + std::strerror(EFBIG)},
        {"a folder the installer cannot write",
         [&] {
             if (!root) {
                 ASSERT_EQ(::chmod(tools.c_str(), 0555), 0);
             }
         },
         [&] {
             return installInChild(library, home, [&] {
                 if (root)
                     asAnotherUser();
             });
         },
         cannot + std::strerror(EACCES)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::filesystem::create_directories(tools);
        for (const std::string& folder : {home, home + "/plugin", tools})
            ASSERT_EQ(::chmod(folder.c_str(), 0755), 0);
        row.setUp();
        if (HasFatalFailure())
            return;
        ChildInstall done;
        if (row.install) {
            done = row.install();
        } else {
            done.status = lobby::installProps(library, home, done.error) ? 0 : 1 << 8;
        }
        EXPECT_TRUE(WIFEXITED(done.status)) << done.status;
        EXPECT_EQ(WEXITSTATUS(done.status), row.error.empty() ? 0 : 1);
        EXPECT_EQ(done.error, row.error);
        EXPECT_EQ(othersThanTheLibrary(tools), std::vector<std::string>{});
        if (row.error.empty()) {
            struct stat st {};
            ASSERT_EQ(::lstat(props.c_str(), &st), 0);
            EXPECT_EQ(st.st_mode & 07777, 0755u);
            EXPECT_EQ(support::fileText(props), bytes);
        }
        ASSERT_EQ(::chmod(tools.c_str(), 0755), 0);
        std::filesystem::remove_all(home);
    }
}

// Two installs at once both put the library: the second leaves the file the first is writing
// alone, as it removes only what no running install holds.
TEST(LobbyProps, TwoInstallsAtOnceBothPutTheLibrary) {
    const support::TempDir dir("ravolt-props");
    const std::string library = dir / "library.so", home = dir / "home";
    const std::string tools = home + "/plugin/tools", props = tools + "/props.so";
    const std::string bytes(64 << 10, 'p');
    std::ofstream(library) << bytes;
    // The second install runs while the first has made its file and not yet written it.
    bool second = false, secondPut = false;
    std::string secondError;
    platform::setUnfinishedHook([&](const std::string&) {
        if (second)
            return;
        second = true;
        secondPut = lobby::installProps(library, home, secondError);
    });
    std::string firstError;
    const bool firstPut = lobby::installProps(library, home, firstError);
    platform::setUnfinishedHook(nullptr);
    ASSERT_TRUE(second);
    EXPECT_TRUE(secondPut) << secondError;
    EXPECT_TRUE(firstPut) << firstError;
    EXPECT_EQ(support::fileText(props), bytes);
    EXPECT_EQ(othersThanTheLibrary(tools), std::vector<std::string>{});
}

// A lobby with the default options on a fake link where the client's window "Ravolt" is; what
// it says goes to `out`. Not opened.
struct FakeLinkLobby {
    FakeLinkLobby() { link.windows = {"Ravolt"}; }
    fakes::LobbyLink link;
    lobby::Options o;
    std::ostringstream out;
    lobby::Lobby l{link, o, out};
};

TEST(LobbyWindow, PrintsAnswersAndPosts) {
    FakeLinkLobby fake;
    auto& [link, o, out, l] = fake;
    ASSERT_TRUE(l.open());
    EXPECT_EQ(link.bound, "Ossberg山庄");
    link.receive(274, 61472, 0);
    EXPECT_TRUE(l.minimised());
    link.receive(274, 61728, 0);
    EXPECT_FALSE(l.minimised());
    EXPECT_EQ(l.restores(), 1);
    link.receive(1127);
    EXPECT_NE(out.str().find("received 274 61728 0 WM_SYSCOMMAND -> lobby restored"),
              std::string::npos);
    EXPECT_NE(out.str().find("received 1127 0 0 WM_HALL_DEAL"), std::string::npos);

    for (const char* c : {"22", "771", "1024", "1125", "post 1126 3 4", "bogus", ""})
        EXPECT_TRUE(l.command(c));
    ASSERT_EQ(link.posted.size(), 5u);
    EXPECT_EQ(link.posted[0].msg, 22);
    EXPECT_EQ(link.posted[3].msg, 1125);
    EXPECT_EQ(link.posted[4].caption, "Ravolt");
    EXPECT_EQ(link.posted[4].wParam, 3);
    EXPECT_EQ(link.posted[4].lParam, 4);
    EXPECT_FALSE(l.command("quit"));
    // No client window: said so, nothing posted.
    link.windows.clear();
    l.command("22");
    EXPECT_EQ(link.posted.size(), 5u);
    EXPECT_NE(out.str().find("no window \"Ravolt\" for 22"), std::string::npos);
}

// A post the client window's full queue cannot take yet waits for room, and the lines typed
// after it wait with it: once there is room they go, in order. A window that takes nothing for
// the whole wait has the post said not posted, and the lines after it go on (those it cannot
// take said so at once, until one goes out); one gone while it waited has it said as no
// window.
TEST(LobbyWindow, APostTheWindowCannotTakeYetWaitsAndTheLinesAfterItWithIt) {
    const std::string restore = "274 61728 0 WM_SYSCOMMAND", busy = "1125 0 0 WM_HALL_BUSY";
    struct Row {
        const char* name;
        int full;                 // posts that find the queue full
        std::vector<bool> rooms;  // how each wait ends
        bool windowGoes = false;  // before the last wait ends
        std::vector<int> posted;
        std::vector<std::string> lines;
    };
    const Row rows[] = {
        {"room comes after two waits",
         2,
         {true, true},
         false,
         {274, 1125},
         {"posted " + restore, "posted " + busy}},
        {"no room in the whole wait",
         1,
         {false},
         false,
         {1125},
         {"the window \"Ravolt\" took no message for 30 s: not posted: " + restore,
          "posted " + busy}},
        {"a window stuck: the posts after one that waited in vain do not wait",
         2,
         {false},
         false,
         {},
         {"the window \"Ravolt\" took no message for 30 s: not posted: " + restore,
          "the window \"Ravolt\" took no message for 30 s: not posted: " + busy}},
        {"the window gone while it waited",
         1,
         {true},
         true,
         {},
         {"no window \"Ravolt\" for " + restore, "no window \"Ravolt\" for " + busy}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        FakeLinkLobby fake;
        auto& [link, o, out, l] = fake;
        link.fullFor = row.full;
        int waitsOver = 0;
        l.onWaitOver = [&] { ++waitsOver; };
        ASSERT_TRUE(l.open());
        const std::string opened = out.str();
        EXPECT_TRUE(l.command("post 274 61728 0"));
        EXPECT_TRUE(l.command("1125"));
        for (std::size_t i = 0; i < row.rooms.size(); ++i) {
            EXPECT_EQ(waitsOver, 0) << "the input is not read while a post waits";
            EXPECT_TRUE(link.posted.empty());
            EXPECT_EQ(out.str(), opened) << "nothing said while it waits";
            ASSERT_TRUE(link.roomWait);
            if (row.windowGoes && i + 1 == row.rooms.size())
                link.windows.clear();
            link.room(row.rooms[i]);
        }
        EXPECT_FALSE(link.roomWait) << "no wait left";
        EXPECT_EQ(waitsOver, 1) << "the input is read again";
        std::vector<int> posted;
        for (const auto& p : link.posted) posted.push_back(p.msg);
        EXPECT_EQ(posted, row.posted);
        std::vector<std::string> lines;
        std::istringstream said(out.str().substr(opened.size()));
        for (std::string line; std::getline(said, line);) lines.push_back(line);
        EXPECT_EQ(lines, row.lines);
    }
}

// A line too long to be a command is refused in one line, however long it is and in however
// many pieces it comes, and no more of it than the longest line is held; the lines around it are
// taken.
TEST(LobbyWindow, ALineTooLongIsRefusedAndNotHeld) {
    FakeLinkLobby fake;
    auto& [link, o, out, l] = fake;
    ASSERT_TRUE(l.open());
    const std::string opened = out.str();
    const std::string piece(lobby::kLongestLine / 3, '7');
    l.input("1125\npost 274 ");
    for (int i = 0; i < 3000; ++i) l.input(piece);  // about a megabyte, no line's end
    l.input("\n" + std::string(lobby::kLongestLine, 'x') + "\n1024\n");
    l.input(std::string(lobby::kLongestLine + 1, 'y'));
    l.inputEnded();
    std::vector<int> posted;
    for (const auto& p : link.posted) posted.push_back(p.msg);
    EXPECT_EQ(posted, (std::vector<int>{1125, 1024}));
    const std::string refused =
        "a line of more than " + std::to_string(lobby::kLongestLine) + " bytes is not taken\n";
    EXPECT_EQ(out.str().substr(opened.size()),
              "posted 1125 0 0 WM_HALL_BUSY\n" + refused +
                  "unknown command: " + std::string(lobby::kLongestLine, 'x') +
                  " (try help)\nposted 1024 0 0 " + "WM_HALL_LEAVE\n" + refused);
}

// The client restores the lobby as it starts; each later restore means it went back to the
// lobby, and the lobby says why: no server answered its connect (posted before it connects,
// with no login after it), the server took the connection but not the login (the login
// posted as it went out, then the connect of the refusal), the connection it had been let in
// on (its login twice: as it went out and as it was let in) was lost and not made again (the
// connects of the reconnection, none answered last), or it left the table, and then what to type
// next. Typed restores do not count.
TEST(LobbyWindow, SaysWhyTheClientCameBackAndWhatToType) {
    constexpr int restore = -1, minimise = -2, typedRestore = -3;
    const std::string back = lobby::kBackAtTheLobby;
    const std::string noServer = lobby::noServerLine("127.0.0.1", 4321);
    const std::string notLetIn = lobby::notLetInLine("127.0.0.1", 4321);
    const std::string lost = lobby::lostLine("127.0.0.1", 4321);
    struct Case {
        std::vector<int> messages;  // from the client (restore, minimise) or typed
        std::vector<std::string> lines;
    } cases[] = {
        {{restore, 22, restore}, {noServer}},
        {{restore, 22, 22, restore}, {noServer}},
        {{restore, 22, 771, minimise, typedRestore, restore}, {back}},
        {{restore, 22, 771, restore, 22, 22, restore, restore}, {back, noServer, noServer}},
        {{restore, 22, 1126, 771, restore, 22, 771, restore}, {back, back}},
        {{restore, typedRestore, 22}, {}},
        {{restore, 22, 771, 22, restore}, {notLetIn}},
        {{restore, 22, 771, 771, restore, 22, 771, 22, restore, restore},
         {back, notLetIn, notLetIn}},
        // Let in, then the connection lost: the reconnection's connects, the last unanswered
        // (one of them answered, its reconnect frame out), or answered and let in again.
        {{restore, 22, 771, 771, 22, restore}, {lost}},
        {{restore, 22, 771, 771, 22, 22, 771, 22, restore}, {lost}},
        {{restore, 771, 771, 771, 22, restore}, {lost}},
        {{restore, 22, 771, 771, 22, 771, restore}, {back}},
        // Back at the lobby after a loss, a new start is judged as a first one.
        {{restore, 22, 771, 771, 22, restore, 22, restore, 22, 771, 22, restore},
         {lost, noServer, notLetIn}},
    };
    for (const Case& c : cases) {
        fakes::LobbyLink link;
        lobby::Options o;
        o.client = "/bin/true";
        o.port = 4321;
        std::ostringstream out;
        lobby::Lobby l(link, o, out);
        ASSERT_TRUE(l.open());
        for (int m : c.messages) {
            if (m == restore)
                link.receive(274, 61728, 0);
            else if (m == minimise)
                link.receive(274, 61472, 0);
            else if (m == typedRestore)
                l.command("restore");
            else
                link.receive(m);
        }
        std::vector<std::string> lines;
        std::istringstream text(out.str());
        for (std::string line; std::getline(text, line);)
            if (line == back || line == noServer || line == notLetIn || line == lost)
                lines.push_back(line);
        EXPECT_EQ(lines, c.lines) << out.str();
    }
    EXPECT_NE(back.find("type 22"), std::string::npos);
    EXPECT_NE(back.find("quit"), std::string::npos);
    EXPECT_EQ(noServer,
              "no server answered at 127.0.0.1:4321 (the game server's address: --server and "
              "--port)");
    EXPECT_EQ(notLetIn,
              "the game server at 127.0.0.1:4321 took the connection but not the login (the "
              "client's line \"ravolt: ...\" says why)");
    EXPECT_EQ(lost,
              "the connection to the game server at 127.0.0.1:4321 was lost and not made again: "
              "type 22 and Enter to connect again, quit to end");
}

// What the options name is checked before anything is made: each wrong value is refused with
// the option and the value in the reason, and the checks make nothing.
TEST(LobbyOptions, TheCheckCoversWhatTheValuesName) {
    const support::ScopedEnv qpa("QT_QPA_PLATFORM", "offscreen");  // a window opens anywhere
    const support::TempDir folder("ravolt-lobbycheck");
    std::filesystem::create_directories(folder / "sounds/common");
    std::filesystem::create_directories(folder / "pictures");
    const std::string text = folder / "notes.txt";
    std::ofstream(text) << "not a library\n";
    struct Case {
        std::vector<std::string> args;
        std::string reason;  // the start of the reason; "" when the options are good
    } cases[] = {
        {{"--client", "/bin/sh", "--base", folder / "base", "--sounds", folder / "sounds",
          "--pictures", folder / "pictures", "--sounds", ""},
         ""},
        {{"--base", folder.path + "/"}, ""},
        {{"--client", folder / "nosuch"}, "--client " + folder / "nosuch" + ": "},
        {{"--client", text}, "--client " + text + ": "},
        {{"--client", folder.path}, "--client " + folder.path + ": not a file"},
        {{"--base", text}, "--base " + text + ": not a folder"},
        {{"--base", folder / "no/base"}, "--base " + folder / "no/base" + ": " + folder / "no"},
        {{"--sounds", folder / "pictures"}, "--sounds " + folder / "pictures" + ": no \"common\""},
        {{"--pictures", text}, "--pictures " + text + ": not a folder"},
        {{"--props", folder / "nosuch"}, "--props " + folder / "nosuch" + ": "},
        {{"--props", folder / "sounds"}, "--props " + folder / "sounds" + ": not a file"},
        {{"--props", text},
         "--props " + text + ": the system's loader cannot load it through /proc/self/fd/"},
    };
    for (const Case& c : cases) {
        std::string error;
        auto o = lobby::parseOptions(c.args, error);
        ASSERT_TRUE(o) << error;
        const bool good = lobby::checkOptions(*o, error);
        EXPECT_EQ(good, c.reason.empty()) << c.args[0] << " " << c.args[1] << ": " << error;
        if (!c.reason.empty()) {
            EXPECT_EQ(error.rfind(c.reason, 0), 0u) << error;
        }
    }
    EXPECT_FALSE(std::filesystem::exists(folder / "base"));
    EXPECT_FALSE(std::filesystem::exists(folder / "no"));
}

// A client to start needs a display that answers: one that does not is refused before
// anything starts, as the client's window toolkit would abort it. No client, or a window
// toolkit that opens no X display, needs none.
TEST(LobbyOptions, TheCheckRefusesADisplayThatDoesNotAnswerForAClient) {
    const support::ScopedEnv display("DISPLAY", ":nonexistent-number");
    const support::ScopedEnv wayland("WAYLAND_DISPLAY", nullptr);
    struct Row {
        std::vector<std::string> args;
        const char* qpa;
        bool good;
    } rows[] = {
        {{"--client", "/bin/sh"}, nullptr, false},
        {{"--client", "/bin/sh"}, "xcb", false},
        {{"--client", "/bin/sh"}, "offscreen", true},
        {{"--port", "4011"}, nullptr, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.args[0] + " " + (row.qpa ? row.qpa : "(no QT_QPA_PLATFORM)"));
        const support::ScopedEnv qpa("QT_QPA_PLATFORM", row.qpa);
        std::string error;
        auto o = lobby::parseOptions(row.args, error);
        ASSERT_TRUE(o) << error;
        EXPECT_EQ(lobby::checkOptions(*o, error), row.good) << error;
        if (!row.good) {
            EXPECT_EQ(error.rfind("the display :nonexistent-number (DISPLAY) does not answer: ", 0),
                      0u)
                << error;
        }
    }
}

// The caption is taken while a live window holds it, not by the name an ended one left; the
// refusal names the variable that chooses another window folder.
TEST(LobbyOptions, TheCaptionIsFreeUnlessALiveWindowHoldsIt) {
    const support::TempDir folder("ravolt-lobbycaption");
    platform::PollRuntime rt;
    platform::UnixLobbyLink other(rt, folder.path), probe(rt, folder.path);
    std::string error;
    EXPECT_TRUE(lobby::captionFree(probe, "Ossberg山庄", folder.path, error)) << error;
    ASSERT_TRUE(other.bindWindow("Ossberg山庄"));
    EXPECT_FALSE(lobby::captionFree(probe, "Ossberg山庄", folder.path, error));
    EXPECT_NE(error.find("\"Ossberg山庄\""), std::string::npos) << error;
    EXPECT_NE(error.find("RAVOLT_WINDOW_DIR"), std::string::npos) << error;
    EXPECT_NE(error.find(folder.path), std::string::npos) << error;
    EXPECT_TRUE(lobby::captionFree(probe, "another", folder.path, error)) << error;
    // A name left behind by a window that ended without removing it.
    support::leaveKilledWindow(folder.path, "stale");
    EXPECT_TRUE(lobby::captionFree(probe, "stale", folder.path, error)) << error;
}

// The client starts from the line and the folder the lobby makes.
TEST(LobbyWindow, ClientStartsFromTheLobbysLine) {
    const support::TempDir folder("ravolt-lobbytest");
    const std::string& base = folder.path;
    lobby::Options o;
    o.base = base;
    o.port = 40000;
    std::string error;
    ASSERT_TRUE(lobby::prepareBaseFolder(o, error)) << error;
    TestClient tc;
    tc.lobby.windows = {o.caption};
    tc.client.table.CommandLine = lobby::commandLine(o);
    table::Form_Load(tc.client);
    ASSERT_EQ(tc.socket.connectTargets.size(), 1u);
    EXPECT_EQ(tc.socket.connectTargets[0], (std::pair<std::string, int>{"127.0.0.1", 40000}));
    ASSERT_EQ(tc.lobby.posted.size(), 1u);
    EXPECT_EQ(tc.lobby.posted[0].caption, "Ossberg山庄");
    EXPECT_EQ(tc.lobby.posted[0].wParam, 61728);
    EXPECT_EQ(tc.client.MainForm().Location.Caption, "北京");
}

}  // namespace
