// The client's table against the stand-in game server playing a scripted table: the client is
// started from the stand-in lobby's launch line and base folder, on the real loop and a real
// socket, with the real pictures; the lobby window and the message boxes are the test doubles.
// Four players sit, the hand is dealt card by card with live declare buttons, a click declares
// and the table shows it. Set RAVOLT_SCREENSHOT_DIR to keep the dealt table's pictures.
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <set>
#include <string>

#include "host/qt_app.h"
#include "host/renderer.h"
#include "server_table.h"

namespace {

// With seed 54 the client (seat flag 1) holds a pair of the 2 of clubs; trumps are twos.
constexpr const char* kScript =
    "seed 54\n"
    "me seat=1 coins=20000 level=第一级 tag=新手 figure=m1\n"
    "0ms seat\n"
    "0ms ready\n"
    "0ms await-ready timeout=200\n"
    "0ms deal trump=2 levels=2,2 banker=none seconds=30 key=20250611 text=\"第一局\"\n"
    "0ms await-declaration timeout=20000\n";

struct Screen {
    const char* name;
    int width, height;
};
void PrintTo(const Screen& s, std::ostream* os) {
    *os << s.name;
}

class TableEndToEnd : public ::testing::TestWithParam<Screen>, protected ServerTable {
  protected:
    void SetUp() override { start(writeScript(kScript), GetParam().width, GetParam().height); }
    void TearDown() override { printServerOnFailure(); }

    int shownOwnCards() {
        auto& f = c.MainForm();
        int n = 0;
        for (int i = 0; i < 33; ++i) n += f.cardImage0.exists(i) && f.cardImage0[i].Visible;
        return n;
    }

    // The first suit button (0..3) that offers a declaration, or -1.
    int offeredSuitButton() {
        auto& buttons = c.MainForm().jiaozhu;
        for (int i = 0; i < 4; ++i)
            if (buttons.exists(i) && buttons[i].Visible && buttons[i].Enabled)
                return i;
        return -1;
    }
};

TEST_P(TableEndToEnd, SeatedDealtCardByCardAndDeclaring) {
    sit();

    // Four players sit: the table comes forward and the lobby is minimised.
    ASSERT_TRUE(waitFor([&] { return lobbyMinimised(); }, 10000)) << server.output;
    auto& f = c.MainForm();
    EXPECT_EQ(f.windowState.get(), ui::WindowState::Normal);
    EXPECT_GT(f.raiseRequests(), 0);
    const auto& seats = c.table.Detail;
    EXPECT_EQ(seats[0].username, options.account);
    for (int r = 1; r < 4; ++r) EXPECT_FALSE(seats[r].username.empty()) << r;

    // The deal: the own cards appear one at a time, and the first two of clubs switches a
    // declare button on while the cards are still coming; it is pressed at once. The animation
    // waits inside its timer's tick, so a timer of the loop watches the table as a player would.
    std::set<int> counts;
    int pressed = -1;
    int shownWhenPressed = 0;
    const bool dealt = watchUntil(
        [&] {
            const int shown = shownOwnCards();
            counts.insert(shown);
            if (pressed < 0 && (pressed = offeredSuitButton()) >= 0) {
                shownWhenPressed = shown;
                f.jiaozhu.Click(pressed);
            }
        },
        [&] { return c.cards.g_DealCount >= 25 && !c.cards.g_bDealing && shownOwnCards() == 25; },
        15000);
    ASSERT_TRUE(dealt) << server.output;
    EXPECT_GE(counts.size(), 20u) << "the cards were not laid one by one";
    ASSERT_GE(pressed, 0) << "no declare button was offered";
    EXPECT_LT(shownWhenPressed, 25) << "the button was live only after the deal";

    // Command 10 reached the server, which took the declaration and reported it back; the
    // table shows the declared card and the declarer's name.
    ASSERT_TRUE(waitFor([&] { return server.hasLine("recv client=1 cmd=10 "); }, 5000));
    ASSERT_TRUE(
        waitFor([&] { return server.hasLine("client declares cards=1 suit=2 accepted"); }, 5000))
        << server.output;
    ASSERT_TRUE(waitFor(
        [&] {
            return f.imgXianShiDiPai.exists(0) && f.imgXianShiDiPai[0].Visible &&
                   f.lblMingXi[2].Caption.get() == options.account;
        },
        5000))
        << server.output;

    // The dealt table as the player sees it.
    hosttest::app();
    host::Renderer renderer(c.desktop);
    const QImage shot = renderer.grab(f);
    ASSERT_FALSE(shot.isNull());
    EXPECT_EQ(shot.width(), static_cast<int>(f.Width));
    if (const char* dir = std::getenv("RAVOLT_SCREENSHOT_DIR"))
        shot.save(
            QString::fromStdString(std::string(dir) + "/dealt-table-" + GetParam().name + ".png"));
}

INSTANTIATE_TEST_SUITE_P(Scales, TableEndToEnd,
                         ::testing::Values(Screen{"full", 1024, 768}, Screen{"small", 800, 600}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
