#include "protocol/leave.h"

#include "app/client.h"
#include "foundations/helpers.h"
#include "platform/files.h"
#include "protocol/standins.h"
#include "protocol/table_controls.h"

namespace protocol {

using foundations::Frame;
using foundations::FrameBuilder;

namespace {

constexpr int kSocketCloseWaitMs = 10'000;

}  // namespace

Frame LeaveFrame(const app::Client& c) {
    FrameBuilder b;
    b.command(16).byte(6, c.cards.custom[0].seat).byte(14, 1);
    return b.frame();
}

void StopActivity(app::Client& c) {
    State& p = c.protocol;
    p.g_bSendPending = false;
    p.g_bRecvPending = false;
    p.g_bLoginPending = false;
    p.g_bChatBlink = false;
    p.Disconnect_Flag = false;
    p.g_bTurnCountdown = false;
    p.g_bReadyCountdown = false;
    p.g_bGameClock = false;
    p.g_WatchTicks = 0;
    p.g_ClockTicks = 0;
    p.g_GameClockStart = p.g_GameSeconds = c.runtime().secondsSinceMidnight();
}

namespace {

void clearEmoticonState(app::Client& c) {
    c.chat.DBQS_flag = false;
    c.chat.DBQS_Num = 0;
    c.chat.DBQ_click_time = 0;
}

}  // namespace

void exitBianma(app::Client& c) {
    const Frame frame = LeaveFrame(c);
    StopActivity(c);
    c.MainForm().TimerKeepAlive.setEnabled(false);
    clearEmoticonState(c);
    auto& socket = c.svc.socket;
    if (socket.State() == platform::SocketState::Connected)
        socket.SendData(frame.data(), frame.size());
    foundations::WaitMs(c, c.protocol.g_bReconnected ? 800 : 400);
    c.protocol.g_bCanReconnect = false;
    HideShuffleOffer(c);
    c.protocol.g_bShuffleOffer = false;
}

void ResetOnLeave(app::Client& c) {
    State& p = c.protocol;
    auto& form = c.MainForm();
    ++p.leaveCount;
    p.g_bPlaying = false;
    p.AnNiuState[2] = 1;
    StopActivity(c);
    form.TimerBong.setEnabled(false);
    form.TimerKeepAlive.setEnabled(false);
    // Leaving ends any reconnection under way: its window and timers go.
    c.frmReconnect.unload();
    clearEmoticonState(c);
    form.Sysmsg[0].Clear();
    form.Sysmsg[1].Clear();

    auto& socket = c.svc.socket;
    socket.Close();
    p.g_bLoginSent = false;
    platform::Runtime& rt = c.runtime();
    const std::int64_t start = rt.nowMs();
    while (socket.State() == platform::SocketState::Connected &&
           rt.nowMs() - start < kSocketCloseWaitMs) {
        rt.pump();
    }

    for (auto& seat : c.cards.custom) {
        seat.name.clear();
        seat.seat = 0;
    }
    p.VipAniFrame.fill(0);
    p.VipAniTicks.fill(0);
    ClearSeats(c);
    standin::ClearScoreAndHeroSeats(c);

    const std::string history = platform::joinPath(platform::programFolder(), "\\info.qv");
    if (platform::IsFileNamed(history, "info.qv"))
        platform::removeFile(history);

    standin::HideRulesAndSpeech(c);
    if (auto* talk = c.Talk.ifLoaded())
        talk->Text1.Clear();
    p.g_SeatedCount = 0;
    p.g_bPlaying = false;
    p.g_JuNum = 0;
    if (c.economy.g_PropState > 0) {
        std::int16_t n = 0;
        standin::ExitProp(c, n);
    }
    form.setWindowState(ui::WindowState::Minimized);
    p.g_TimeoutCount = 0;
    c.table.F1_flag = false;
    c.frmOtherExit.unload();
    standin::UnloadExitConfirmation(c);
    ResetReadyButton(c);
    c.table.g_bNoClickYet = true;
    standin::UnloadSpeechBubbles(c);
    ResetWealthDisplay(c);
    p.g_bInHand = false;
    c.economy.g_bSmokeOrder = false;
    c.economy.g_buy_smoke_num = 0;
    standin::HideMatchPanels(c);
    standin::InitChipUI(c);
    standin::initJadeTask(c);
}

}  // namespace protocol
