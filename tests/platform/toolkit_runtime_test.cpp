#include "platform/toolkit_runtime.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "support/scoped_env.h"
#include "support/temp_dir.h"
#include "support/waits.h"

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

// A fake X server of the test's at a free display number, where the X library looks for it: a
// local socket in the abstract name space, or TCP on loopback (number = port - 6000). To each
// connection it answers the client's setup request with `reply` (empty: it says nothing), then
// waits for the client to go.
class FakeXServer {
  public:
    FakeXServer(bool tcp, std::vector<std::uint8_t> reply) : reply_(std::move(reply)) {
        if (tcp) {
            listening_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
            sockaddr_in in{};
            in.sin_family = AF_INET;
            in.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            socklen_t length = sizeof in;
            if (::bind(listening_, reinterpret_cast<const sockaddr*>(&in), sizeof in) == 0 &&
                ::listen(listening_, 4) == 0 &&
                ::getsockname(listening_, reinterpret_cast<sockaddr*>(&in), &length) == 0)
                number_ = ntohs(in.sin_port) - 6000;
        } else {
            // Numbers of 59536 and above have no TCP port of their own.
            for (int n = 60000; n < 60200 && number_ < 0; ++n) {
                listening_ = listenAbstract(n);
                if (listening_ >= 0)
                    number_ = n;
            }
        }
        if (number_ >= 0 && ::pipe2(stop_, O_CLOEXEC) == 0)
            serving_ = std::thread([this] { serve(); });
    }
    ~FakeXServer() {
        if (serving_.joinable()) {
            ::close(stop_[1]);
            serving_.join();
            ::close(stop_[0]);
        }
        if (listening_ >= 0)
            ::close(listening_);
    }
    FakeXServer(const FakeXServer&) = delete;
    FakeXServer& operator=(const FakeXServer&) = delete;

    // -1 when none could be had.
    int number() const { return serving_.joinable() ? number_ : -1; }

    // A local listening socket where the X library looks for display `number`; -1 when taken.
    static int listenAbstract(int number) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        const std::string path = std::string(1, '\0') + "/tmp/.X11-unix/X" + std::to_string(number);
        std::memcpy(addr.sun_path, path.data(), path.size());
        if (::bind(fd, reinterpret_cast<const sockaddr*>(&addr),
                   static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + path.size())) != 0 ||
            ::listen(fd, 4) != 0) {
            ::close(fd);
            return -1;
        }
        return fd;
    }

  private:
    void serve() {
        for (;;) {
            pollfd p[2] = {{listening_, POLLIN, 0}, {stop_[0], POLLIN, 0}};
            if (::poll(p, 2, -1) < 0 && errno != EINTR)
                return;
            if (p[1].revents != 0)
                return;
            if ((p[0].revents & POLLIN) == 0)
                continue;
            const int client = ::accept4(listening_, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0)
                continue;
            char request[512];
            if (::read(client, request, sizeof request) > 0 && !reply_.empty())
                (void)::send(client, reply_.data(), reply_.size(), MSG_NOSIGNAL);
            while (::read(client, request, sizeof request) > 0) {
            }
            ::close(client);
        }
    }

    std::vector<std::uint8_t> reply_;
    int listening_ = -1;
    int number_ = -1;
    int stop_[2] = {-1, -1};
    std::thread serving_;
};

void put16(std::vector<std::uint8_t>& bytes, std::size_t at, unsigned value) {
    bytes[at] = static_cast<std::uint8_t>(value & 0xff);
    bytes[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

// The server's answer to a connection setup, protocol 11.0: one that refuses, with its reason.
std::vector<std::uint8_t> setupFailed(const std::string& reason) {
    const std::size_t padded = (reason.size() + 3) / 4 * 4;
    std::vector<std::uint8_t> bytes(8 + padded);
    bytes[0] = 0;
    bytes[1] = static_cast<std::uint8_t>(reason.size());
    put16(bytes, 2, 11);
    put16(bytes, 6, static_cast<unsigned>(padded / 4));
    std::memcpy(bytes.data() + 8, reason.data(), reason.size());
    return bytes;
}

// One that takes it: the fixed part (no vendor, no pixmap formats) and one screen of no depths.
// The X library reads the length it is told and looks at the number of screens only.
std::vector<std::uint8_t> setupSucceeded() {
    std::vector<std::uint8_t> bytes(8 + 32 + 40);
    bytes[0] = 1;
    put16(bytes, 2, 11);
    put16(bytes, 6, (32 + 40) / 4);
    bytes[8 + 20] = 1;  // screens
    return bytes;
}

// No X display chosen, or a name that is none: nothing to connect to, said at once.
TEST(XDisplay, AnswersOrSaysWhyNot) {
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
        {":", nullptr, nullptr, none},
        {":1x", nullptr, nullptr, none},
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
}

// A display answers when its server takes the X library's connection and login and has the
// screen asked for; otherwise the line says which of these failed: nothing there, a server that
// refuses (its reason in plain words), no such screen, or one that never answers.
TEST(XDisplay, AnswersWhenItsServerTakesTheConnection) {
    const ScopedEnv wayland("WAYLAND_DISPLAY", nullptr);
    const ScopedEnv qpa("QT_QPA_PLATFORM", nullptr);
    const ScopedEnv authority("XAUTHORITY", "/nonexistent-authority");
    const FakeXServer local(false, setupSucceeded());
    const FakeXServer tcp(true, setupSucceeded());
    const FakeXServer refusing(false, setupFailed("No protocol specified"));
    const FakeXServer hostile(false, setupFailed("bad\x1b[31m\nwords\n"));
    const FakeXServer silent(false, {});
    for (const FakeXServer* server : {&local, &tcp, &refusing, &hostile, &silent})
        ASSERT_GE(server->number(), 0);
    // One nothing listens at: taken and given up.
    int goneNumber = 60000, gone = -1;
    for (; goneNumber < 60300 && gone < 0; ++goneNumber)
        gone = FakeXServer::listenAbstract(goneNumber);
    --goneNumber;
    ASSERT_GE(gone, 0);
    ::close(gone);

    const std::string n = std::to_string(local.number());
    struct Case {
        std::string display;
        std::string said;  // after "the display D (DISPLAY) does not answer: "; "" answers
        std::chrono::milliseconds wait;
    };
    const std::chrono::milliseconds outcome{support::kOutcomeWaitMs};
    const Case cases[] = {
        {":" + n, "", outcome},
        {":" + n + ".0", "", outcome},
        {"unix:" + n, "", outcome},
        {"127.0.0.1:" + std::to_string(tcp.number()), "", outcome},
        {":" + n + ".1", "its server has no screen 1", outcome},
        {":" + std::to_string(goneNumber), "no X server takes the connection there", outcome},
        {"host::0", "no X server takes the connection there", outcome},  // DECnet: none here
        {":" + std::to_string(refusing.number()),
         "its server refused the connection: No protocol specified", outcome},
        {":" + std::to_string(hostile.number()),
         "its server refused the connection: bad?[31m?words", outcome},
        // Said as the wait ends, however slow the machine: the server never answers.
        {":" + std::to_string(silent.number()),
         "its server takes the connection but does not answer within 1 s",
         std::chrono::milliseconds(1000)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.display);
        const ScopedEnv display("DISPLAY", c.display.c_str());
        EXPECT_EQ(platform::xDisplayProblem(c.wait),
                  c.said.empty()
                      ? ""
                      : "the display " + c.display + " (DISPLAY) does not answer: " + c.said);
    }
}

}  // namespace
