// The main timer's countdown step: the declaring, kitty, turn and ready countdowns count down
// once a second on the shared label and act for the player when they run out.
#include <algorithm>
#include <string>

#include "app/client.h"
#include "cards/card.h"
#include "cards/declaring.h"
#include "cards/input.h"
#include "cards/kitty.h"
#include "cards/play_check.h"
#include "cards/seats.h"
#include "economy/stakes.h"
#include "foundations/frame.h"
#include "foundations/pictures.h"
#include "media/effects.h"
#include "protocol/rings.h"
#include "result/result.h"
#include "rules/declaring.h"
#include "rules/kitty.h"
#include "table/around.h"
#include "table/countdown_rules.h"
#include "table/main_window.h"

namespace table {

namespace {

using protocol::Countdowns;

constexpr int kWarningVolume = 3000;
constexpr int kF1Key = 112;
// How far the kitty countdown raises the cards it buries.
constexpr double kAutoBuryRaise = 20;
constexpr std::uint8_t kContinueOrLeave = 16;
constexpr std::uint8_t kReady = 1;
constexpr int kPressedReadyPicture = 6;

// The one-second gate that the declaring, kitty and turn countdowns share: only the first of
// them that is running counts in a tick.
bool countSecond(app::Client& c, bool running) {
    auto& cd = c.protocol.countdown;
    if (!running || !c.protocol.link.g_bInRoom)
        return false;
    const double now = c.runtime().secondsSinceMidnight();
    if (!SecondHasPassed(now, cd.LastCountTime))
        return false;
    cd.LastCountTime = now;
    return true;
}

// The ready countdown's own gate, in single precision.
bool countReadySecond(app::Client& c) {
    auto& cd = c.protocol.countdown;
    if (!cd.g_bReadyCountdown || !c.protocol.link.g_bInRoom)
        return false;
    const auto now = static_cast<float>(c.runtime().secondsSinceMidnight());
    if (!SecondHasPassed(now, cd.LastReadyTime))
        return false;
    cd.LastReadyTime = now;
    return true;
}

// One second down on the label; a turn sounds its warning from 5 down.
void showSecond(app::Client& c, bool warn) {
    auto& cd = c.protocol.countdown;
    --cd.g_CountSeconds;
    c.MainForm().Number.Caption = std::to_string(cd.g_CountSeconds);
    if (warn && IsWarningSecond(cd.g_CountSeconds))
        media::PlayProgramSound(c, 6, kWarningVolume);
    c.MainForm().Number.ForeColor = CountdownColor(cd.g_CountSeconds);
}

void hideClock(app::Client& c) {
    auto& f = c.MainForm();
    f.Time_Img.Visible = false;
    f.Number.Visible = false;
}

// Declaring is over: the six declare buttons hidden, disabled and off, nothing offered.
void closeDeclaring(app::Client& c) {
    for (int i = 0; i <= rules::kPassButton; ++i) {
        c.cards.JiaoZhuState[static_cast<std::size_t>(i)] = 0;
        c.cards.JiaoZhuUsed[static_cast<std::size_t>(i)] = 0;
        if (!c.MainForm().jiaozhu.exists(i))
            continue;
        cards::switchDeclareButtonOff(c, i);
        c.MainForm().jiaozhu[i].Visible = false;
    }
    hideClock(c);
    c.protocol.countdown.g_DeclareTicks = 0;
}

// A declaring countdown; `passes` when its run-out passes for the player.
void declaringCountdown(app::Client& c, bool Countdowns::*flag, bool passes) {
    auto& cd = c.protocol.countdown;
    if (!countSecond(c, cd.*flag))
        return;
    if (cd.g_CountSeconds > 0) {
        showSecond(c, false);
        return;
    }
    closeDeclaring(c);
    cd.*flag = false;
    if (passes && !c.cards.g_bDeclareClosed)
        cards::jiaozhu_Click(c, rules::kPassButton);
}

// The banker who has not buried yet buries the last eight cards of the hand.
void buryForPlayer(app::Client& c) {
    const cards::State& st = c.cards;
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
    cards::ImageGaiPai_Click(c);
}

void kittyCountdown(app::Client& c) {
    auto& cd = c.protocol.countdown;
    if (!countSecond(c, cd.g_bKittyCountdown))
        return;
    if (cd.g_CountSeconds > 0) {
        showSecond(c, false);
        return;
    }
    buryForPlayer(c);
    hideClock(c);
    c.protocol.countdown.g_bKittyCountdown = false;
}

// Plays for the player: the hand lowered, the hint's cards raised and checked and sent.
void playForPlayer(app::Client& c) {
    cards::State& st = c.cards;
    const auto& own = st.custom[0];
    auto& images = c.MainForm().cardImage0;
    for (int i = 0; i < std::clamp<int>(own.sum, 0, rules::kMaxHandCards); ++i)
        if (ui::Image* img = images.get(own.card[i].ind))
            img->Top = st.g_CardTop;
    cards::Operation_Click(c, 1);
    cards::judgechupai(c);
    st.g_bPlayed = true;
    st.g_bMyTurn = false;
    st.g_bPlayOK = false;
}

void turnCountdown(app::Client& c) {
    auto& cd = c.protocol.countdown;
    const cards::State& st = c.cards;
    // A turn passed to the own seat without a check byte offers no turn: the countdown left
    // running from the seat before stops, so nothing is played or counted as run out for it.
    if (cd.g_bTurnCountdown && st.g_bMyTurn && c.protocol.link.optcheck == 0) {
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
        State& t = c.table;
        if (!t.F1_flag) {
            ++t.g_TimeoutCount;
            if (TimeoutsReachLimit(t.g_TimeoutCount, c.protocol.login.g_TimeoutLimit))
                Pic1_KeyDown(c, kF1Key, 0);
        }
        playForPlayer(c);
    }
    // The flag stays: until a command changes it, the run-out repeats each second.
    auto& f = c.MainForm();
    f.lblTishi[1].Visible = false;
    hideClock(c);
}

// Gets the player ready for the next hand: the table cleared once, the stake applied and the
// ready command queued.
void readyCountdown(app::Client& c) {
    auto& cd = c.protocol.countdown;
    if (!countReadySecond(c))
        return;
    if (cd.g_CountSeconds > 0) {
        showSecond(c, false);
        return;
    }
    hideClock(c);
    State& t = c.table;
    result::DropContinuePrompt(c);
    if (!t.g_bReady) {
        foundations::LoadPicIdGif(c, c.foundations.ButtonPicId[kPressedReadyPicture],
                                  c.MainForm().AnNiu[2]);
        t.AnNiuState[2] = 1;
        ResetTable(c);
        cards::ClearCards(c);
        t.g_bReady = true;
    }
    auto& e = c.economy;
    if (!e.g_bStakeApplied)
        economy::ApplyStake(c, true);
    else
        e.g_bStakeApplied = false;

    foundations::FrameBuilder ready;
    ready.byte(3, kContinueOrLeave).byte(6, cards::OwnSeatFlag(c)).byte(15, kReady);
    protocol::SendCommand(c, ready.frame());

    if (t.g_bShuffleOffer && t.g_bShuffleAni)
        StartShuffleCaptions(c);
    c.protocol.countdown.g_bReadyCountdown = false;
}

}  // namespace

void PhaseCountdowns(app::Client& c) {
    declaringCountdown(c, &Countdowns::g_bDeclareCountdown, true);
    // Another seat's counter-declaring turn: the buttons close as in the others, no pass.
    declaringCountdown(c, &Countdowns::g_bDeclareWaitCountdown, false);
    declaringCountdown(c, &Countdowns::g_bFanCountdown, true);
    kittyCountdown(c);
    turnCountdown(c);
    readyCountdown(c);
}

}  // namespace table
