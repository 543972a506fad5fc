// A process that holds names for its end as the client does, the end signals wired before any
// thread starts. Run by end_removal_test.
//
//   end_signal_child hold FOLDER
//     Holds many files and then a window in FOLDER, starts threads that take signals as well as
//     the main one, prints "ready" and waits for an end signal. The first name the end removes
//     waits, before it goes, until standard input has a byte for it (or is at its end), having
//     printed "removing": the test sends its second signal in that moment.
//
//   end_signal_child window|start SIGNAL THREADS FOLDER
//     Binds the window "Ravolt" in FOLDER (window), or makes the toolkit's start folder with
//     TMPDIR=FOLDER (start), with THREADS threads that take signals besides the main one. The
//     moment the socket is bound or the folder made, and before the program holds it, SIGNAL
//     is sent to the process. It ends by that signal; should it not within a minute, it ends
//     with status 3 without removing anything.
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <thread>
#include <vector>

#include "platform/end_removal.h"
#include "platform/lobby_link_unix.h"
#include "platform/poll_runtime.h"
#include "platform/toolkit_runtime.h"

namespace {

// The signal sent as the next bind or mkdtemp returns (0: none).
std::atomic<int> g_signalAfterMaking{0};
// Whether the next unlinkat waits for the test.
std::atomic<bool> g_holdFirstRemoval{false};

void sendSignalAfterMaking() {
    if (const int sig = g_signalAfterMaking.exchange(0); sig != 0)
        ::kill(::getpid(), sig);
}

// The signal ends the process in a moment, maybe by another thread: it waits for that, for a
// minute at most, then ends with status 3 without removing anything.
[[noreturn]] void awaitTheEnd() {
    timespec until{};
    ::clock_gettime(CLOCK_MONOTONIC, &until);
    until.tv_sec += 60;
    while (::clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
    }
    std::_Exit(3);
}

void startThreads(int count) {
    for (int i = 0; i < count; ++i)
        std::thread([] {
            for (;;) ::pause();
        }).detach();
}

}  // namespace

// The program's own calls, seen by this process first.
extern "C" int bind(int fd, const struct sockaddr* addr, socklen_t len) {
    const int rc = static_cast<int>(::syscall(SYS_bind, fd, addr, len));
    if (rc == 0)
        sendSignalAfterMaking();
    return rc;
}

extern "C" char* mkdtemp(char* pattern) {
    using Make = char* (*)(char*);
    static const auto next = reinterpret_cast<Make>(::dlsym(RTLD_NEXT, "mkdtemp"));
    char* made = next(pattern);
    if (made != nullptr)
        sendSignalAfterMaking();
    return made;
}

extern "C" int unlinkat(int dirFd, const char* name, int flags) {
    if (g_holdFirstRemoval.exchange(false)) {
        // Runs in the end signal's handler: only calls that are safe there.
        const int saved = errno;
        const char said[] = "removing\n";
        [[maybe_unused]] const ssize_t n = ::write(STDOUT_FILENO, said, sizeof said - 1);
        char go = 0;
        while (::read(STDIN_FILENO, &go, 1) < 0 && errno == EINTR) {
        }
        errno = saved;
    }
    return static_cast<int>(::syscall(SYS_unlinkat, dirFd, name, flags));
}

int main(int argc, char** argv) {
    if (argc < 3)
        return 2;
    const std::string mode = argv[1];
    platform::removeHeldOnEndSignals();
    if (mode == "hold") {
        const std::string folder = argv[2];
        const int dir = ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (dir < 0)
            return 1;
        for (int i = 0; i < 48; ++i) {
            const std::string name = "held-" + std::to_string(i);
            const int fd = ::openat(dir, name.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0600);
            if (fd < 0 || platform::holdForEnd(dir, name, false) < 0)
                return 1;
            ::close(fd);
        }
        platform::PollRuntime rt;
        platform::UnixLobbyLink link(rt, folder);
        if (!link.bindWindow("Ravolt"))
            return 1;
        startThreads(4);
        g_holdFirstRemoval = true;
        std::puts("ready");
        std::fflush(stdout);
        for (;;) ::pause();
    }
    if (argc < 5 || (mode != "window" && mode != "start"))
        return 2;
    const int sig = std::atoi(argv[2]);
    const std::string folder = argv[4];
    startThreads(std::atoi(argv[3]));
    if (mode == "window") {
        platform::PollRuntime rt;
        platform::UnixLobbyLink link(rt, folder);
        g_signalAfterMaking = sig;
        link.bindWindow("Ravolt");
        awaitTheEnd();
    }
    ::setenv("TMPDIR", folder.c_str(), 1);
    ::unsetenv("XDG_RUNTIME_DIR");
    g_signalAfterMaking = sig;
    const platform::ToolkitRuntimeFolder made;
    awaitTheEnd();
}
