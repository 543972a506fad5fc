// ravolt-server: the stand-in game server on 127.0.0.1.
//
//   ravolt-server [--port N] [--login-result 1|2|3] [--min-turn S] [--ad-url URL]
//                 [--reconnect-result N] [--echo A,B] [--drop-after-ms MS]
//
// Prints "listening <port>" first, then one line per event. Lines on standard input:
// "drop" closes every client connection, "quit" ends the server.
#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/poll_runtime.h"
#include "server.h"

int main(int argc, char** argv) {
    peer::ServerOptions options;
    std::string error;
    if (!peer::parseOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "ravolt-server: %s\n", error.c_str());
        return 2;
    }
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    platform::PollRuntime rt;
    peer::Server server(rt, options,
                        [](const std::string& line) { std::printf("%s\n", line.c_str()); });
    if (!server.start()) {
        std::fprintf(stderr, "ravolt-server: cannot listen on port %d\n", options.port);
        return 1;
    }
    std::printf("listening %d\n", server.port());

    std::string pending;
    platform::WatchId input = 0;
    input = rt.watchFd(STDIN_FILENO, false, [&](bool, bool) {
        char buf[256];
        ssize_t n = ::read(STDIN_FILENO, buf, sizeof buf);
        if (n <= 0) {
            rt.unwatchFd(input);  // no more control input; keep serving
            return;
        }
        pending.append(buf, static_cast<std::size_t>(n));
        std::size_t nl;
        while ((nl = pending.find('\n')) != std::string::npos) {
            std::string line = pending.substr(0, nl);
            pending.erase(0, nl + 1);
            if (line == "quit")
                rt.quit();
            else if (!server.command(line))
                std::printf("unknown command %s\n", line.c_str());
        }
    });
    rt.run();
    return 0;
}
