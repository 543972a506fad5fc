// ravolt-server: the stand-in game server on 127.0.0.1.
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "platform/poll_runtime.h"
#include "server.h"

namespace {

const char* const kUsage =
    "usage: ravolt-server [--port N] [--login-result 1|2|3] [--min-turn S] [--ad-url URL]\n"
    "                     [--reconnect-result N] [--echo A,B] [--drop-after-ms MS]\n"
    "                     [--script FILE]\n"
    "The stand-in game server on 127.0.0.1 (port 0: any free port). It answers the login\n"
    "(1 logged in, 2 start failed, 3 refused) and the reconnect frame, keeps the connection,\n"
    "and prints \"listening <port>\" and then one line per frame received, frame sent and\n"
    "event. With --script FILE, each client that logs in is seated at a table played by the\n"
    "script: three stand-in players seated and ready, a seeded deal, trump declarations,\n"
    "the kitty, the tricks, the result and the next deal, with every frame of the client\n"
    "checked against the script (the format: peers/server/README.md).\n"
    "A script line it cannot read is reported with its number, and the server does not\n"
    "start (status 2). Lines on standard input: \"drop\" closes every client connection,\n"
    "\"quit\" ends the server.\n";

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(kUsage, stdout);
            return 0;
        }
    peer::ServerOptions options;
    std::string error;
    if (!peer::parseOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "ravolt-server: %s\n", error.c_str());
        return 2;
    }
    if (!options.scriptPath.empty()) {
        auto script = std::make_shared<peer::Script>();
        peer::ScriptError bad;
        if (!peer::loadScriptFile(options.scriptPath, *script, bad)) {
            if (bad.line > 0)
                std::fprintf(stderr, "ravolt-server: %s:%d: %s\n", options.scriptPath.c_str(),
                             bad.line, bad.message.c_str());
            else
                std::fprintf(stderr, "ravolt-server: %s: %s\n", options.scriptPath.c_str(),
                             bad.message.c_str());
            return 2;
        }
        options.script = std::move(script);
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
