// The lobby program opens its window in a window folder of any path, and when it cannot, it
// says why: another lobby only when a live one holds the caption. What its checks refuse (the
// caption, the folder) stops it before it makes anything, and --check refuses the same with
// the same words and status, making nothing. The operator's posts to the client's window all
// go out, however fast they come, and while one waits the rest of the input stays unread.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/lobby_link_unix.h"
#include "platform/poll_runtime.h"
#include "support/temp_dir.h"
#include "support/window_folders.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

constexpr const char* kCaption = "Ossberg山庄";

struct LobbyRun {
    int status = -1;
    std::string out, err;
};

// Starts the lobby, with no client, on the window folder `windows`, its standard streams as
// `actions` opens them, or with --check; its caption is the default one. `procOff`: its
// windows are reached by the folder's path only, as where /proc cannot be used. Its pid, or -1.
pid_t startLobby(const std::string& work, const std::string& windows, bool check, bool procOff,
                 const posix_spawn_file_actions_t& actions) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string v = *e;
        if (v.rfind("RAVOLT_WINDOW_DIR=", 0) != 0 && v.rfind("RAVOLT_HOME=", 0) != 0 &&
            v.rfind("RAVOLT_WINDOW_PROC=", 0) != 0)
            env.push_back(v);
    }
    env.push_back("RAVOLT_WINDOW_DIR=" + windows);
    env.push_back("RAVOLT_HOME=" + work + "/home");
    if (procOff)
        env.push_back("RAVOLT_WINDOW_PROC=off");
    std::vector<std::string> args = {RAVOLT_LOBBY_PATH, "--base", work + "/base", "--sounds", "",
                                     "--pictures",      ""};
    if (check)
        args.push_back("--check");
    std::vector<char*> envp, argv;
    for (auto& v : env) envp.push_back(v.data());
    envp.push_back(nullptr);
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0)
        return -1;
    return pid;
}

// Runs the lobby as startLobby starts it, with "quit" on its standard input.
LobbyRun runLobby(const std::string& work, const std::string& windows, bool check,
                  bool procOff = false) {
    std::ofstream(work + "/quit.txt") << "quit\n";
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, STDIN_FILENO, (work + "/quit.txt").c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&fa, STDOUT_FILENO, (work + "/out.txt").c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&fa, STDERR_FILENO, (work + "/err.txt").c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    LobbyRun run;
    const pid_t pid = startLobby(work, windows, check, procOff, fa);
    posix_spawn_file_actions_destroy(&fa);
    if (pid < 0)
        return run;
    int status = 0;
    if (::waitpid(pid, &status, 0) == pid && WIFEXITED(status))
        run.status = WEXITSTATUS(status);
    run.out = support::fileText(work + "/out.txt");
    run.err = support::fileText(work + "/err.txt");
    return run;
}

// Starts the lobby as startLobby does, its standard input read from the descriptor `in` and
// its standard output written to `out`, its errors to err.txt in `work`. Its pid, or -1.
pid_t startLobbyPiped(const std::string& work, const std::string& windows, int in, int out) {
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, in, STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&fa, out, STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&fa, STDERR_FILENO, (work + "/err.txt").c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const pid_t pid = startLobby(work, windows, false, false, fa);
    posix_spawn_file_actions_destroy(&fa);
    return pid;
}

// A window folder of a short path, or of one no socket's address can hold.
class LobbyWindowIn : public support::WindowFolderOfEitherPath {};

