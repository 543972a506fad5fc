// The membership page, which carries the password, leaves the disk with the process that made
// it, however that ends: on its own (the runtime's end, which runs no destructors), on SIGTERM,
// SIGINT or SIGHUP; and the page of a run killed outright goes at the next start that holds the
// instance lock.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/temp_dir.h"
#include "support/waits.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// The child program with its standard input and output on pipes, in an environment of the
// test's folders: $TMPDIR, $XDG_RUNTIME_DIR ("" for none), the program folder, and the window
// folder (of the instance lock), by default "windows" beside the temporary folder.
class PageChild {
  public:
    PageChild(const std::vector<std::string>& args, const fs::path& tmp, const std::string& runtime,
              const fs::path& home, const std::string& windows = "windows") {
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e) {
            const std::string v = *e;
            if (v.rfind("TMPDIR=", 0) != 0 && v.rfind("XDG_RUNTIME_DIR=", 0) != 0 &&
                v.rfind("RAVOLT_HOME=", 0) != 0 && v.rfind("QT_QPA_PLATFORM=", 0) != 0 &&
                v.rfind("RAVOLT_WINDOW_DIR=", 0) != 0)
                env.push_back(v);
        }
        env.push_back("TMPDIR=" + tmp.string());
        env.push_back("RAVOLT_WINDOW_DIR=" + (tmp.parent_path() / windows).string());
        env.push_back("XDG_RUNTIME_DIR=" + runtime);
        env.push_back("RAVOLT_HOME=" + home.string());
        env.push_back("QT_QPA_PLATFORM=offscreen");
        std::vector<char*> envp, argv;
        for (auto& v : env) envp.push_back(v.data());
        envp.push_back(nullptr);
        std::vector<std::string> all = {RAVOLT_PAGE_CHILD};
        all.insert(all.end(), args.begin(), args.end());
        for (auto& a : all) argv.push_back(a.data());
        argv.push_back(nullptr);

        int in[2], out[2];
        if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0)
            return;
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        posix_spawn_file_actions_adddup2(&fa, in[0], STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&fa, out[1], STDOUT_FILENO);
        if (::posix_spawn(&pid_, argv[0], &fa, nullptr, argv.data(), envp.data()) != 0)
            pid_ = -1;
        posix_spawn_file_actions_destroy(&fa);
        ::close(in[0]);
        ::close(out[1]);
        in_ = in[1];
        out_ = out[0];
    }
    ~PageChild() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        ::close(in_);
        ::close(out_);
    }
    PageChild(const PageChild&) = delete;
    PageChild& operator=(const PageChild&) = delete;

    pid_t pid() const { return pid_; }
    // Its first line ("ready"), read blocking: it comes within a start-up.
    std::string firstLine() {
        std::string line;
        char ch;
        while (::read(out_, &ch, 1) == 1 && ch != '\n') line += ch;
        return line;
    }
    void write(const std::string& text) { (void)!::write(in_, text.data(), text.size()); }
    void signal(int sig) { ::kill(pid_, sig); }
    // Waits for the end; its wait status.
    int ended() {
        int status = 0;
        if (pid_ > 0 && ::waitpid(pid_, &status, 0) == pid_)
            pid_ = -1;
        return status;
    }

  private:
    pid_t pid_ = -1;
    int in_ = -1, out_ = -1;
};

struct End {
    const char* name;
    int signal;    // 0: "end" on the standard input, the runtime's own end
    int waitMs;    // from the click to the end
    bool runtime;  // the pages in $XDG_RUNTIME_DIR, else in a folder of the opener's own
};
void PrintTo(const End& e, std::ostream* os) {
    *os << e.name;
}

// The test's folders: the temporary and runtime folders and the program folder (with the
// portal's settings) the child is given, and the stand-in browser, which keeps its argument.
class PageFolders : public ::testing::Test {
  protected:
    PageFolders() {
        for (const fs::path& p : {tmp, run, home}) {
            fs::create_directory(p);
            fs::permissions(p, fs::perms::owner_all);
        }
        std::ofstream(home / "portal.ini") << "[portal]\r\nbase=https://portal.test\r\n"
                                              "key=k3y\r\n";
        std::ofstream(opener) << "#!/bin/sh\nprintf '%s' \"$1\" > \"" << (dir / "argv").string()
                              << ".new\"\nmv \"" << (dir / "argv").string() << ".new\" \""
                              << (dir / "argv").string() << "\"\n";
        fs::permissions(opener, fs::perms::owner_all);
    }
    // The page the stand-in browser was given, once it has run.
    fs::path page() {
        if (!support::pollUntil([&] { return fs::exists(dir / "argv"); }))
            return {};
        return support::fileText(dir / "argv");
    }
    // The program's entries under the folder, by their paths below it (Qt makes a runtime
    // folder of its own in the temporary folder when there is no other).
    static std::vector<std::string> entries(const fs::path& folder) {
        std::vector<std::string> found;
        for (const auto& e : fs::recursive_directory_iterator(folder))
            if (e.path().filename().string().rfind("ravolt", 0) == 0)
                found.push_back(fs::relative(e.path(), folder).string());
        return found;
    }

