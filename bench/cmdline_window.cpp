// How long a secret in the launch fields stays readable in /proc/<pid>/cmdline: starts the
// program N times with a secret among its arguments and reads its command line as fast as it
// can, from the program's exec until the secret is gone. Prints the longest and the median
// time between the first and the last read that showed it, in microseconds (0 when no read or
// one alone saw it).
//   cmdline_window PROGRAM [RUNS]
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern char** environ;

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: cmdline_window PROGRAM [RUNS]\n");
        return 2;
    }
    const int runs = argc > 2 ? std::atoi(argv[2]) : 50;
    const std::string secret = "S3cret-in-the-launch-fields";
    std::vector<long> windows;
    for (int run = 0; run < runs; ++run) {
        std::string fields = "player$" + secret + "$127.0.0.1$9$x$0$$0$$$0$$$0$0$5$/nonexistent$";
        char* args[] = {argv[1], fields.data(), nullptr};
        pid_t pid = -1;
        const auto start = std::chrono::steady_clock::now();
        if (::posix_spawn(&pid, argv[1], nullptr, nullptr, args, environ) != 0)
            return 1;
        const std::string path = "/proc/" + std::to_string(pid) + "/cmdline";
        long first = -1, last = -1;
        for (;;) {
            std::ifstream in(path, std::ios::binary);
            std::string text((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
            const long us = std::chrono::duration_cast<std::chrono::microseconds>(
                                std::chrono::steady_clock::now() - start)
                                .count();
            // Until the exec the child shows this program's own command line, and during it none.
            if ((text.empty() || text.find("cmdline_window") != std::string::npos) &&
                us < 5'000'000)
                continue;
            if (text.find(secret) == std::string::npos)
                break;
            if (first < 0)
                first = us;
            last = us;
            if (us > 5'000'000)
                break;
        }
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        windows.push_back(first < 0 ? 0 : last - first);
    }
    std::sort(windows.begin(), windows.end());
    std::printf("secret readable for at most %ld us (median %ld us) over %d runs\n", windows.back(),
                windows[windows.size() / 2], runs);
    return 0;
}