TEST_P(LobbyWindowIn, TheLobbyOpensItsWindowOrSaysWhyNot) {
    const std::string name = platform::windowName(kCaption);
    struct Row {
        const char* name;
        std::function<void(std::unique_ptr<platform::UnixLobbyLink>& holder)> make;
        int status;
        std::string err;         // all of standard error
        bool made;               // the base folder is made: the window opened
        int checkStatus;         // of --check, which says the same when it refuses
        std::string under = "";  // the window folder in `folder`, "" for itself
    };
    const Row rows[] = {
        {"a free folder", [](auto&) {}, 0, "", true, 0},
        {"a name left by a lobby that was killed",
         [&](auto&) { support::leaveKilledWindow(folder, kCaption); }, 0, "", true, 0},
        {"another lobby's window",
         [&](std::unique_ptr<platform::UnixLobbyLink>& holder) {
             holder = std::make_unique<platform::UnixLobbyLink>(rt, folder);
             ASSERT_TRUE(holder->bindWindow(kCaption)) << holder->bindProblem();
         },
         1,
         "ravolt-lobby: another lobby (another run?) has its window \"" + std::string(kCaption) +
             "\" open in the window folder " + folder +
             ": end that run, or set RAVOLT_WINDOW_DIR to another folder\n",
         false, 1},
        {"a file of the window's name",
         [&](auto&) {
             ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
             std::ofstream(folder + "/" + name) << "mine";
         },
         1,
         "ravolt-lobby: the name " + name + " of the window \"" + kCaption + "\" in " + folder +
             " is taken by a file that is no window\n",
         false, 0},
        {"a folder open to others",
         [&](auto&) {
             ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
             ASSERT_EQ(::chmod(folder.c_str(), 0750), 0);
         },
         2,
         "ravolt-lobby: the window folder " + folder +
             " is open to other users (RAVOLT_WINDOW_DIR may name another)\n",
         false, 2},
        {"a link to nowhere in place of the folder",
         [&](auto&) { ASSERT_EQ(::symlink((folder + "-gone").c_str(), folder.c_str()), 0); }, 2,
         "ravolt-lobby: the window folder " + folder +
             " is not a folder (a link or a file) (RAVOLT_WINDOW_DIR may name another)\n",
         false, 2},
        {"a folder whose parents are missing", [](auto&) {}, 0, "", true, 0,
         "/none/deeper/windows"},
        {"a path with an empty name", [](auto&) {}, 0, "", true, 0, "/m//c"},
        {"a path with \".\"", [](auto&) {}, 0, "", true, 0, "/m/./c"},
        {"a path with \"..\"", [](auto&) {}, 0, "", true, 0, "/m/../c"},
        {"a file in place of its parent", [&](auto&) { std::ofstream(folder) << "x"; }, 2,
         "ravolt-lobby: the window folder " + folder + "/windows cannot be made: " + folder +
             " is not a folder (a link or a file) (RAVOLT_WINDOW_DIR may name another)\n",
         false, 2, "/windows"},
        {"a link to nowhere in place of its missing parent",
         [&](auto&) { ASSERT_EQ(::symlink((folder + "-gone").c_str(), folder.c_str()), 0); }, 2,
         "ravolt-lobby: the window folder " + folder + "/windows cannot be made: " + folder +
             " is a link to a folder that is not there (RAVOLT_WINDOW_DIR may name another)\n",
         false, 2, "/windows"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string work = dir.path + "/work";
        fs::create_directories(work + "/home");
        std::unique_ptr<platform::UnixLobbyLink> holder;
        row.make(holder);
        if (HasFatalFailure())
            return;
        const std::string windows = folder + row.under;
        const bool there = fs::exists(fs::symlink_status(windows));
        const LobbyRun check = runLobby(work, windows, true);
        EXPECT_EQ(check.status, row.checkStatus) << check.out << check.err;
        EXPECT_EQ(check.err, row.checkStatus == 0 ? "" : row.err);
        EXPECT_EQ(check.out, "");
        EXPECT_FALSE(fs::exists(work + "/base"));
        EXPECT_EQ(fs::exists(fs::symlink_status(windows)), there);

        const LobbyRun run = runLobby(work, windows, false);
        EXPECT_EQ(run.status, row.status) << run.out << run.err;
        EXPECT_EQ(run.err, row.err);
        const std::string opened = "lobby window \"" + std::string(kCaption) + "\" open\n";
        EXPECT_EQ(run.out.find(opened) != std::string::npos, row.status == 0) << run.out;
        EXPECT_EQ(fs::exists(work + "/base"), row.made);
        // What the run made on the way to the window folder is closed to others as it is.
        for (std::string made = windows; row.status == 0 && made.size() >= folder.size();
             made = fs::path(made).parent_path()) {
            struct stat st {};
            ASSERT_EQ(::lstat(made.c_str(), &st), 0) << made;
            EXPECT_EQ(st.st_mode & 0777, 0700u) << made;
        }
        holder.reset();
        fs::remove_all(work);
        fs::remove_all(folder);
    }
}

// A link of another user's on the way to the window folder, in a folder others can write (a
// sticky one, as /tmp), stops the check and the run, which name it; nothing is made where it
// points.
TEST_P(LobbyWindowIn, AnotherUsersLinkOnTheWayStopsTheCheckAndTheRun) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "a link of another user's can be made only by root (lchown)";
    const std::string work = dir.path + "/work";
    fs::create_directories(work + "/home");
    const std::string theirs = dir.path + "/theirs";
    const std::string shared = folder + "-shared";
    const std::string link = shared + "/a";
    ASSERT_EQ(::mkdir(shared.c_str(), 0700), 0);
    ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
    ASSERT_EQ(::mkdir(theirs.c_str(), 0700), 0);
    ASSERT_EQ(::symlink(theirs.c_str(), link.c_str()), 0);
    for (const std::string& at : {theirs, link})
        ASSERT_EQ(::lchown(at.c_str(), 65534, 65534), 0) << at;
    const std::string windows = link + "/b/c";
    const std::string refused = "ravolt-lobby: the window folder " + windows +
                                " cannot be used: " + link +
                                " is a link of another user (uid 65534), which is not followed " +
                                "(RAVOLT_WINDOW_DIR may name another)\n";
    for (const bool check : {true, false}) {
        const LobbyRun run = runLobby(work, windows, check);
        EXPECT_EQ(run.status, 2) << run.out << run.err;
        EXPECT_EQ(run.err, refused);
    }
    EXPECT_FALSE(fs::exists(work + "/base"));
    EXPECT_TRUE(fs::is_empty(theirs));
}

