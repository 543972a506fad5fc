// End signals and the names a process holds for its end (end_signal_child): a second signal
// that comes while the first one's removal is under way, whichever thread takes it, leaves the
// end to the first, which removes every name; a signal that comes between making a name and
// holding it finds the name held.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/temp_dir.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

// The child, started with `args`; its standard input is a socket of the test's (written without
// SIGPIPE should the child have ended), its standard output a pipe.
struct Child {
    pid_t pid = -1;
    int in = -1;   // the child's standard input
    int out = -1;  // the child's standard output
    ~Child() {
        if (in >= 0)
            ::close(in);
        if (out >= 0)
            ::close(out);
        if (pid > 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
    }
    // What the child prints up to its next line's end ("" when it ends first).
    std::string line() const {
        std::string said;
        char ch = 0;
        while (::read(out, &ch, 1) == 1) {
            said += ch;
            if (ch == '\n')
                break;
        }
        return said;
    }
    // How it ended.
    int wait() {
        int status = 0;
        const pid_t ended = ::waitpid(pid, &status, 0);
        pid = -1;
        return ended > 0 ? status : -1;
    }
};

void start(Child& child, std::vector<std::string> args) {
    int in[2];
    int out[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, in), 0);
    ASSERT_EQ(::pipe2(out, O_CLOEXEC), 0);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, in[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&fa, out[1], STDOUT_FILENO);
    // The end signals as a shell would leave them: taken, with their default actions.
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t none;
    sigset_t end;
    ::sigemptyset(&none);
    ::sigemptyset(&end);
    for (int sig : {SIGINT, SIGTERM, SIGHUP}) ::sigaddset(&end, sig);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &end);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    args.insert(args.begin(), RAVOLT_END_SIGNAL_CHILD);
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    const int rc = ::posix_spawn(&child.pid, argv[0], &fa, &attr, argv.data(), environ);
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&fa);
    ::close(in[0]);
    ::close(out[1]);
    child.in = in[1];
    child.out = out[0];
    if (rc != 0)
        child.pid = -1;
    ASSERT_EQ(rc, 0);
}

std::vector<std::string> leftIn(const std::string& folder) {
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(folder))
        left.push_back(entry.path().filename().string());
    return left;
}

// The second signal comes while the first one's removal is under way: the child's first removal
// waits for it. Whichever thread takes it, the names all go, and the program ends by one of them.
TEST(EndSignals, TwoCloseTogetherLeaveNothingHeld) {
    const support::TempDir dir("ravolt-endsignals");
    const struct {
        int first, second;
    } pairs[] = {{SIGTERM, SIGTERM},
                 {SIGTERM, SIGHUP},
                 {SIGINT, SIGTERM},
                 {SIGHUP, SIGHUP},
                 {SIGINT, SIGINT}};
    for (int round = 0; round < 10; ++round) {
        const auto [first, second] = pairs[round % std::size(pairs)];
        SCOPED_TRACE("round " + std::to_string(round) + ": signals " + std::to_string(first) +
                     " and " + std::to_string(second));
        const std::string folder = dir.path + "/" + std::to_string(round);
        ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
        Child child;
        ASSERT_NO_FATAL_FAILURE(start(child, {"hold", folder}));
        ASSERT_EQ(child.line(), "ready\n");
        ASSERT_EQ(::kill(child.pid, first), 0);
        ASSERT_EQ(child.line(), "removing\n");
        ASSERT_EQ(::kill(child.pid, second), 0);
        // The first removal goes on (the child may have ended by the second signal already).
        const char go = 'g';
        ::send(child.in, &go, 1, MSG_NOSIGNAL);
        const pid_t pid = child.pid;
        const int status = child.wait();
        ASSERT_TRUE(WIFSIGNALED(status)) << pid << " " << status;
        EXPECT_TRUE(WTERMSIG(status) == first || WTERMSIG(status) == second) << WTERMSIG(status);
        ASSERT_EQ(leftIn(folder), std::vector<std::string>{}) << "left by the end";
    }
}

// The signal comes the moment the window's socket is bound, or the toolkit's start folder made,
// before the program holds the name: it is taken once the name is held, and the name goes.
// With threads besides the one making the name, one of them may take it.
TEST(EndSignals, OneBetweenMakingANameAndHoldingItLeavesNothing) {
    const support::TempDir dir("ravolt-endstep");
    int round = 0;
    for (const char* mode : {"window", "start"})
        for (const int threads : {0, 3})
            for (const int sig : {SIGTERM, SIGINT, SIGHUP}) {
                SCOPED_TRACE(std::string(mode) + ", " + std::to_string(threads) +
                             " threads, signal " + std::to_string(sig));
                const std::string folder = dir.path + "/" + std::to_string(round++);
                ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
                Child child;
                ASSERT_NO_FATAL_FAILURE(
                    start(child, {mode, std::to_string(sig), std::to_string(threads), folder}));
                const int status = child.wait();
                ASSERT_TRUE(WIFSIGNALED(status)) << status;
                EXPECT_EQ(WTERMSIG(status), sig);
                EXPECT_EQ(leftIn(folder), std::vector<std::string>{}) << "left by the end";
            }
}

}  // namespace
