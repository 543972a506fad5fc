#include "app/main_timer.h"

#include "app/client.h"
#include "chat/chat.h"
#include "economy/prizes.h"
#include "economy/props.h"
#include "matches/matches.h"
#include "protocol/main_timer.h"
#include "result/result.h"
#include "table/main_window.h"

namespace app {

void TimerBong_Timer(Client& c) {
    // The timer is off for the length of the tick, so that a wait inside it never starts a
    // second tick.
    c.MainForm().TimerBong.setEnabled(false);
    const std::uint32_t leaves = c.protocol.link.leaveCount;
    protocol::CountTick(c);

    const economy::State& e = c.economy;
    matches::refreshLeftTime(c);
    if (e.g_bMyPrizeAni)
        economy::RefreshMyPrize(c);
    if (e.g_bJadeAni)
        economy::EndJadePrize(c);
    if (e.g_bJadeTimer)
        economy::CheckPrizeAniEnd(c);
    if (e.g_bJadeReady)
        economy::JadeSendReady(c);
    ++c.chat.DBQS_Num;
    if (e.g_bPoolAni)
        economy::RefreshPrizePool(c);

    protocol::LoginStep(c);
    protocol::SendStep(c);
    protocol::ReceiveStep(c);
    protocol::ChatBlinkStep(c);
    table::PhaseCountdowns(c);
    protocol::WatchdogStep(c);
    protocol::WrapCountdownTicks(c);

    if (e.g_bPropReady) {
        // An output that shut the plug-in down (the table was left) ends the tick here, the
        // timer left off: nothing of the table left is shown.
        if (!economy::PumpPropOutputs(c))
            return;
        result::ShowDeferredResult(c);
        economy::ChestCountdown(c);
    }
    chat::ExpireSeatEmoticons(c);
    table::AnimateVipBadges(c);

    // Leaving the table during the tick stopped the timer; it stays stopped.
    if (c.protocol.link.leaveCount == leaves)
        c.MainForm().TimerBong.setEnabled(true);
}

std::int64_t MainTimerIdleUntil(Client& c) {
    const bool atRest = protocol::LinkStepsAtRest(c) && table::VipBadgesAtRest(c) &&
                        chat::SeatEmoticonsAtRest(c) && matches::MatchClockAtRest(c) &&
                        economy::TimerStepsAtRest(c) && result::DeferredResultAtRest(c);
    return atRest ? table::CountdownsIdleUntil(c) : 0;
}

}  // namespace app
