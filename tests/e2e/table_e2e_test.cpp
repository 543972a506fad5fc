// The client's table against the stand-in game server playing a scripted table: the client is
// started from the stand-in lobby's launch line and base folder, on the real loop and a real
// socket, with the real pictures; the lobby window and the message boxes are the test doubles.
// Four players sit, the hand is dealt card by card with live declare buttons, a click declares
// and the table shows it. Around the table: the player cards, the rules window with the stand-in
// lobby's rule.ini, the start countdown, the forced-leave notice, the boss key and the exit
// window, whose confirm sends the leave frame and brings the lobby back. Set
// RAVOLT_SCREENSHOT_DIR to keep the pictures.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <set>
#include <string>

#include "host/qt_app.h"
#include "host/qt_services.h"
#include "host/renderer.h"
#include "support/waits.h"
#include "table/around.h"
#include "table/commands.h"
#include "table/main_window.h"
#include "table/seat_rules.h"
#include "table_fixtures.h"

namespace {

class TableEndToEnd : public ScreenTable {
  protected:
    void SetUp() override { start(writeScript(script()), GetParam().width, GetParam().height); }

    // The table the stand-in server plays.
    virtual std::string script() const { return dealtTableScript(200); }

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
    ASSERT_TRUE(waitFor([&] { return lobbyMinimised(); }, support::kOutcomeWaitMs))
        << server.output;
    auto& f = c.MainForm();
    EXPECT_EQ(f.windowState.get(), ui::WindowState::Normal);
    EXPECT_GT(f.raiseRequests(), 0);
    const auto& seats = c.foundations.Detail;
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
        support::kOutcomeWaitMs);
    ASSERT_TRUE(dealt) << server.output;
    EXPECT_GE(counts.size(), 20u) << "the cards were not laid one by one";
    ASSERT_GE(pressed, 0) << "no declare button was offered";
    EXPECT_LT(shownWhenPressed, 25) << "the button was live only after the deal";

    // Command 10 reached the server, which took the declaration and reported it back; the
    // table shows the declared card and the declarer's name.
    ASSERT_TRUE(
        waitFor([&] { return server.hasLine("recv client=1 cmd=10 "); }, support::kOutcomeWaitMs));
    ASSERT_TRUE(waitFor([&] { return server.hasLine("client declares cards=1 suit=2 accepted"); },
                        support::kOutcomeWaitMs))
        << server.output;
    ASSERT_TRUE(waitFor(
        [&] {
            return f.imgXianShiDiPai.exists(0) && f.imgXianShiDiPai[0].Visible &&
                   f.lblMingXi[2].Caption.get() == options.account;
        },
        support::kOutcomeWaitMs))
        << server.output;

    // The dealt table as the player sees it.
    hosttest::app();
    host::Renderer renderer(c.desktop);
    const QImage shot = renderer.grab(f);
    ASSERT_FALSE(shot.isNull());
    EXPECT_EQ(shot.width(), static_cast<int>(f.Width));
    save(shot, "dealt-table");
}

// Seated and ready, no deal: the table waits between hands.
constexpr const char* kSeatedScript =
    "seed 54\n"
    "me seat=1 coins=20000 level=第一级 tag=新手 figure=m1 area=北京 wins=12 losses=3\n"
    "0ms seat\n"
    "0ms ready\n";

class AroundTheTable : public TableEndToEnd {
  protected:
    std::string script() const override { return kSeatedScript; }
    void SetUp() override {
        TableEndToEnd::SetUp();
        useGameFolder();
    }

    // The main window with `window` drawn over it where it stands on the screen.
    QImage over(host::Renderer& renderer, const ui::Form& window) {
        auto& main = c.MainForm();
        QImage shot = renderer.grab(main);
        QPainter p(&shot);
        p.setOpacity(window.Alpha / 255.0);
        p.drawImage(QPointF(window.Left - main.Left, window.Top - main.Top), renderer.grab(window));
        return shot;
    }
    int lobbyCommands(long command) const {
        return static_cast<int>(
            std::count_if(rc.lobby.posted.begin(), rc.lobby.posted.end(), [&](const auto& m) {
                return m.msg == protocol::WM_SYSCOMMAND && m.wParam == command;
            }));
    }
};

