#include "platform/toolkit_runtime.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstddef>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "support/scoped_env.h"
#include "support/temp_dir.h"

namespace {

using support::ScopedEnv;

// Without XDG_RUNTIME_DIR (unset or empty), the toolkit's start sees a fresh empty folder of
// this user's, closed to others, in $TMPDIR; afterwards the variable is unset again and the
// folder gone, so nothing stays. A set one is left alone.
TEST(ToolkitRuntimeFolder, IsThereOnlyWhileTheToolkitStarts) {
    const support::TempDir tmp("ravolt-toolkit");
    const ScopedEnv tmpdir("TMPDIR", std::string(tmp.path).c_str());
    for (const char* unset : {static_cast<const char*>(nullptr), ""}) {
        const ScopedEnv runtime("XDG_RUNTIME_DIR", unset);
        std::string made;
        {
            const platform::ToolkitRuntimeFolder folder;
            made = folder.folder();
            ASSERT_FALSE(made.empty());
            EXPECT_EQ(std::filesystem::path(made).parent_path(), std::filesystem::path(tmp.path));
            ASSERT_NE(std::getenv("XDG_RUNTIME_DIR"), nullptr);
            EXPECT_EQ(std::string(std::getenv("XDG_RUNTIME_DIR")), made);
            struct stat st {};
            ASSERT_EQ(::stat(made.c_str(), &st), 0);
            EXPECT_TRUE(S_ISDIR(st.st_mode));
            EXPECT_EQ(st.st_mode & 0777, 0700u);
            EXPECT_EQ(st.st_uid, ::geteuid());
        }
        EXPECT_EQ(std::getenv("XDG_RUNTIME_DIR"), nullptr);
        EXPECT_FALSE(std::filesystem::exists(made));
        EXPECT_TRUE(std::filesystem::is_empty(tmp.path));
    }
    const ScopedEnv runtime("XDG_RUNTIME_DIR", "/run/user/4242");
    {
        const platform::ToolkitRuntimeFolder folder;
        EXPECT_TRUE(folder.folder().empty());
        EXPECT_EQ(std::string(std::getenv("XDG_RUNTIME_DIR")), "/run/user/4242");
    }
    EXPECT_EQ(std::string(std::getenv("XDG_RUNTIME_DIR")), "/run/user/4242");
    EXPECT_TRUE(std::filesystem::is_empty(tmp.path));
}

// Where $TMPDIR takes no folder (not there, a file, a folder in which none can be made), the
// folder is made in /tmp: the toolkit would otherwise fall back on a lasting one of its own,
// as root at the file system's root.
void madeInTmpInstead(const std::string& tmpdir) {
    SCOPED_TRACE("TMPDIR=" + tmpdir);
    const ScopedEnv tmp("TMPDIR", tmpdir.c_str());
    const ScopedEnv runtime("XDG_RUNTIME_DIR", nullptr);
    std::string made;
    {
        const platform::ToolkitRuntimeFolder folder;
        made = folder.folder();
        EXPECT_EQ(folder.why(), "");
        ASSERT_EQ(std::filesystem::path(made).parent_path(), std::filesystem::path("/tmp"));
        ASSERT_NE(std::getenv("XDG_RUNTIME_DIR"), nullptr);
        EXPECT_EQ(std::string(std::getenv("XDG_RUNTIME_DIR")), made);
        struct stat st {};
        ASSERT_EQ(::lstat(made.c_str(), &st), 0);
        EXPECT_TRUE(S_ISDIR(st.st_mode));
        EXPECT_EQ(st.st_mode & 0777, 0700u);
    }
    EXPECT_EQ(std::getenv("XDG_RUNTIME_DIR"), nullptr);
    EXPECT_FALSE(std::filesystem::exists(made));
}

TEST(ToolkitRuntimeFolder, IsMadeInTmpWhereTmpdirTakesNone) {
    const support::TempDir tmp("ravolt-toolkit");
    { std::ofstream file(tmp.path + "/file"); }
    for (const std::string& tmpdir :
         {tmp.path + "/missing", tmp.path + "/file", std::string("/proc")})
        madeInTmpInstead(tmpdir);
}

TEST(ToolkitRuntimeFolder, IsMadeInTmpWhereTmpdirIsClosed) {
    if (::geteuid() == 0)
        GTEST_SKIP() << "root makes folders in a folder of mode 0500";
    const support::TempDir tmp("ravolt-toolkit");
    ASSERT_EQ(::chmod(tmp.path.c_str(), 0500), 0);
    madeInTmpInstead(tmp.path);
    ::chmod(tmp.path.c_str(), 0700);
}

// A toolkit that aborts its start (as Qt does on a display that does not answer) takes the
// folder with it, and the program still ends by the abort.
TEST(ToolkitRuntimeFolder, GoesWithAnAbortedStart) {
    const support::TempDir tmp("ravolt-toolkit");
    const ScopedEnv tmpdir("TMPDIR", std::string(tmp.path).c_str());
    const ScopedEnv runtime("XDG_RUNTIME_DIR", nullptr);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const platform::ToolkitRuntimeFolder folder;
        if (folder.folder().empty())
            ::_exit(3);
        ::abort();
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGABRT) << status;
    EXPECT_TRUE(std::filesystem::is_empty(tmp.path)) << "the start folder stays";
    // Once the start is over, an abort is the program's own again.
    struct sigaction was {};
    {
        const platform::ToolkitRuntimeFolder folder;
        ::sigaction(SIGABRT, nullptr, &was);
    }
    struct sigaction now {};
    ::sigaction(SIGABRT, nullptr, &now);
    EXPECT_NE(was.sa_handler, now.sa_handler);
}