// Where /proc cannot be used, a window's address is the folder's path: in a folder too long
// for it the check refuses what the run refuses, in the same words, whether the folder is
// there or yet to be made (and then makes nothing); in a short one both pass.
TEST_P(LobbyWindowIn, WithoutProcTheCheckRefusesWhatTheRunRefuses) {
    const std::string work = dir.path + "/work";
    const std::string refused =
        "ravolt-lobby: the window folder " + folder + " is too long a path for a socket's " +
        "address (" + std::to_string(support::windowPath(folder, kCaption).size()) +
        " bytes with the window's name, 107 at most), and /proc/self/fd, which would reach it " +
        "by a short one, cannot be used (RAVOLT_WINDOW_DIR may name another)\n";
    for (const bool there : {false, true}) {
        SCOPED_TRACE(there ? "the folder there" : "the folder yet to be made");
        fs::create_directories(work + "/home");
        if (there) {
            ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
        }
        const LobbyRun check = runLobby(work, folder, true, /*procOff=*/true);
        EXPECT_EQ(check.status, GetParam() ? 2 : 0) << check.out << check.err;
        EXPECT_EQ(check.err, GetParam() ? refused : "");
        EXPECT_EQ(fs::exists(folder), there);
        const LobbyRun run = runLobby(work, folder, false, /*procOff=*/true);
        EXPECT_EQ(run.status, GetParam() ? 2 : 0) << run.out << run.err;
        EXPECT_EQ(run.err, GetParam() ? refused : "");
        EXPECT_EQ(fs::exists(work + "/base"), !GetParam());
        fs::remove_all(work);
        fs::remove_all(folder);
    }
}

INSTANTIATE_TEST_SUITE_P(Paths, LobbyWindowIn, ::testing::Values(false, true),
                         support::shortOrLong);

// How long a wait for the lobby may last before the test takes it for hung: long enough for a
// machine under any load.
constexpr int kHungMs = 300000;

// The datagrams a window's queue holds before it is full (the kernel takes one more).
std::size_t windowQueueLength() {
    std::size_t length = 10;
    std::ifstream("/proc/sys/net/unix/max_dgram_qlen") >> length;
    return length;
}

// Whether `line` is one of the lines that say how a post went.
bool isPostLine(const std::string& line) {
    for (const char* start : {"posted ", "no window ", "cannot post ", "the window "})
        if (line.rfind(start, 0) == 0)
            return true;
    return false;
}