TEST_P(AroundTheTable, CardsRulesCountdownNoticeBossKeyAndTheExit) {
    c.table.CommandLine = lobby::commandLine(options);
    table::Form_Load(c);
    ASSERT_TRUE(
        waitFor([&] { return lobbyMinimised() && !c.foundations.Detail[3].username.empty(); },
                support::kOutcomeWaitMs))
        << server.output;
    auto& f = c.MainForm();
    ASSERT_EQ(f.windowState.get(), ui::WindowState::Normal);
    hosttest::app();
    c.desktop.setMeasure(&qtMeasure);
    host::Renderer renderer(c.desktop);

    // The player card over each seat, opened by a move over the avatar.
    for (int seat = 0; seat < 4; ++seat) {
        SCOPED_TRACE(seat);
        f.Pic1.MouseMove(0, 0, 5, 5);  // the table's move hides an open card
        f.Tou.MouseMove(seat, 0, 0, 1, 1);
        ASSERT_TRUE(c.Information.loaded() && c.Information->Visible);
        EXPECT_EQ(c.Information->Inf[0].Caption.get(), c.foundations.Detail[seat].username);
        save(over(renderer, c.Information()), "card-seat" + std::to_string(seat));
    }
    EXPECT_EQ(c.Information->Inf[0].Caption.get(), c.foundations.Detail[3].username);
    f.Pic1.MouseMove(0, 0, 5, 5);
    EXPECT_FALSE(c.Information->Visible);

    // The rules window shows the stand-in lobby's rule.ini.
    f.AnNiu.Click(7);
    ASSERT_TRUE(c.rule.loaded() && c.rule->Visible);
    EXPECT_EQ(c.rule->Label2.Caption.get(), lobby::rulesText());
    save(renderer.grab(c.rule()), "rules");
    f.AnNiu.Click(7);
    EXPECT_FALSE(c.rule->Visible);

    // The start countdown as the server's command 13 starts it.
    foundations::Frame countdown{};
    countdown[3] = 13;
    countdown[9] = 2;
    table::DecodeStartCountdown(c, countdown);
    ASSERT_TRUE(f.Picture_ani[0].Visible);
    save(renderer.grab(f), "countdown");
    // The server's continue command stops it.
    foundations::Frame goOn{};
    goOn[3] = 16;
    goOn[15] = 1;
    table::DecodeContinueOrLeave(c, goOn);
    EXPECT_FALSE(f.Picture_ani[0].Visible);
    EXPECT_FALSE(c.table.g_bStartAni);

    // The forced-leave notice as the short-of-coins command opens it.
    auto& notice = c.frmOtherExit();
    notice.Label1.Caption = table::kChangeRoomText;
    notice.Left = (f.Width - notice.Width) / 2 + f.Left;
    notice.Top = (f.Height - notice.Height) / 2 + f.Top;
    notice.Show();
    save(over(renderer, notice), "notice");
    c.frmOtherExit.unload();

    // The boss key minimises the game and the lobby; restoring the game minimises the lobby.
    const int minimises = lobbyCommands(protocol::SC_MINIMIZE);
    f.AnNiu.Click(4);
    EXPECT_EQ(f.windowState.get(), ui::WindowState::Minimized);
    EXPECT_EQ(lobbyCommands(protocol::SC_MINIMIZE), minimises + 1);
    EXPECT_EQ(rc.lobby.posted.back().wParam, protocol::SC_MINIMIZE);
    f.setWindowState(ui::WindowState::Normal);
    EXPECT_EQ(lobbyCommands(protocol::SC_MINIMIZE), minimises + 2);

    // The exit window; its confirm sends the leave frame and brings the lobby back.
    f.AnNiu.Click(8);
    ASSERT_TRUE(c.frmExit.loaded() && c.frmExit->Visible);
    save(over(renderer, c.frmExit()), "exit");
    const int restores = lobbyCommands(protocol::SC_RESTORE);
    c.frmExit->pbCloseMe.Click();
    std::string leave = "recv client=1 cmd=16 seat=1 echo=0,0 bytes=";
    for (int i = 0; i < 272; ++i) leave += i == 3 ? "10" : i == 6 ? "01" : i == 14 ? "01" : "00";
    ASSERT_TRUE(waitFor([&] { return server.hasLine(leave); }, support::kOutcomeWaitMs))
        << server.output;
    EXPECT_EQ(server.lines("recv client=1 cmd=16 ").size(), 1u);
    EXPECT_EQ(lobbyCommands(protocol::SC_RESTORE), restores + 1);
    EXPECT_EQ(rc.lobby.posted.back().wParam, protocol::SC_RESTORE);
    EXPECT_EQ(f.windowState.get(), ui::WindowState::Minimized);
    EXPECT_FALSE(c.frmExit.loaded());
    EXPECT_TRUE(c.foundations.Detail[1].username.empty());
    EXPECT_TRUE(waitFor([&] { return server.hasLine("close client=1"); }, support::kOutcomeWaitMs));
}

INSTANTIATE_TEST_SUITE_P(Scales, AroundTheTable,
                         ::testing::Values(Screen{"full", 1024, 768}, Screen{"small", 800, 600}),
                         [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(Scales, TableEndToEnd,
                         ::testing::Values(Screen{"full", 1024, 768}, Screen{"small", 800, 600}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