// A listening socket of the test's: a local one in the abstract name space where the X library
// looks for display `number`, or TCP on loopback; -1 when the name is taken.
int listenAt(int number) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    const std::string path = std::string(1, '\0') + "/tmp/.X11-unix/X" + std::to_string(number);
    std::memcpy(addr.sun_path, path.data(), path.size());
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&addr),
               static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + path.size())) != 0 ||
        ::listen(fd, 1) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// The display the toolkit would open answers when its server takes a connection; a display
// name that is none, or one nothing listens at, is said in one line. No X display chosen: nothing
// to check. (Display numbers of 59536 and above have no TCP port: only the local socket counts.)
TEST(XDisplay, AnswersOrSaysWhyNot) {
    int number = 60000, listening = -1;
    for (; number < 60100 && listening < 0; ++number) listening = listenAt(number);
    --number;
    ASSERT_GE(listening, 0);
    // One nothing listens at: taken and given up.
    int goneNumber = number + 1, free = -1;
    for (; goneNumber < 60200 && free < 0; ++goneNumber) free = listenAt(goneNumber);
    --goneNumber;
    ASSERT_GE(free, 0);
    ::close(free);
    const int tcp = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in in{};
    in.sin_family = AF_INET;
    in.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof in;
    ASSERT_EQ(::bind(tcp, reinterpret_cast<const sockaddr*>(&in), sizeof in), 0);
    ASSERT_EQ(::listen(tcp, 1), 0);
    ASSERT_EQ(::getsockname(tcp, reinterpret_cast<sockaddr*>(&in), &length), 0);
    const int tcpNumber = ntohs(in.sin_port) - 6000;
    ASSERT_GE(tcpNumber, 0);

    const std::string n = std::to_string(number), gone = std::to_string(goneNumber);
    struct Row {
        const char* display;
        const char* wayland;
        const char* qpa;
        std::string said;  // after "the display D (DISPLAY) does not answer: "; "" answers
    };
    const std::string none = "it is no display name (they read host:number, as :0)";
    const Row rows[] = {
        {nullptr, nullptr, nullptr, ""},
        {"", nullptr, nullptr, ""},
        {":nonexistent-number", "wayland-0", nullptr, ""},
        {":nonexistent-number", nullptr, "offscreen", ""},
        {":nonexistent-number", nullptr, nullptr, none},
        {":nonexistent-number", nullptr, "xcb", none},
        {"host", nullptr, nullptr, none},
        {"host::0", nullptr, nullptr, none},
        {":", nullptr, nullptr, none},
        {":1x", nullptr, nullptr, none},
    };
    struct Case {
        std::string display;
        std::string said;
    };
    const Case answering[] = {
        {":" + n, ""},
        {":" + n + ".0", ""},
        {"unix:" + n, ""},
        {"127.0.0.1:" + std::to_string(tcpNumber), ""},
        {":" + gone, "nothing answers at /tmp/.X11-unix/X" + gone + " ("},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.display ? row.display : "(unset)");
        const ScopedEnv display("DISPLAY", row.display);
        const ScopedEnv wayland("WAYLAND_DISPLAY", row.wayland);
        const ScopedEnv qpa("QT_QPA_PLATFORM", row.qpa);
        EXPECT_EQ(platform::xDisplayProblem(), row.said.empty()
                                                   ? ""
                                                   : "the display " + std::string(row.display) +
                                                         " (DISPLAY) does not answer: " + row.said);
    }
    const ScopedEnv wayland("WAYLAND_DISPLAY", nullptr);
    const ScopedEnv qpa("QT_QPA_PLATFORM", nullptr);
    for (const Case& c : answering) {
        SCOPED_TRACE(c.display);
        const ScopedEnv display("DISPLAY", c.display.c_str());
        const std::string said = platform::xDisplayProblem();
        if (c.said.empty())
            EXPECT_EQ(said, "");
        else  // then the system's reason
            EXPECT_EQ(
                said.rfind("the display " + c.display + " (DISPLAY) does not answer: " + c.said, 0),
                0u)
                << said;
    }
    ::close(listening);
    ::close(tcp);
}

}  // namespace
