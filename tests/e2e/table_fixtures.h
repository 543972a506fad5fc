// The fixtures the in-process table tests share: a hand of the client as banker against the
// server's script, and a table at a screen size of the test's parameter measured with the real
// fonts; the pictures they keep.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <QImage>
#include <QString>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <set>
#include <string>

#include "deck.h"
#include "host/qt_services.h"
#include "server_table.h"
#include "support/waits.h"

// Keeps `shot` as <name>.png in $RAVOLT_SCREENSHOT_DIR when that is set.
inline void saveShot(const QImage& shot, const std::string& name) {
    if (const char* dir = std::getenv("RAVOLT_SCREENSHOT_DIR"))
        shot.save(QString::fromStdString(std::string(dir) + "/" + name + ".png"));
}

// The script of a whole hand with the client as banker, and the server's line when every frame
// the client sent was as expected: a pass, the bury, 25 plays and the ready.
inline const std::filesystem::path kBankerHandScript =
    std::filesystem::path(RAVOLT_SCRIPTS_DIR) / "hand-client-banker.txt";
inline constexpr const char* kBankerHandExpected =
    "client frames: 28 as expected, 0 not as expected";
// The longest a hand takes here: played by clicks, about a minute.
inline constexpr std::int64_t kHandMs = 240'000;

class BankerHand : public ::testing::Test, protected ServerTable {
  protected:
    void SetUp() override { start(kBankerHandScript, 1024, 768); }
    void TearDown() override { printServerOnFailure(); }
    bool scriptDone() { return server.hasLine("script done"); }
    // Raises the three clubs of the script's first lead, a throw the table takes back.
    void raiseTheThrow() {
        const std::set<std::string> throwCards = {"CJ", "C8", "C3"};
        raiseOnly(
            [&](int slot) { return throwCards.count(peer::cardText(own().card[slot].value)) > 0; });
    }
};

// A table of four where the client (seat flag 1, with seed 54 a pair of the 2 of clubs; trumps
// are twos) is dealt a hand after the others' ready wait of `readyMs`; the declarations are
// awaited for as long as a test waits for an outcome.
inline std::string dealtTableScript(std::int64_t readyMs) {
    return "seed 54\n"
           "me seat=1 coins=20000 level=第一级 tag=新手 figure=m1\n"
           "0ms seat\n"
           "0ms ready\n"
           "0ms await-ready timeout=" +
           std::to_string(readyMs) +
           "\n"
           "0ms deal trump=2 levels=2,2 banker=none seconds=30 key=20250611 text=\"第一局\"\n"
           "0ms await-declaration timeout=" +
           std::to_string(support::kOutcomeWaitMs) + "\n";
}

struct Screen {
    const char* name;
    int width, height;
};
inline void PrintTo(const Screen& s, std::ostream* os) {
    *os << s.name;
}

class ScreenTable : public ::testing::TestWithParam<Screen>, protected ServerTable {
  protected:
    // Starts the server with `args` for the parameter's screen.
    void startAtScreen(const std::vector<std::string>& args) {
        startServer(args, GetParam().width, GetParam().height);
    }
    void TearDown() override {
        c.desktop.setMeasure(&rc.measure);
        ::unsetenv("RAVOLT_HOME");
        printServerOnFailure();
    }
    // Keeps the picture, named for the screen too.
    void save(const QImage& shot, const std::string& name) {
        saveShot(shot, name + "-" + GetParam().name);
    }
    // Labels sized to their text as the host measures it, for the pictures.
    host::QtTextMeasure qtMeasure;
};
