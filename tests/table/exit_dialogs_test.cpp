// The exit confirmation and the forced-leave notice: their looks, their confirm and cancel
// paths, the ready button after a dismissed notice, and leave sequences that meet each other.
#include "around_fixture.h"
#include "platform/gbk.h"
#include "protocol/leave.h"
#include "protocol/reconnect_form.h"

namespace aroundtest {
namespace {

// Every test starts seated at seat four at a table. Lobby posts and plug-in calls made while
// getting there are cleared, so checks see only the test's own.
class ExitDialogs : public AroundTest {
  protected:
    ExitDialogs() {
        seatFour();
        atTable();
        tc.lobby.posted.clear();
        calls().clear();
    }
    // The leave frame, as the server must receive it: command 16, the own seat, byte 14 = 1.
    static Frame leaveFrame() {
        Frame f{};
        f[3] = 16;
        f[6] = 4;
        f[14] = 1;
        return f;
    }
    // Counts sent frames with command 16 and byte 14 set to 1, whatever the seat byte holds.
    int leaveFramesSent() {
        int n = 0;
        for (const Frame& f : sentFrames()) n += f[3] == 16 && f[14] == 1;
        return n;
    }
    // Seat 1's name stands for the seat details. A leave's reset empties it, so an empty name
    // means the table was reset.
    bool seatsFilled() const { return !c.foundations.Detail[1].username.empty(); }
    // Clicks the confirm button of the exit confirmation. It is only meaningful after
    // AnNiu_Click(c, 8) or an access has loaded the form.
    void confirm() { c.frmExit->pbCloseMe.Click(); }
};

// --- The exit confirmation ---

TEST_F(ExitDialogs, ExitWindowAsDesigned) {
    // Label2's warning shows because a hand is being played when the form is first loaded.
    c.table.g_bPlaying = true;
    auto& e = c.frmExit();
    EXPECT_EQ(e.Caption, "退出");
    EXPECT_EQ(e.Width, 320);
    EXPECT_EQ(e.Height, 179);
    EXPECT_EQ(e.Alpha, 200);
    EXPECT_EQ(e.picture().resource, table::kExitBackground);
    struct Row {
        ui::Label* label;
        double left, top, width, height;
        const char* text;
        bool visible;
    };
    const Row rows[] = {
        {&e.Label1, 48, 64, 233, 22, "您真的要退出吗？", true},
        {&e.Label2, 32, 32, 265, 22, "游戏正在进行，逃跑会扣分！", true},
        {&e.Label3, 32, 40, 256, 43, "游戏马上开始，请不要退出，退出会被托管扣分！", false}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.label->Name);
        EXPECT_EQ(r.label->Left, r.left);
        EXPECT_EQ(r.label->Top, r.top);
        EXPECT_EQ(r.label->Width, r.width);
        EXPECT_EQ(r.label->Height, r.height);
        EXPECT_EQ(r.label->Caption, r.text);
        EXPECT_EQ(r.label->Visible, r.visible);
        EXPECT_EQ(r.label->BackStyle, 0);
        EXPECT_EQ(r.label->Align, ui::Alignment::Center);
        EXPECT_EQ(r.label->Font.Name, "宋体");
        EXPECT_EQ(r.label->Font.Size, 14.25);
        EXPECT_TRUE(r.label->Font.Bold);
        EXPECT_EQ(r.label->ForeColor, ui::rgb(255, 255, 192));
    }
    EXPECT_EQ(e.pbCloseMe.pictureNumber(), 170);
    EXPECT_EQ(e.pbCancel.pictureNumber(), 172);
    EXPECT_EQ(e.pbCloseMe.Left, 56);
    EXPECT_EQ(e.pbCancel.Left, 192);
    EXPECT_EQ(e.pbCloseMe.Top, 112);
    EXPECT_EQ(e.pbCloseMe.Width, 70);
    EXPECT_EQ(e.pbCloseMe.Height, 29);
    EXPECT_EQ(e.pbCancel.MousePointer, 99);

