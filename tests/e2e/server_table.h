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
#include <iterator>
#include <string>
#include <vector>

#include "lobby.h"
#include "net/process_support.h"
#include "protocol/lobby_link.h"
#include "resources/embedded.h"
#include "rules/declaring.h"
#include "rules/kitty.h"
#include "support/real_client.h"
#include "support/temp_dir.h"
#include "support/waits.h"
#include "table/main_window.h"

class ServerTable {
  public:
    RealClient rc;
    app::Client& c = rc.client;
    nettest::Child server{rc.rt};
    const support::TempDir dir{"ravolt-table-e2e"};
    const std::filesystem::path folder = dir.path;
    lobby::Options options;

    // The loop lets the main timer rest between beats, as the program's does; each check
    // before the loop sleeps counts the times it found it resting.
    int mainTimerRests = 0;

    ServerTable() {
        restWatch_ = rc.rt.watchSleep([this] {
            if (c.MainForm.loaded() && form().TimerBong.resting())
                ++mainTimerRests;
        });
    }
    ~ServerTable() {
        rc.rt.unwatchSleep(restWatch_);
        server.stop();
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
        const int port = nettest::freeLowPort();
        std::vector<std::string> argv = {RAVOLT_SERVER_PATH, "--port", std::to_string(port)};
        argv.insert(argv.end(), args.begin(), args.end());
        ASSERT_TRUE(server.start(argv, /*withStderr=*/true));
        ASSERT_TRUE(
            rc.rt.runUntil([&] { return server.hasLine("listening"); }, support::kOutcomeWaitMs))
            << server.output;
        options.port = port;
        options.base = (folder / "base").string();
        std::string error;
        ASSERT_TRUE(lobby::prepareBaseFolder(options, error)) << error;
        rc.lobby.windows = {options.caption};
        rc.screen.value = {width, height};
        resources::registerAll(rc.resources);
    }

    // Starts the server's table mode with `seed` and turns of `turnSeconds`, its log in the
    // test's folder, for a screen of 1024 x 768.
    void startTable(const std::string& seed, const std::string& turnSeconds) {
        startServer({"--table", "--seed", seed, "--turn-seconds", turnSeconds, "--log",
                     (folder / "server.log").string()},
                    1024, 768);
    }
    // The server's log so far.
    std::string log() const {
        std::ifstream in(folder / "server.log");
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // Makes the lobby's game folder the client's program folder, as the lobby starts it.
    void useGameFolder() { ::setenv("RAVOLT_HOME", lobby::gameFolder(options).c_str(), 1); }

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

    table::MainForm& form() { return c.MainForm(); }
    // The player's hand, how many cards it holds and whether the card of a slot is raised.
    const cards::CustomRec& own() { return c.cards.custom[0]; }
    int held() { return std::clamp<int>(own().sum, 0, rules::kMaxHandCards); }
    bool raised(int slot) {
        const ui::Image* img = form().cardImage0.get(own().card[slot].ind);
        return img && img->Top < c.cards.g_CardTop;
    }
    // A left click on the card in `slot` of the hand, as the player gives it.
    void click(int slot) {
        form().cardImage0.MouseDown(own().card[slot].ind, ui::kLeftButton, 0, 0, 0);
    }
    // Raises exactly the cards of the hand for which `pick` holds, by clicking them.
    void raiseOnly(const std::function<bool(int slot)>& pick) {
        for (int i = 0; i < held(); ++i)
            if (raised(i) != pick(i))
                click(i);
    }
    // The player may play now.
    bool myTurn() {
        const auto& st = c.cards;
        return st.g_bMyTurnCanPlay && st.g_bCanPlay && !st.g_bPlayed;
    }
    // Passes when asked to declare; true when it did.
    bool passIfAsked() {
        auto& f = form();
        const int pass = rules::kPassButton;
        if (!f.jiaozhu.exists(pass) || !f.jiaozhu[pass].Visible || !f.jiaozhu[pass].Enabled)
            return false;
        f.jiaozhu.Click(pass);
        return true;
    }
    // As the banker once the kitty has arrived (raised), buries the last eight cards of the
    // hand; true when it did.
    bool buryIfAsked() {
        auto& f = form();
        if (!f.ImageGaiPai.Visible || !c.cards.g_bKittyCover || c.cards.g_bDealing ||
            held() != rules::kMaxHandCards)
            return false;
        const int first = rules::firstAutoBuriedSlot(held());
        raiseOnly([&](int slot) { return slot >= first; });
        f.ImageGaiPai.Click();
        return true;
    }
    // What the player does before the play: passes when asked to declare and buries as the
    // banker.
    void passAndBury() {
        passIfAsked();
        buryIfAsked();
    }

    // The main timer rested during the run, and the loop lets timers rest.
    void expectMainTimerRested() const {
        EXPECT_TRUE(rc.rt.letsTimersRest());
        EXPECT_GT(mainTimerRests, 0) << "the main timer never rested";
    }

    void printServerOnFailure() const {
        if (::testing::Test::HasFailure())
            std::printf("--- server\n%s", server.output.c_str());
    }

  private:
    std::uint64_t restWatch_ = 0;
};
