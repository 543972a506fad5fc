// A process that holds names for its end as the client does: the end signals wired before any
// thread starts, many files and then a window held in FOLDER, and threads that take signals as
// well as the main one. Run by end_removal_test.
//
//   end_signal_child FOLDER
//
// It prints "ready" once everything is held, then waits for an end signal.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "platform/end_removal.h"
#include "platform/lobby_link_unix.h"
#include "platform/poll_runtime.h"

int main(int argc, char** argv) {
    if (argc < 2)
        return 2;
    platform::removeHeldOnEndSignals();
    const std::string folder = argv[1];
    const int dir = ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0)
        return 1;
    // The files first, so that the window's name is the last to go: the removal takes a while.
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
    std::vector<std::thread> threads;
    for (int i = 0; i < 4; ++i)
        threads.emplace_back([] {
            for (;;) ::pause();
        });
    std::puts("ready");
    std::fflush(stdout);
    for (;;) ::pause();
}