    // A spectator's window shows no warning of its own.
    c.frmExit.unload();
    c.table.g_bSpectator = true;
    EXPECT_FALSE(c.frmExit->Label2.Visible);
}

TEST_F(ExitDialogs, CancelLeavesEverythingAsItWas) {
    auto& t = c.table;
    t.g_bPlaying = true;
    t.g_bReady = true;
    t.g_LevelState = 2;
    t.g_bNotYetLevel = true;
    // Button 8 opens the exit confirmation that the cancel below closes.
    table::AnNiu_Click(c, 8);
    const auto leaves = p.link.leaveCount;
    c.frmExit->pbCancel.Click();
    EXPECT_FALSE(c.frmExit.loaded());
    EXPECT_TRUE(t.g_bPlaying);
    EXPECT_TRUE(t.g_bReady);
    EXPECT_EQ(t.g_LevelState, 2);
    EXPECT_TRUE(t.g_bNotYetLevel);
    EXPECT_EQ(p.link.leaveCount, leaves);
    EXPECT_EQ(tc.socket.state, platform::SocketState::Connected);
    // Letting timers run shows that cancel scheduled no delayed leave frame or lobby post.
    ticks(3);
    EXPECT_EQ(leaveFramesSent(), 0);
    EXPECT_TRUE(tc.lobby.posted.empty());
    EXPECT_TRUE(seatsFilled());
}

TEST_F(ExitDialogs, ConfirmInOrderThePlugInsPauseTheLeaveFrameTheResetsTheLobby) {
    auto& t = c.table;
    tc.loadPlugIn();
    t.g_bPlaying = true;
    t.g_bReady = true;
    t.g_HandCount = 3;
    t.g_LevelState = 2;
    t.g_bNotYetLevel = true;
    auto& hero = c.Hero();
    for (int i = 0; i < 4; ++i) hero.sunScore[i].Caption = "100";
    // Command 13 with byte 9 set to 2 starts the start countdown. The test later checks that the
    // leave stops its animation.
    decode(MakeFrame(13, {{9, 2}}));  // the start countdown runs
    ASSERT_TRUE(t.g_bStartAni);
    tc.socket.sent.clear();
    table::AnNiu_Click(c, 8);
    calls().clear();
    const auto leaves = p.link.leaveCount;
    const std::int64_t start = tc.rt.nowMs();

    struct Seen {
        int frames = -1;
        bool restored = true, filled = false;
    } at100, at400;
    auto look = [&](Seen& s) {
        s.frames = leaveFramesSent();
        s.restored = lobbyGot(protocol::SC_RESTORE);
        s.filled = seatsFilled();
    };
    // Both checks are scheduled before confirm and fire while confirm waits. At 100 ms it is still
    // in the plug-in's pause; at 400 ms it is in the pause after the leave frame.
    tc.rt.after(100, [&] { look(at100); });
    tc.rt.after(400, [&] { look(at400); });
    confirm();

    // The plug-in's pause comes first: no leave frame yet.
    EXPECT_EQ(at100.frames, 0);
    EXPECT_FALSE(at100.restored);
    EXPECT_TRUE(at100.filled);
    // Then the leave frame, in the pause that follows it, before the resets and the lobby.
    EXPECT_EQ(at400.frames, 1);
    EXPECT_FALSE(at400.restored);
    EXPECT_TRUE(at400.filled);
    // The whole confirm takes at least 650 ms of runtime.
    EXPECT_GE(tc.rt.nowMs() - start, 250 + 400);

    const auto frames = sentFrames();
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_TRUE(linktest::SameFrame(frames[0], leaveFrame()));
    // The plug-in's only call is "UpdataMyProp false". The calls made while opening the dialog
    // were cleared after AnNiu_Click.
    EXPECT_EQ(plugInCalls(), std::vector<std::string>{"UpdataMyProp false"});
    EXPECT_EQ(t.g_LevelState, 0);
    EXPECT_FALSE(t.g_bNotYetLevel);
    EXPECT_FALSE(t.g_bPlaying);
    EXPECT_FALSE(t.g_bReady);
    EXPECT_EQ(t.g_HandCount, 0);
    EXPECT_EQ(p.link.leaveCount, leaves + 1);
    EXPECT_FALSE(seatsFilled());
    // A leave the player chose does not set the disconnect flag.
    EXPECT_FALSE(p.pump.Disconnect_Flag);
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(hero.sunScore[i].Caption->empty());
    EXPECT_TRUE(lobbyGot(protocol::SC_RESTORE));
    EXPECT_TRUE(p.link.g_hLobbyWnd);
    // After the lobby is restored, the table window is minimised.
    EXPECT_EQ(c.MainForm().windowState, ui::WindowState::Minimized);
    EXPECT_FALSE(t.g_bStartAni);
    EXPECT_FALSE(c.MainForm().Timer_ani.Enabled());
    EXPECT_FALSE(c.MainForm().Picture_ani[0].Visible);
    EXPECT_FALSE(c.frmExit.loaded());
}

// With the socket closed, no leave frame goes out. The leave is still counted, the table is reset
// and the lobby is restored.
TEST_F(ExitDialogs, ConfirmWhileNotConnectedStillLeavesTheTable) {
    tc.socket.state = platform::SocketState::Closed;
    table::AnNiu_Click(c, 8);
    const auto leaves = p.link.leaveCount;
    confirm();
    EXPECT_EQ(leaveFramesSent(), 0);
    EXPECT_EQ(p.link.leaveCount, leaves + 1);
    EXPECT_FALSE(seatsFilled());
    EXPECT_TRUE(lobbyGot(protocol::SC_RESTORE));
    EXPECT_EQ(c.MainForm().windowState, ui::WindowState::Minimized);
}

// Confirms arriving at 100 ms and 500 ms run inside the first confirm's pauses. They must not add
// a second leave frame or count. The leaving flag is cleared once the sequence ends.
TEST_F(ExitDialogs, ASecondConfirmInsideThePauseDoesNotLeaveTwice) {
    tc.loadPlugIn();
    table::AnNiu_Click(c, 8);
    const auto leaves = p.link.leaveCount;
    tc.rt.after(100, [&] { table::frmExit_pbCloseMe_Click(c); });
    tc.rt.after(500, [&] { table::frmExit_pbCloseMe_Click(c); });
    confirm();
    EXPECT_EQ(leaveFramesSent(), 1);
    EXPECT_EQ(p.link.leaveCount, leaves + 1);
    EXPECT_FALSE(c.table.leavingTable);
}

// The lobby's leave and connect arrive during the pause. The pending exit then stops: it sends no
// second frame, does not restore the lobby and keeps the new connection, whose TimerBong is
// running.
TEST_F(ExitDialogs, TheLobbysLeaveInsideThePauseEndsTheSequence) {
    tc.loadPlugIn();
    table::AnNiu_Click(c, 8);
    const auto leaves = p.link.leaveCount;
    // The lobby leaves the table and sends the program to a new one while the exit waits.
    tc.rt.after(100, [&] {
        tc.lobby.receive(protocol::WM_HALL_LEAVE);
        tc.lobby.receive(protocol::WM_HALL_CONNECT);
    });
    confirm();
    EXPECT_EQ(leaveFramesSent(), 1) << "the lobby's leave, not a second one";
    EXPECT_EQ(p.link.leaveCount, leaves + 1);
    EXPECT_FALSE(lobbyGot(protocol::SC_RESTORE)) << "the lobby is not brought back";
    EXPECT_NE(tc.socket.state, platform::SocketState::Closed) << "the new table stays";
    EXPECT_TRUE(c.MainForm().TimerBong.Enabled());
}

// A caption of spaces finds no lobby, so nothing is posted. The table is still reset and the
// window minimised.
TEST_F(ExitDialogs, ABlankLobbyCaptionEndsNothing) {
    p.link.g_HallCaption = "   ";
    table::AnNiu_Click(c, 8);
    confirm();
    EXPECT_FALSE(seatsFilled());
    EXPECT_TRUE(tc.lobby.posted.empty());
    EXPECT_EQ(c.MainForm().windowState, ui::WindowState::Minimized);
}

// With no lobby window, the program ends by throwing ProgramEnded. By then the leave frame is
// sent, the table reset and the leaving flag cleared.
TEST_F(ExitDialogs, NoLobbyWindowEndsTheProgramAfterTheReset) {
    tc.lobby.windows.clear();
    table::AnNiu_Click(c, 8);
    EXPECT_THROW(confirm(), platform::ProgramEnded);
    EXPECT_FALSE(seatsFilled());
    EXPECT_EQ(leaveFramesSent(), 1);
    EXPECT_FALSE(c.table.leavingTable);
}

TEST_F(ExitDialogs, TheExitWindowIsDraggedByTheLeftButton) {
    table::AnNiu_Click(c, 8);
    auto& e = c.frmExit();
    // Only the left button starts a drag of the borderless window. The right button requests none.
    e.MouseDown(ui::kRightButton, 0, 3, 3);
    EXPECT_EQ(e.dragRequests(), 0);
    e.MouseDown(ui::kLeftButton, 0, 3, 3);
    EXPECT_EQ(e.dragRequests(), 1);
}

// --- The forced-leave notice ---

TEST_F(ExitDialogs, NoticeAsDesigned) {
    auto& hero = c.Hero();
    hero.sunScore[2].Caption = "300";
    // Loading the notice empties every score total, and its label starts blank.
    auto& n = c.frmOtherExit();
    EXPECT_TRUE(hero.sunScore[2].Caption->empty()) << "its load empties the totals";
    EXPECT_EQ(n.Caption, "退出");
    EXPECT_EQ(n.Width, 319);
    EXPECT_EQ(n.Height, 180);
    EXPECT_EQ(n.Alpha, 200);
    EXPECT_EQ(n.picture().resource, table::kOtherExitBackground);
    EXPECT_EQ(n.Label1.Left, 32);
    EXPECT_EQ(n.Label1.Top, 40);
    EXPECT_EQ(n.Label1.Width, 257);
    EXPECT_EQ(n.Label1.Height, 60);
    EXPECT_EQ(n.Label1.Align, ui::Alignment::Left);
    EXPECT_EQ(n.Label1.Font.Size, 14.25);
    EXPECT_FALSE(n.Label1.Font.Bold);
    EXPECT_EQ(n.Label1.ForeColor, ui::rgb(255, 255, 192));
    EXPECT_TRUE(n.Label1.Caption->empty());
    for (ui::Image* b : {&n.imgOK, &n.imgCancel}) {
        EXPECT_EQ(b->Width, 70) << b->Name;
        EXPECT_EQ(b->Height, 30) << b->Name;
        EXPECT_EQ(b->Top, 112) << b->Name;
        EXPECT_EQ(b->MousePointer, 99) << b->Name;
    }
    EXPECT_EQ(n.imgOK.Left, 48);
    EXPECT_EQ(n.imgCancel.Left, 168);
    EXPECT_EQ(n.imgOK.pictureNumber(), 170);
    EXPECT_EQ(n.imgCancel.pictureNumber(), 172);
}

TEST_F(ExitDialogs, TheThreeOpenersShowTheirTexts) {
    auto& main = c.MainForm();
    struct Seen {
        std::string text;
        bool visible = false;
        double left = 0, top = 0;
    } seen;
    // Records what the notice shows, then loads it if it is not loaded yet.
    auto look = [&] {
        auto& n = c.frmOtherExit();
        seen = {n.Label1.Caption, n.Visible, n.Left, n.Top};
    };
    // Command 22 carries the removal reason as GBK text from byte 16.
    Frame kick = MakeFrame(22);
    const std::string reason = "您已被请出房间";
    const std::string gbk = platform::toGbk(reason);
    std::copy(gbk.begin(), gbk.end(), kick.begin() + 16);
    struct Row {
        const char* what;
        std::function<void()> open;
        std::string text;
    };
    const Row rows[] = {
        {"removed from the table (22)",
         [&] {
             // The notice is read while the removal waits.
             tc.rt.after(100, look);
             decode(kick);
         },
         reason},
        {"short of coins (16)",
         [&] {
             // Command 16 with byte 6 set to the own seat 4 opens the notice with the coins text.
             decode(MakeFrame(16, {{6, 4}, {15, 3}, {11, 4}}));
             look();
         },
         "您的金币不够，请更换房间或充值后继续游戏！"},
        {"the reconnection gives up",
         [&] {
             tc.socket.state = platform::SocketState::Closed;
             c.frmReconnect();
             // With 2001 tries recorded, a single tick of the reconnect timer gives up and opens
             // the notice.
             p.reconnect.g_ReconnectTries = 2001;
             protocol::frmReconnect_TimerCount_Timer(c);
             look();
         },
         "网络已断开,请退出大厅重新登陆游戏"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        // Each opener starts from a normal window, the own seat at 4 and an unloaded notice, so
        // its load and text are its own.
        main.setWindowState(ui::WindowState::Normal);
        c.cards.custom[0].seat = 4;
        c.frmOtherExit.unload();
        seen = {};
        r.open();
        EXPECT_EQ(seen.text, r.text);
        EXPECT_TRUE(seen.visible);
        // The notice is centred in a 1024 by 768 area offset by 100 and 50. A 319 by 180 notice
        // sits at 452.5 and 344.
        EXPECT_DOUBLE_EQ(seen.left, 100 + (1024 - 319) / 2.0);
        EXPECT_DOUBLE_EQ(seen.top, 50 + (768 - 180) / 2.0);
    }
}

TEST_F(ExitDialogs, NoticeOkLeavesWithoutALeaveFrame) {
    auto& t = c.table;
    t.g_bReady = true;
    t.g_HandCount = 2;
    auto& hero = c.Hero();
    auto& notice = c.frmOtherExit();
    notice.Label1.Caption = "您的金币不够，请领取低保或充值后继续游戏！";
    notice.Visible = true;
    hero.sunScore[0].Caption = "-50";
    tc.socket.sent.clear();
    const auto leaves = p.link.leaveCount;
    // OK closes the socket without a leave frame. It still counts the leave, resets the table and
    // scores, unloads the notice and restores the lobby.
    notice.imgOK.Click();
    ticks(3);
    EXPECT_EQ(leaveFramesSent(), 0);
    EXPECT_EQ(tc.socket.state, platform::SocketState::Closed);
    EXPECT_FALSE(t.g_bReady);
    EXPECT_EQ(t.g_HandCount, 0);
    EXPECT_EQ(p.link.leaveCount, leaves + 1);
    EXPECT_FALSE(seatsFilled());
    EXPECT_TRUE(hero.sunScore[0].Caption->empty());
    EXPECT_FALSE(c.frmOtherExit.loaded());
    EXPECT_TRUE(lobbyGot(protocol::SC_RESTORE));
    EXPECT_EQ(c.MainForm().windowState, ui::WindowState::Minimized);
}

TEST_F(ExitDialogs, NoticeOkWithoutALobbyWindowEndsAfterTheReset) {
    tc.lobby.windows.clear();
    c.frmOtherExit().Visible = true;
    // As with the exit confirmation, a missing lobby window ends the program only after the table
    // is reset.
    EXPECT_THROW(c.frmOtherExit->imgOK.Click(), platform::ProgramEnded);
    EXPECT_FALSE(seatsFilled());
}

TEST_F(ExitDialogs, NoticeOkWithABlankLobbyCaptionEndsNothing) {
    // An empty caption posts nothing, but the reset still happens.
    p.link.g_HallCaption = "";
    c.frmOtherExit().Visible = true;
    c.frmOtherExit->imgOK.Click();
    EXPECT_FALSE(seatsFilled());
    EXPECT_TRUE(tc.lobby.posted.empty());
}

TEST_F(ExitDialogs, NoticeCancelThenTheReadyButtonLeaves) {
    auto& t = c.table;
    t.AnNiuState[2] = 1;  // pressed: a ready would be ignored
    c.frmOtherExit().Visible = true;
    const auto leaves = p.link.leaveCount;
    // Cancel sets g_bOtherExitCancel and closes the notice. It stays at the table with the socket
    // connected and nothing counted.
    c.frmOtherExit->imgCancel.Click();
    EXPECT_TRUE(t.g_bOtherExitCancel);
    EXPECT_FALSE(c.frmOtherExit.loaded());
    EXPECT_TRUE(seatsFilled());
    EXPECT_EQ(tc.socket.state, platform::SocketState::Connected);
    EXPECT_EQ(p.link.leaveCount, leaves);

    tc.socket.sent.clear();
    t.g_bReady = true;
    // With the flag set, the ready button leaves the table instead of readying, even though the
    // button is already pressed. It sends no leave frame and clears the flag, so the next table
    // readies normally.
    table::AnNiu_Click(c, 2);
    ticks(3);
    EXPECT_EQ(leaveFramesSent(), 0);
    EXPECT_EQ(p.link.leaveCount, leaves + 1);
    EXPECT_FALSE(t.g_bReady);
    EXPECT_FALSE(seatsFilled());
    EXPECT_TRUE(lobbyGot(protocol::SC_RESTORE));
    EXPECT_EQ(c.MainForm().windowState, ui::WindowState::Minimized);
    EXPECT_FALSE(t.g_bOtherExitCancel) << "the next table's ready button readies again";
}

// A dismissed notice is of the table it was shown at. Left by another way (here the lobby's
// leave), the next table's ready button readies even before its first seating frame clears
// the flag; it does not drop the new table.
TEST_F(ExitDialogs, ADismissedNoticeDoesNotLeaveTheNextTable) {
    auto& t = c.table;
    c.frmOtherExit().Visible = true;
    c.frmOtherExit->imgCancel.Click();
    ASSERT_TRUE(t.g_bOtherExitCancel);
    // Leaving another way clears the flag through ResetOnLeave.
    protocol::ResetOnLeave(c);
    EXPECT_FALSE(t.g_bOtherExitCancel);

    login();
    ASSERT_EQ(tc.socket.state, platform::SocketState::Connected);
    const auto leaves = p.link.leaveCount;
    tc.lobby.posted.clear();
    // On the new table the ready button readies: no leave is counted, the socket stays up, the
    // lobby is not restored and the button's state becomes 1.
    table::AnNiu_Click(c, 2);
    ticks(3);
    EXPECT_EQ(p.link.leaveCount, leaves);
    EXPECT_EQ(tc.socket.state, platform::SocketState::Connected);
    EXPECT_FALSE(lobbyGot(protocol::SC_RESTORE));
    EXPECT_EQ(t.AnNiuState[2], 1) << "the button readied";
}

}  // namespace
}  // namespace aroundtest
