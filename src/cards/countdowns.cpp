#include "cards/countdowns.h"

#include <algorithm>
#include <string>

#include "app/client.h"
#include "cards/countdown_rules.h"
#include "cards/declaring.h"
#include "cards/input.h"
#include "cards/kitty.h"
#include "cards/play_check.h"
#include "media/effects.h"
#include "protocol/link_queries.h"
#include "rules/declaring.h"
#include "rules/kitty.h"
#include "ui/timer.h"

namespace cards {

namespace {

constexpr int kWarningVolume = 3000;
// How far the kitty countdown raises the cards it buries.
constexpr double kAutoBuryRaise = 20;
constexpr std::int16_t kDeclareSeconds = 8;

// The one-second gate that the declaring, kitty and turn countdowns share: only the first of
// them that is running counts in a tick.
bool countSecond(app::Client& c, bool running) {
    auto& cd = c.cards.countdown;
    if (!running || !protocol::InRoom(c))
        return false;
    const double now = c.runtime().secondsSinceMidnight();
    if (!SecondHasPassed(now, cd.LastCountTime))
        return false;
    cd.LastCountTime = now;
    return true;
}

// The ready countdown's own gate, in single precision.
bool countReadySecond(app::Client& c) {
    auto& cd = c.cards.countdown;
    if (!cd.g_bReadyCountdown || !protocol::InRoom(c))
        return false;
    const auto now = static_cast<float>(c.runtime().secondsSinceMidnight());
    if (!SecondHasPassed(now, cd.LastReadyTime))
        return false;
    cd.LastReadyTime = now;
    return true;
}

// One second down on the label; a turn sounds its warning from 5 down.
void showSecond(app::Client& c, bool warn) {
    auto& cd = c.cards.countdown;
    --cd.g_CountSeconds;
    c.MainForm().Number.Caption = std::to_string(cd.g_CountSeconds);
    if (warn && IsWarningSecond(cd.g_CountSeconds))
        media::PlayProgramSound(c, 6, kWarningVolume);
    c.MainForm().Number.ForeColor = CountdownColor(cd.g_CountSeconds);
}

// Declaring is over: the six declare buttons hidden, disabled and off, nothing offered.
void closeDeclaring(app::Client& c) {
    for (int i = 0; i <= rules::kPassButton; ++i) {
        c.cards.JiaoZhuState[static_cast<std::size_t>(i)] = 0;
        c.cards.JiaoZhuUsed[static_cast<std::size_t>(i)] = 0;
        if (!c.MainForm().jiaozhu.exists(i))
            continue;
        switchDeclareButtonOff(c, i);
        c.MainForm().jiaozhu[i].Visible = false;
    }
    HideTurnClock(c);
    c.cards.countdown.g_DeclareTicks = 0;
}

// A declaring countdown; `passes` when its run-out passes for the player.
void declaringCountdown(app::Client& c, bool Countdowns::*flag, bool passes) {
    auto& cd = c.cards.countdown;
    if (!countSecond(c, cd.*flag))
        return;
    if (cd.g_CountSeconds > 0) {
        showSecond(c, false);
        return;
    }
    closeDeclaring(c);
    cd.*flag = false;
    if (passes && !c.cards.g_bDeclareClosed)
        jiaozhu_Click(c, rules::kPassButton);
}

// The banker who has not buried yet buries the last eight cards of the hand.
void buryForPlayer(app::Client& c) {
    const State& st = c.cards;
    if (!st.g_bAutoBury || !st.g_bKittyCover)
        return;
    const auto& own = st.custom[0];
    const int held = std::clamp<int>(own.sum, 0, rules::kMaxHandCards);
    auto& images = c.MainForm().cardImage0;
    for (int i = 0; i < held; ++i)
        if (ui::Image* img = images.get(own.card[i].ind); img && img->Top < st.g_CardTop)
            img->Top = st.g_CardTop;
    for (int i = held - 1; i >= rules::firstAutoBuriedSlot(held); --i)
        if (ui::Image* img = images.get(own.card[i].ind))
            img->Top = st.g_CardTop - kAutoBuryRaise;
    ImageGaiPai_Click(c);
}

// Plays for the player: the hand lowered, the hint's cards raised and checked and sent.
void playForPlayer(app::Client& c) {
    State& st = c.cards;
    const auto& own = st.custom[0];
    auto& images = c.MainForm().cardImage0;
    for (int i = 0; i < std::clamp<int>(own.sum, 0, rules::kMaxHandCards); ++i)
        if (ui::Image* img = images.get(own.card[i].ind))
            img->Top = st.g_CardTop;
    Operation_Click(c, 1);
    judgechupai(c);
    st.g_bPlayed = true;
    st.g_bMyTurn = false;
    st.g_bPlayOK = false;
}

}  // namespace

void HideTurnClock(app::Client& c) {
    auto& f = c.MainForm();
    f.Time_Img.Visible = false;
    f.Number.Visible = false;
}

void CountCountdownTicks(app::Client& c) {
    auto& cd = c.cards.countdown;
    ++cd.g_TurnTicks;
    ++cd.g_ReadyTicks;
    ++cd.g_DeclareTicks;
}

void WrapCountdownTicks(app::Client& c) {
    auto& cd = c.cards.countdown;
    if (cd.g_DeclareTicks >= 20)
        cd.g_DeclareTicks = 0;
    if (cd.g_TurnTicks >= 20)
        cd.g_TurnTicks = 0;
    if (cd.g_ReadyTicks >= 20)
        cd.g_ReadyTicks = 0;
}

void StopCountdowns(app::Client& c) {
    auto& cd = c.cards.countdown;
    cd.g_bTurnCountdown = false;
    cd.g_bReadyCountdown = false;
    cd.g_bGameClock = false;
    cd.g_ClockTicks = 0;
    cd.g_GameClockStart = cd.g_GameSeconds = c.runtime().secondsSinceMidnight();
}

void StopGameClock(app::Client& c) {
    c.cards.countdown.g_bGameClock = false;
    c.cards.countdown.g_ClockTicks = 0;
}

void StopForDeal(app::Client& c) {
    auto& cd = c.cards.countdown;
    cd.g_bReadyCountdown = false;
    cd.g_ReadyTicks = 0;
    cd.g_bTurnCountdown = false;
}

void StartDeclareCountdown(app::Client& c) {
    c.cards.countdown.g_bDeclareCountdown = true;
}

void ResetDeclareCountdown(app::Client& c) {
    auto& cd = c.cards.countdown;
    cd.g_bDeclareCountdown = false;
    cd.g_DeclareTicks = 0;
    cd.g_DeclareSeconds = kDeclareSeconds;
}

void StopTurnCountdown(app::Client& c) {
    c.cards.countdown.g_bTurnCountdown = false;
    c.cards.countdown.g_TurnTicks = 0;
}

void StartReadyCountdown(app::Client& c, int seconds) {
    auto& cd = c.cards.countdown;
    cd.g_bReadyCountdown = true;
    cd.g_ReadyTicks = 0;
    cd.g_CountSeconds = static_cast<std::int16_t>(seconds);
}

void StopReadyCountdown(app::Client& c) {
    c.cards.countdown.g_bReadyCountdown = false;
}

void SetCountdownSeconds(app::Client& c, int seconds) {
    c.cards.countdown.g_CountSeconds = static_cast<std::int16_t>(seconds);
}

std::int16_t CountdownSeconds(const app::Client& c) {
    return c.cards.countdown.g_CountSeconds;
}

void DeclaringCountdowns(app::Client& c) {
    declaringCountdown(c, &Countdowns::g_bDeclareCountdown, true);
    declaringCountdown(c, &Countdowns::g_bDeclareWaitCountdown, false);
    declaringCountdown(c, &Countdowns::g_bFanCountdown, true);
}

void KittyCountdown(app::Client& c) {
    auto& cd = c.cards.countdown;
    if (!countSecond(c, cd.g_bKittyCountdown))
        return;
    if (cd.g_CountSeconds > 0) {
        showSecond(c, false);
        return;
    }
    buryForPlayer(c);
    HideTurnClock(c);
    cd.g_bKittyCountdown = false;
}

void TurnCountdown(app::Client& c, void (*onOwnRunOut)(app::Client&)) {
    auto& cd = c.cards.countdown;
    const State& st = c.cards;
    // A turn passed to the own seat without a check byte offers no turn: the countdown left
    // running from the seat before stops, so nothing is played or counted as run out for it.
    if (cd.g_bTurnCountdown && st.g_bMyTurn && protocol::TurnCheck(c) == 0) {
        cd.g_bTurnCountdown = false;
        return;
    }
    if (!countSecond(c, cd.g_bTurnCountdown))
        return;
    if (cd.g_CountSeconds > 0) {
        // When a seat has played its last cards, the own last play goes at once.
        if (st.g_bLastCards && !st.g_bPlayed && st.g_bMyTurn) {
            playForPlayer(c);
            return;
        }
        showSecond(c, true);
        return;
    }
    {
        auto& f = c.MainForm();
        for (int b = 0; b <= 1; ++b) {
            f.Operation[b].Enabled = false;
            f.Operation[b].Visible = false;
        }
    }
    if (st.g_bMyTurn) {
        onOwnRunOut(c);
        playForPlayer(c);
    }
    // The flag stays: until a command changes it, the run-out repeats each second.
    auto& f = c.MainForm();
    f.lblTishi[1].Visible = false;
    HideTurnClock(c);
}

bool ReadyCountdownRanOut(app::Client& c) {
    if (!countReadySecond(c))
        return false;
    if (c.cards.countdown.g_CountSeconds > 0) {
        showSecond(c, false);
        return false;
    }
    HideTurnClock(c);
    return true;
}

std::int64_t CountdownsIdleUntil(app::Client& c) {
    const Countdowns& cd = c.cards.countdown;
    const bool shared = cd.g_bDeclareCountdown || cd.g_bDeclareWaitCountdown ||
                        cd.g_bFanCountdown || cd.g_bKittyCountdown || cd.g_bTurnCountdown;
    if (cd.g_bTurnCountdown && c.cards.g_bMyTurn && protocol::TurnCheck(c) == 0)
        return 0;  // stops at the next tick
    if ((!shared && !cd.g_bReadyCountdown) || !protocol::InRoom(c))
        return ui::Timer::kNever;
    platform::Runtime& rt = c.runtime();
    const double now = rt.secondsSinceMidnight();
    double next = 86'400;
    if (shared)
        next = std::min(next, NextSecondAt(now, cd.LastCountTime));
    if (cd.g_bReadyCountdown)
        next = std::min(next, NextSecondAt(now, static_cast<double>(cd.LastReadyTime)));
    return rt.nowMs() + static_cast<std::int64_t>((next - now) * 1000) - kCountdownWakeMarginMs;
}

}  // namespace cards
