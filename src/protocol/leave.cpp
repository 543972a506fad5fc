#include "protocol/leave.h"

#include "app/client.h"
#include "foundations/commands.h"
#include "foundations/helpers.h"
#include "platform/files.h"
#include "protocol/table_controls.h"

namespace protocol {

namespace {

constexpr int kSocketCloseWaitMs = 10'000;

void clearEmoticonState(app::Client& c) {
    c.chat.DBQS_flag = false;
    c.chat.DBQS_Num = 0;
    c.chat.DBQ_click_time = 0;
}

// Closes the socket and waits, pumping events, while it still reports itself connected.
void closeSocket(app::Client& c) {
    auto& socket = c.svc.socket;
    socket.Close();
    c.protocol.link.g_bLoginSent = false;
    platform::Runtime& rt = c.runtime();
    const std::int64_t end = rt.nowMs() + kSocketCloseWaitMs;
    while (socket.State() == platform::SocketState::Connected && rt.nowMs() < end) rt.wait(end);
}

// The hero list and the score board forget the table's players; the ready marks go.
void clearScoreAndHeroSeats(app::Client& c) {
    auto* hero = c.Hero.ifLoaded();
    auto* score = c.Score.ifLoaded();
    for (int i = 0; i < 4; ++i) {
        if (hero) {
            hero->Tou[i].setPicture({});
            hero->ID[i].Caption.clear();
            hero->Num.Clear();
            hero->Grade[i].Clear();
            hero->Hide();
        }
        if (score) {
            score->Tou[i].setPicture({});
            score->ID[i].Caption.clear();
            score->State[i].Clear();
            score->State[i + 4].Clear();
            score->Hide();
        }
        c.result.g_TotalScore[static_cast<std::size_t>(i)] = 0;
        if (ui::Image* mark = c.MainForm().OK.get(i))
            mark->Visible = false;
    }
}

}  // namespace

foundations::Frame LeaveFrame(const app::Client& c) {
    foundations::FrameBuilder b;
    b.command(foundations::cmd::ContinueOrLeave).byte(6, c.cards.custom[0].seat).byte(14, 1);
    return b.frame();
}

void StopActivity(app::Client& c) {
    Pump& pump = c.protocol.pump;
    Countdowns& cd = c.protocol.countdown;
    pump.g_bSendPending = false;
    pump.g_bRecvPending = false;
    pump.g_bLoginPending = false;
    c.protocol.blink.g_bChatBlink = false;
    pump.Disconnect_Flag = false;
    cd.g_bTurnCountdown = false;
    cd.g_bReadyCountdown = false;
    cd.g_bGameClock = false;
    pump.g_WatchTicks = 0;
    cd.g_ClockTicks = 0;
    cd.g_GameClockStart = cd.g_GameSeconds = c.runtime().secondsSinceMidnight();
}

void exitBianma(app::Client& c) {
    const foundations::Frame frame = LeaveFrame(c);
    StopActivity(c);
    c.MainForm().TimerKeepAlive.setEnabled(false);
    clearEmoticonState(c);
    auto& socket = c.svc.socket;
    if (socket.State() == platform::SocketState::Connected)
        socket.SendData(frame.data(), frame.size());
    foundations::WaitMs(c, c.protocol.link.g_bReconnected ? 800 : 400);
    c.protocol.link.g_bCanReconnect = false;
    HideShuffleOffer(c);
    c.table.g_bShuffleOffer = false;
}

void ResetOnLeave(app::Client& c) {
    State& p = c.protocol;
    table::State& t = c.table;
    auto& form = c.MainForm();
    ++p.link.leaveCount;
    t.g_bPlaying = false;
    t.AnNiuState[2] = 1;
    StopActivity(c);
    form.TimerBong.setEnabled(false);
    form.TimerKeepAlive.setEnabled(false);
    // Leaving ends any reconnection under way: its window and timers go.
    c.frmReconnect.unload();
    clearEmoticonState(c);
    form.Sysmsg[0].Clear();
    form.Sysmsg[1].Clear();
    closeSocket(c);

    for (auto& seat : c.cards.custom) {
        seat.name.clear();
        seat.seat = 0;
    }
    t.VipAniFrame.fill(0);
    t.VipAniTicks.fill(0);
    ClearSeats(c);
    clearScoreAndHeroSeats(c);

    const std::string history = platform::joinPath(platform::programFolder(), "\\info.qv");
    if (platform::IsFileNamed(history, "info.qv"))
        platform::removeFile(history);

    if (auto* rules = c.rule.ifLoaded())
        rules->Hide();
    for (int i = 0; i <= 2; ++i)
        if (ui::Image* speak = form.Speak.get(i))
            speak->Visible = false;
    form.Img_fan.Visible = false;
    if (auto* talk = c.Talk.ifLoaded())
        talk->Text1.Clear();
    t.g_SeatedCount = 0;
    t.g_bPlaying = false;
    t.g_JuNum = 0;
    if (c.economy.g_PropState > 0)
        p.hooks.ExitProp(c, 0);
    form.setWindowState(ui::WindowState::Minimized);
    t.g_TimeoutCount = 0;
    t.F1_flag = false;
    c.frmOtherExit.unload();
    c.frmExit.unload();
    ResetReadyButton(c);
    t.g_bNoClickYet = true;
    // A dismissed forced-leave notice belongs to the table left: the next table's ready button
    // readies again.
    t.g_bOtherExitCancel = false;
    p.hooks.UnloadSpeechBubbles(c);
    ResetWealthDisplay(c);
    t.g_bInHand = false;
    c.economy.g_bSmokeOrder = false;
    c.economy.g_buy_smoke_num = 0;
    p.hooks.HideMatchPanels(c);
    p.hooks.InitChipUI(c);
    form.lbl_matchtime.Caption.clear();
    form.lbl_matchtime.Visible = false;
    p.hooks.initJadeTask(c);
}

}  // namespace protocol
