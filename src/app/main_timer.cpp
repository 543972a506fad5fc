#include "app/main_timer.h"

#include <algorithm>

#include "app/client.h"
#include "cards/countdowns.h"
#include "chat/chat.h"
#include "economy/timer_steps.h"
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
    cards::CountCountdownTicks(c);

    matches::refreshLeftTime(c);
    economy::PrizeStep(c);
    chat::CountEmoticonTick(c);

    protocol::LoginStep(c);
    protocol::SendStep(c);
    protocol::ReceiveStep(c);
    protocol::ChatBlinkStep(c);
    table::PhaseCountdowns(c);
    protocol::WatchdogStep(c);
    cards::WrapCountdownTicks(c);

    // An output that shut the plug-in down before the next was taken ends the tick's steps
    // here.
    if (economy::PropStep(c)) {
        chat::ExpireSeatEmoticons(c);
        table::AnimateVipBadges(c);
    }

    // Leaving the table during the tick stopped the timer; it stays stopped. Otherwise it
    // ticks on, however the tick ended.
    if (c.protocol.link.leaveCount == leaves)
        c.MainForm().TimerBong.setEnabled(true);
}

std::int64_t MainTimerIdleUntil(Client& c) {
    const bool atRest = protocol::LinkStepsAtRest(c) && chat::SeatEmoticonsAtRest(c) &&
                        matches::MatchClockAtRest(c) && economy::TimerStepsAtRest(c) &&
                        result::DeferredResultAtRest(c);
    return atRest ? std::min(cards::CountdownsIdleUntil(c), table::VipBadgesIdleUntil(c)) : 0;
}

}  // namespace app