    const support::TempDir made{"ravolt-page-test"};
    const fs::path dir = made.path, tmp = dir / "tmp", run = dir / "run", home = dir / "home",
                   opener = dir / "opener.sh";
};

class MembershipPage : public PageFolders, public ::testing::WithParamInterface<End> {};

TEST_P(MembershipPage, GoesWithTheProcess) {
    const End& end = GetParam();
    PageChild child({opener.string()}, tmp, end.runtime ? run.string() : "", home);
    ASSERT_GT(child.pid(), 0);
    ASSERT_EQ(child.firstLine(), "ready");
    const fs::path made = page();
    ASSERT_FALSE(made.empty()) << "the stand-in browser did not run";
    ASSERT_TRUE(fs::is_regular_file(made));
    EXPECT_NE(support::fileText(made).find("z=s3cr3t"), std::string::npos) << "the membership page";
    EXPECT_EQ(made.parent_path().parent_path() == tmp, !end.runtime);
    std::this_thread::sleep_for(std::chrono::milliseconds(end.waitMs));
    ASSERT_TRUE(fs::exists(made)) << "still there for the browser";

    if (end.signal != 0)
        child.signal(end.signal);
    else
        child.write("end\n");
    const int status = child.ended();
    if (end.signal != 0) {
        ASSERT_TRUE(WIFSIGNALED(status)) << "ended as the signal ends it: " << status;
        EXPECT_EQ(WTERMSIG(status), end.signal);
    } else {
        ASSERT_TRUE(WIFEXITED(status)) << status;
        EXPECT_EQ(WEXITSTATUS(status), 0);
    }
    EXPECT_FALSE(fs::exists(made)) << "the page is gone";
    EXPECT_EQ(entries(tmp), std::vector<std::string>{}) << "no folder stays";
    EXPECT_EQ(entries(run), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Ends, MembershipPage,
                         ::testing::Values(End{"SIGTERM_3s_after_the_click", SIGTERM, 3000, false},
                                           End{"SIGTERM_in_the_runtime_folder", SIGTERM, 0, true},
                                           End{"SIGINT", SIGINT, 0, false},
                                           End{"SIGHUP", SIGHUP, 0, false},
                                           End{"its_own_end", 0, 0, false},
                                           End{"its_own_end_in_the_runtime_folder", 0, 0, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A run killed outright leaves its page and folder. A start while another run holds the
// instance lock leaves them, as does a start under another window folder (another lock, whose
// runs share the temporary folder); the next start that holds the same lock removes them at
// once, seconds after the kill.
TEST_F(PageFolders, AKilledRunsPageGoesAtTheNextStartThatHoldsTheLock) {
    fs::path left;
    {
        PageChild child({opener.string()}, tmp, "", home);
        ASSERT_EQ(child.firstLine(), "ready");
        left = page();
        ASSERT_FALSE(left.empty());
        {
            PageChild second({opener.string(), "--no-click"}, tmp, "", home);
            ASSERT_EQ(second.firstLine(), "ready");
            EXPECT_TRUE(fs::exists(left)) << "the lock is the first run's";
            second.write("end\n");
            second.ended();
        }
        child.signal(SIGKILL);
        child.ended();
    }
    ASSERT_TRUE(fs::exists(left)) << "nothing could remove it";
    {
        PageChild elsewhere({opener.string(), "--no-click"}, tmp, "", home, "other-windows");
        ASSERT_EQ(elsewhere.firstLine(), "ready");
        elsewhere.write("end\n");
        elsewhere.ended();
    }
    EXPECT_TRUE(fs::exists(left)) << "a run under another lock may still need it";

    PageChild next({opener.string(), "--no-click"}, tmp, "", home);
    ASSERT_EQ(next.firstLine(), "ready");
    EXPECT_FALSE(fs::exists(left));
    EXPECT_EQ(entries(tmp), std::vector<std::string>{});
    next.write("end\n");
    next.ended();
}

}  // namespace
