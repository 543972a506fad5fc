// The client's table against the stand-in game server playing a script: the client runs in
// process on the real loop and a real socket, started from the stand-in lobby's launch line and
// base folder, with the real pictures; the lobby window and the message boxes are the test
// doubles.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "lobby.h"
#include "net/process_support.h"
#include "protocol/lobby_link.h"
#include "resources/embedded.h"
#include "support/real_client.h"
#include "table/main_window.h"

class ServerTable {
  public:
    RealClient rc;
    app::Client& c = rc.client;
    nettest::Child server{rc.rt};
    std::filesystem::path folder;
    lobby::Options options;

    ServerTable() {
        char tmpl[] = "/tmp/ravolt-table-e2e-XXXXXX";
        if (::mkdtemp(tmpl))
            folder = tmpl;
    }
    ~ServerTable() {
        server.stop();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    ServerTable(const ServerTable&) = delete;

    // Starts the server on `script` (a file) and prepares the lobby's base folder for a screen
    // of `width` x `height`; the client is started by `sit`.
    void start(const std::filesystem::path& script, int width, int height) {
        startServer({"--script", script.string()}, width, height);
    }

    // Starts the server with `args` after its port (its standard error collected with its
    // output) and prepares the lobby's base folder as `start` does.
    void startServer(const std::vector<std::string>& args, int width, int height) {
        ASSERT_FALSE(folder.empty());
        const int port = nettest::freeLowPort();
        std::vector<std::string> argv = {RAVOLT_SERVER_PATH, "--port", std::to_string(port)};
        argv.insert(argv.end(), args.begin(), args.end());
        ASSERT_TRUE(server.start(argv, /*withStderr=*/true));
        ASSERT_TRUE(rc.rt.runUntil([&] { return server.hasLine("listening"); }, 5000))
            << server.output;
        options.port = port;
        options.base = (folder / "base").string();
        std::string error;
        ASSERT_TRUE(lobby::prepareBaseFolder(options, error)) << error;
        rc.lobby.windows = {options.caption};
        rc.screen.value = {width, height};
        resources::registerAll(rc.resources);
    }

    // Writes `text` as a script file in the test's folder.
    std::filesystem::path writeScript(const std::string& text) {
        const auto path = folder / "table.txt";
        std::ofstream(path) << text;
        return path;
    }

    // The client loads its window with the lobby's launch line and logs in.
    void sit() {
        c.table.CommandLine = lobby::commandLine(options);
        table::Form_Load(c);
    }

    bool waitFor(const std::function<bool()>& done, std::int64_t maxMs) {
        return rc.rt.runUntil(done, maxMs);
    }

    bool lobbyMinimised() const {
        return std::any_of(rc.lobby.posted.begin(), rc.lobby.posted.end(), [](const auto& p) {
            return p.msg == protocol::WM_SYSCOMMAND && p.wParam == protocol::SC_MINIMIZE;
        });
    }

    // Runs `watch` every `everyMs` on the loop while waiting for `done`: the table's handlers
    // wait inside their own ticks, so a timer of the loop sees the table as a player would.
    bool watchUntil(const std::function<void()>& watch, const std::function<bool()>& done,
                    std::int64_t maxMs, int everyMs = 20) {
        const platform::TimerId watcher = rc.rt.createTimer(watch);
        rc.rt.startTimer(watcher, everyMs);
        const bool ok = waitFor(done, maxMs);
        rc.rt.destroyTimer(watcher);
        return ok;
    }

    void printServerOnFailure() const {
        if (::testing::Test::HasFailure())
            std::printf("--- server\n%s", server.output.c_str());
    }
};