// The lines of `text` that say how a post went.
std::vector<std::string> postLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (isPostLine(line))
            lines.push_back(line);
    return lines;
}

// Reads what is there on `fd` into `text`; false at its end.
bool readSome(int fd, std::string& text) {
    char buf[4096];
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n > 0)
        text.append(buf, static_cast<std::size_t>(n));
    return n > 0 || (n < 0 && errno == EINTR);
}

// Reads the lobby's output on `fd` into `said` until `enough` holds or the output ends (`open`
// false then).
void readUntil(int fd, std::string& said, bool& open, const std::function<bool()>& enough) {
    while (open && !enough()) {
        pollfd lobbyOut{fd, POLLIN, 0};
        ASSERT_EQ(::poll(&lobbyOut, 1, kHungMs), 1) << "the lobby said nothing more: " << said;
        open = readSome(fd, said);
    }
}

// The socket address of the window `caption` in the window folder `windows` (of a short path).
sockaddr_un addressOf(const std::string& windows, const std::string& caption) {
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    const std::string path = support::windowPath(windows, caption);
    EXPECT_LT(path.size(), sizeof addr.sun_path);
    path.copy(addr.sun_path, sizeof addr.sun_path - 1);
    return addr;
}

// Sends the lobby's window `text`, as the client does.
void sendToLobby(const std::string& windows, const std::string& text) {
    const int fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    const sockaddr_un addr = addressOf(windows, kCaption);
    EXPECT_EQ(::sendto(fd, text.data(), text.size(), 0, reinterpret_cast<const sockaddr*>(&addr),
                       sizeof addr),
              static_cast<ssize_t>(text.size()))
        << std::strerror(errno);
    ::close(fd);
}

// A socket of `type` bound at the client window's name in the window folder `windows`, which
// takes what the lobby posts the client: its descriptor, or -1 (a failure of the test).
int bindClientWindow(const std::string& windows, int type) {
    const int fd = ::socket(AF_UNIX, type | SOCK_CLOEXEC, 0);
    const sockaddr_un addr = addressOf(windows, "Ravolt");
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0)
        return fd;
    ADD_FAILURE() << "cannot bind the client's window: " << std::strerror(errno);
    ::close(fd);
    return -1;
}

