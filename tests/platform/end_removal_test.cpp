// Two end signals close together: the first to arrive removes every name held before the
// program ends, whichever thread takes the second. A child process of several threads holds
// the names (end_signal_child); each round ends one with two signals sent at once.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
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

// Starts the child on `folder`; its id once it says it is ready, -1 when it does not.
pid_t startHolder(const std::string& folder) {
    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0)
        return -1;
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, out[1], STDOUT_FILENO);
    std::string program = RAVOLT_END_SIGNAL_CHILD;
    std::vector<char*> argv = {program.data(), const_cast<char*>(folder.c_str()), nullptr};
    pid_t pid = -1;
    const int rc = ::posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    ::close(out[1]);
    std::string said;
    char buf[64];
    for (ssize_t n; rc == 0 && said.find('\n') == std::string::npos &&
                    (n = ::read(out[0], buf, sizeof buf)) > 0;)
        said.append(buf, static_cast<std::size_t>(n));
    ::close(out[0]);
    if (rc != 0)
        return -1;
    if (said != "ready\n") {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        return -1;
    }
    return pid;
}

TEST(EndSignals, TwoCloseTogetherLeaveNothingHeld) {
    const support::TempDir dir("ravolt-endsignals");
    const struct {
        int first, second;
    } pairs[] = {{SIGTERM, SIGTERM}, {SIGTERM, SIGHUP}, {SIGINT, SIGTERM}, {SIGHUP, SIGHUP}};
    for (int round = 0; round < 40; ++round) {
        const auto [first, second] = pairs[round % 4];
        SCOPED_TRACE("round " + std::to_string(round) + ": signals " + std::to_string(first) +
                     " and " + std::to_string(second));
        const std::string folder = dir.path + "/" + std::to_string(round);
        ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
        const pid_t pid = startHolder(folder);
        ASSERT_GT(pid, 0);
        ::kill(pid, first);
        ::kill(pid, second);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status)) << status;
        EXPECT_TRUE(WTERMSIG(status) == first || WTERMSIG(status) == second) << WTERMSIG(status);
        std::vector<std::string> left;
        for (const auto& entry : fs::directory_iterator(folder))
            left.push_back(entry.path().filename().string());
        ASSERT_EQ(left, std::vector<std::string>{}) << "left by the end";
    }
}

}  // namespace
