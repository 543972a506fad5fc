// The main timer's countdown step: the declaring, kitty, turn and ready countdowns count down
// once a second on the shared label and act for the player when they run out.
#include "app/client.h"
#include "cards/card.h"
#include "cards/countdown_rules.h"
#include "cards/countdowns.h"
#include "cards/seats.h"
#include "economy/stakes.h"
#include "foundations/frame.h"
#include "foundations/pictures.h"
#include "media/effects.h"
#include "protocol/link_queries.h"
#include "protocol/rings.h"
#include "result/result.h"
#include "table/around.h"
#include "table/main_window.h"
#include "ui/timer.h"

namespace table {

namespace {

constexpr int kF1Key = 112;
constexpr std::uint8_t kContinueOrLeave = 16;
constexpr std::uint8_t kReady = 1;
constexpr int kPressedReadyPicture = 6;

// A turn that ran out for the player counts; enough of them in a row switch the automatic
// mode on (F1).
void countRunOut(app::Client& c) {
    State& t = c.table;
    if (t.F1_flag)
        return;
    ++t.g_TimeoutCount;
    if (cards::TimeoutsReachLimit(t.g_TimeoutCount, protocol::TimeoutLimit(c)))
        Pic1_KeyDown(c, kF1Key, 0);
}

// Gets the player ready for the next hand: the table cleared once, the stake applied and the
// ready command queued.
void readyCountdown(app::Client& c) {
    if (!cards::ReadyCountdownRanOut(c))
        return;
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
    cards::StopReadyCountdown(c);
}

}  // namespace

void PhaseCountdowns(app::Client& c) {
    cards::DeclaringCountdowns(c);
    cards::KittyCountdown(c);
    cards::TurnCountdown(c, countRunOut);
    readyCountdown(c);
}

}  // namespace table