// Each of the operator's posts typed while the client's window is there goes out, however many
// come in one write and however slowly the window takes them: a post the window's full queue
// cannot take yet waits for room. "no window" is said only when none has the name; another
// failure says the system's reason.
TEST(LobbyPosts, EveryPostGoesOutWhileTheWindowIsThereAndNoWindowIsSaidOnlyWithoutOne) {
    const support::TempDir dir("ravolt-posts");
    const std::string work = dir / "work", windows = dir / "windows";
    struct Row {
        const char* name;
        int type;  // of the socket bound at the client window's name; 0: none
        int posts;
        std::string line;  // the line of each post
    };
    const std::string message = "274 61728 0 WM_SYSCOMMAND";
    const Row rows[] = {
        {"a window that reads only once the burst is written", SOCK_DGRAM, 1200,
         "posted " + message},
        {"no window", 0, 50, "no window \"Ravolt\" for " + message},
        {"a socket that takes no datagrams at the window's name", SOCK_STREAM, 50,
         "cannot post " + message + " to the window \"Ravolt\": " + std::strerror(EPROTOTYPE)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::filesystem::create_directories(work + "/home");
        ASSERT_EQ(::mkdir(windows.c_str(), 0700), 0);
        int window = -1;
        if (row.type != 0) {
            window = bindClientWindow(windows, row.type);
            ASSERT_GE(window, 0);
        }
        int in[2], out[2];
        ASSERT_EQ(::pipe2(in, O_CLOEXEC), 0);
        ASSERT_EQ(::pipe2(out, O_CLOEXEC), 0);
        const pid_t pid = startLobbyPiped(work, windows, in[0], out[1]);
        ::close(in[0]);
        ::close(out[1]);
        ASSERT_GT(pid, 0);

        // The posts and "quit" in one write.
        std::string typed;
        for (int i = 0; i < row.posts; ++i) typed += "post 274 61728 0\n";
        typed += "quit\n";
        ASSERT_LE(typed.size(), 65536u) << "a pipe takes it whole";
        EXPECT_EQ(::write(in[1], typed.data(), typed.size()), static_cast<ssize_t>(typed.size()));
        ::close(in[1]);
        // The window reads nothing until the lobby has said how as many posts went as its queue
        // holds (or has ended).
        std::string said;
        bool open = true;
        readUntil(out[0], said, open,
                  [&] { return postLines(said).size() >= windowQueueLength(); });
        if (row.type == SOCK_DGRAM) {
            // While its posts wait, the lobby takes the client's messages.
            const std::string deal = "received 1127 0 0 WM_HALL_DEAL";
            sendToLobby(windows, "1127 0 0");
            readUntil(out[0], said, open, [&] { return said.find(deal) != std::string::npos; });
            EXPECT_NE(said.find(deal), std::string::npos) << said;
        }
        // Then it reads all, until the lobby ends and after.
        std::vector<std::string> received;
        auto receive = [&](int flags) {
            char buf[256];
            const ssize_t n = ::recv(window, buf, sizeof buf, flags);
            if (n >= 0)
                received.emplace_back(buf, static_cast<std::size_t>(n));
            return n >= 0;
        };
        while (open) {
            pollfd fds[2] = {{out[0], POLLIN, 0},
                             {row.type == SOCK_DGRAM ? window : -1, POLLIN, 0}};
            ASSERT_GT(::poll(fds, 2, kHungMs), 0) << "the lobby hangs: " << said;
            if (fds[1].revents != 0)
                receive(0);
            if (fds[0].revents != 0)
                open = readSome(out[0], said);
        }
        while (row.type == SOCK_DGRAM && receive(MSG_DONTWAIT)) {
        }
        ::close(out[0]);
        int status = -1;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;

        const std::vector<std::string> lines = postLines(said);
        const auto other = std::find_if(lines.begin(), lines.end(),
                                        [&](const std::string& line) { return line != row.line; });
        EXPECT_EQ(lines.size(), static_cast<std::size_t>(row.posts));
        if (other != lines.end())
            ADD_FAILURE() << std::count(lines.begin(), lines.end(), *other)
                          << " lines say: " << *other;
        const std::size_t arrived = row.type == SOCK_DGRAM ? row.posts : 0;
        EXPECT_EQ(received.size(), arrived);
        EXPECT_EQ(std::count(received.begin(), received.end(), "274 61728 0"),
                  static_cast<std::ptrdiff_t>(received.size()));
        if (window >= 0)
            ::close(window);
        std::filesystem::remove_all(work);
        std::filesystem::remove_all(windows);
    }
}

// Bytes in the pipe whose read end is `fd`, not read yet.
int unread(int fd) {
    int n = -1;
    EXPECT_EQ(::ioctl(fd, FIONREAD, &n), 0) << std::strerror(errno);
    return n;
}

// While a post waits for room in the client window's queue, the lobby reads no more of its
// input: whatever is typed after the lines it holds stays in the pipe, so a pipe filled
// meanwhile stays full, however long the post waits. Once the window takes its messages, the
// lobby reads the rest and every post goes out.
TEST(LobbyPosts, WhileAPostWaitsTheRestOfTheInputStaysInThePipe) {
    const support::TempDir dir("ravolt-posts");
    const std::string work = dir / "work", windows = dir / "windows";
    std::filesystem::create_directories(work + "/home");
    ASSERT_EQ(::mkdir(windows.c_str(), 0700), 0);
    // The client's window, which takes nothing until the test reads it.
    const int window = bindClientWindow(windows, SOCK_DGRAM);
    ASSERT_GE(window, 0);
    int in[2], out[2];
    ASSERT_EQ(::pipe2(in, O_CLOEXEC), 0);
    ASSERT_EQ(::pipe2(out, O_CLOEXEC), 0);
    const pid_t pid = startLobbyPiped(work, windows, in[0], out[1]);
    ::close(out[1]);  // the read end of its input stays here too, to see what is left in it
    ASSERT_GT(pid, 0);

    // More posts than the window's queue holds, in one write the lobby reads at once: the last
    // ones wait.
    const std::string post = "1125\n";
    std::string typed;
    for (std::size_t i = 0; i < windowQueueLength() + 3; ++i) typed += post;
    ASSERT_LE(typed.size(), static_cast<std::size_t>(PIPE_BUF)) << "one write, one read";
    ASSERT_EQ(::write(in[1], typed.data(), typed.size()), static_cast<ssize_t>(typed.size()));
    std::string said;
    bool open = true;
    readUntil(out[0], said, open, [&] { return postLines(said).size() >= windowQueueLength(); });
    // A message from the client, answered once the loop has gone round after the posts (twice:
    // the loop takes the input and the window's messages in one round).
    int probes = 0;
    auto probe = [&] {
        const std::string deal = "received 1127 0 0 WM_HALL_DEAL\n";
        sendToLobby(windows, "1127 0 0");
        ++probes;
        readUntil(out[0], said, open, [&] {
            int seen = 0;
            for (auto at = said.find(deal); at != std::string::npos; at = said.find(deal, at + 1))
                ++seen;
            return seen >= probes;
        });
    };
    probe();
    probe();
    ASSERT_TRUE(open) << said;

    // The input filled while the post waits: the pipe fills and stays full.
    ASSERT_EQ(::fcntl(in[1], F_SETFL, O_NONBLOCK), 0);
    const std::string block = [&] {
        std::string b;
        while (b.size() < 65536) b += post;
        return b;
    }();
    std::size_t written = typed.size();  // whole lines, then the block's lines from its start
    bool full = false;
    while (!full && written < (std::size_t{16} << 20)) {
        const std::size_t at = (written - typed.size()) % block.size();
        const ssize_t n = ::write(in[1], block.data() + at, block.size() - at);
        if (n > 0)
            written += static_cast<std::size_t>(n);
        full = n < 0 && errno == EAGAIN;
    }
    ASSERT_TRUE(full) << "the lobby read " << written << " bytes while its post waited";
    // The lobby goes round its loop, taking the client's messages, and reads none of it.
    const int left = unread(in[0]);
    EXPECT_GT(left, PIPE_BUF);
    for (int round = 0; round < 64 && unread(in[0]) == left; ++round) probe();
    EXPECT_EQ(unread(in[0]), left) << "the lobby read on while its post waited";

    // The window takes its messages: the lobby reads the rest, up to "quit", and every post
    // goes out.
    // The line the pipe's end cut, then "quit".
    std::string rest = post.substr(written % post.size()) + "quit\n";
    if (written % post.size() == 0)
        rest = "quit\n";
    const std::size_t posts = (written + rest.size() - 5) / post.size();
    std::size_t received = 0;
    bool quitTyped = false;
    while (open) {
        pollfd fds[3] = {
            {out[0], POLLIN, 0}, {window, POLLIN, 0}, {quitTyped ? -1 : in[1], POLLOUT, 0}};
        ASSERT_GT(::poll(fds, 3, kHungMs), 0) << "the lobby hangs: " << said.size();
        if (fds[1].revents != 0) {
            char buf[64];
            received += ::recv(window, buf, sizeof buf, MSG_DONTWAIT) > 0 ? 1 : 0;
        }
        if (fds[2].revents != 0) {
            const ssize_t n = ::write(in[1], rest.data(), rest.size());
            if (n > 0)
                rest.erase(0, static_cast<std::size_t>(n));
            quitTyped = rest.empty();
        }
        if (fds[0].revents != 0)
            open = readSome(out[0], said);
    }
    char buf[64];
    while (::recv(window, buf, sizeof buf, MSG_DONTWAIT) > 0) ++received;
    ::close(in[0]);
    ::close(in[1]);
    ::close(out[0]);
    ::close(window);
    int status = -1;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    const std::vector<std::string> lines = postLines(said);
    EXPECT_EQ(lines.size(), posts);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "posted 1125 0 0 WM_HALL_BUSY"),
              static_cast<std::ptrdiff_t>(posts));
    EXPECT_EQ(received, posts);
}

}  // namespace
