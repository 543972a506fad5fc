/*
 * Plays a scripted table against one client. `proceed` runs the script's steps in order, and each
 * step can first wait on the timer. An await step stops the run until the matching client frame
 * arrives or its timeout fires. Each client frame is checked against the awaited step and counted
 * as expected or not by `verdict`; the table then acts with the script's cards and resumes. A bury
 * or play frame that arrives during the wait before its await step is kept in `early_` and
 * replayed once that await begins.
 */
#include "table_run.h"

#include "client_frames.h"
#include "foundations/commands.h"
#include "platform/gbk.h"

namespace peer {

namespace cmd = foundations::cmd;

namespace {

// The four step kinds that stop `proceed` until the client answers or the timeout fires; every
// other kind runs at once.
bool isAwait(StepKind kind) {
    return kind == StepKind::AwaitReady || kind == StepKind::AwaitDeclaration ||
           kind == StepKind::AwaitBury || kind == StepKind::AwaitPlay;
}

// Describes what an await step wants, for notes and for the reason given when a frame does not
// match; any other step kind gives an empty text.
std::string expectation(const Step& s) {
    switch (s.kind) {
        case StepKind::AwaitDeclaration:
            if (s.expect == kExpectAny)
                return "a declaration or a pass";
            if (s.expect == kExpectPass)
                return "a pass";
            return "a declaration of cards=" + std::to_string(s.expectCards) +
                   " suit=" + suitName(s.expect);
        case StepKind::AwaitBury:
            return "cards=" + cardsText(s.want) +
                   (s.listed.empty() ? " (the eight its kitty countdown buries)" : "");
        // A non-empty `forced` means the wanted play is a throw that fails; `clientPlays` also
        // accepts the `forced` cards played alone.
        case StepKind::AwaitPlay: {
            std::string text = "cards=" + cardsText(s.want);
            if (!s.forced.empty())
                return text + " (a throw that fails, keeping " + cardsText(s.forced) + "; " +
                       cardsText(s.forced) + " alone is taken as well" +
                       (sameCards(s.forced, s.hint) ? ", its hint)" : ")");
            return text + (sameCards(s.want, s.hint) ? " (its hint)"
                                                     : " (not its hint " + cardsText(s.hint) + ")");
        }
        case StepKind::AwaitReady:
            return "its ready";
        default:
            return "";
    }
}

}  // namespace

// The client's seat and details come from the script, but its account is replaced by the one it
// logged in with, so frames that name the client carry that account.
TableRun::TableRun(platform::Runtime& rt, std::shared_ptr<const Script> script, std::string account,
                   Echo echo, Send send, Log log)
    : Table(rt, echo, std::move(log)), script_(std::move(script)), send_(std::move(send)) {
    me_ = script_->me;
    me_.account = std::move(account);
}

void TableRun::start() {
    note("start seat=" + std::to_string(me_.seat) + " account=" + printableBytes(me_.account) +
         " steps=" + std::to_string(script_->steps.size()));
    // A shared account is only warned about; the run still goes on.
    for (const Player& p : script_->others)
        if (p.account == me_.account)
            note("warning: the client's account is also the stand-in's at seat " +
                 std::to_string(p.seat));
    proceed();
}

// Runs steps while the table is idle. A step with `waitMs` arms the timer and returns in Waiting;
// `onTimer` sets `waited_`, so the same step then runs without waiting again. `next_` moves past a
// step before it runs, so the run continues after an await ends. A false result from `run` (an
// await) stops the loop until `endAwait` calls back in.
void TableRun::proceed() {
    while (phase_ == Phase::Idle) {
        if (next_ >= script_->steps.size()) {
            phase_ = Phase::Finished;
            note("client frames: " + std::to_string(asExpected_) + " as expected, " +
                 std::to_string(notExpected_) + " not as expected");
            note("script done");
            return;
        }
        const Step& step = script_->steps[next_];
        if (!waited_ && step.waitMs > 0) {
            phase_ = Phase::Waiting;
            rt_.startTimer(timer_, step.waitMs);
            return;
        }
        waited_ = false;
        ++next_;
        note("line " + std::to_string(step.line) + " " + stepName(step.kind));
        if (!run(step))
            return;
    }
}

// One timer serves both the wait before a step and an await's timeout; the phase tells which one
// fired. On a timeout in a bury or play await, the table acts with the script's cards. For a throw
// that fails it plays `forced`, the cards the throw would keep. A ready or declaration await just
// ends.
void TableRun::onTimer() {
    rt_.stopTimer(timer_);
    if (phase_ == Phase::Waiting) {
        phase_ = Phase::Idle;
        waited_ = true;
        proceed();
        return;
    }
    // A timer with no await pending, such as after the script is done, does nothing.
    if (awaiting_ == nullptr)
        return;
    // The table acts for a client that let its time run out.
    const Step& step = *awaiting_;
    if (phase_ == Phase::AwaitBury) {
        note("the table buries " + cardsText(step.want) + " for the client");
        buryCards(step.want, {});
    } else if (phase_ == Phase::AwaitPlay) {
        const std::vector<CardValue>& cards = step.forced.empty() ? step.want : step.forced;
        note("the table plays " + cardsText(cards) + " for the client");
        playFor(me_.seat, step, cards, {}, {});
    }
    endAwait("timed out");
}

// Stops the timer so a timeout cannot fire after the client has answered, then resumes the script;
// `proceed` may run many further steps before this returns.
void TableRun::endAwait(const std::string& why) {
    rt_.stopTimer(timer_);
    note(std::string(awaiting_ ? stepName(awaiting_->kind) : "await") + " " + why);
    awaiting_ = nullptr;
    phase_ = Phase::Idle;
    proceed();
}

// Gives the current await, or else the first await step at or after `next_`, skipping the steps
// that run on their own.
const Step* TableRun::nextAwait() const {
    if (awaiting_ != nullptr)
        return awaiting_;
    for (std::size_t i = next_; i < script_->steps.size(); ++i)
        if (isAwait(script_->steps[i].kind))
            return &script_->steps[i];
    return nullptr;
}

// Keeps a frame only while waiting before the very next step, when that step is an await of the
// same kind. Only one frame is kept at a time: a second early frame is refused and reported. The
// whole `TableFrame` is copied from `frame`.
bool TableRun::keepEarly(StepKind kind, const std::uint8_t* frame) {
    const Step* ahead = nextAwait();
    if (phase_ != Phase::Waiting || early_ || ahead == nullptr || ahead->kind != kind ||
        ahead != &script_->steps[next_])
        return false;
    early_.emplace();
    std::copy(frame, frame + early_->size(), early_->begin());
    note("client cmd=" + std::to_string(frame[3]) + " kept for line " +
         std::to_string(ahead->line));
    return true;
}

// Empty `why` means as expected and the line shows `what`; otherwise it shows `why`. Both counts
// appear in the final tally.
void TableRun::verdict(int command, const Step* step, const std::string& why,
                       const std::string& what) {
    std::string line = "client cmd=" + std::to_string(command) +
                       (why.empty() ? " as expected" : " NOT as expected");
    if (step != nullptr)
        line += " (line " + std::to_string(step->line) + ")";
    line += ": " + (why.empty() ? what : why);
    ++(why.empty() ? asExpected_ : notExpected_);
    note(line);
}

// Returns false for await steps so `proceed` stops, and true otherwise. An AwaitReady step is
// passed over when an earlier ready already came, since `clientReady_` is cleared only by a deal.
bool TableRun::run(const Step& step) {
    if (isAwait(step.kind)) {
        if (step.kind == StepKind::AwaitReady && clientReady_) {
            note("await-ready: the client is ready already");
            return true;
        }
        phase_ = step.kind == StepKind::AwaitReady         ? Phase::AwaitReady
                 : step.kind == StepKind::AwaitDeclaration ? Phase::AwaitDeclaration
                 : step.kind == StepKind::AwaitBury        ? Phase::AwaitBury
                                                           : Phase::AwaitPlay;
        awaiting_ = &step;
        if (step.kind != StepKind::AwaitReady &&
            (step.kind != StepKind::AwaitDeclaration || step.expect != kExpectAny))
            note(std::string(stepName(step.kind)) + " expects " + expectation(step));
        if (step.timeoutMs > 0)
            rt_.startTimer(timer_, step.timeoutMs);
        // The kept frame is cleared before it is handled: the handler's `endAwait` runs later
        // steps, and a later await must not replay it again.
        if (early_) {
            const TableFrame f = *early_;
            early_.reset();
            onFrame(f.data());
        }
        return false;
    }
    switch (step.kind) {
        case StepKind::Seat:
            seatAll(script_->room);
            break;
        case StepKind::Ready:
            for (const Player& p : script_->others)
                if (step.seat == 0 || step.seat == p.seat)
                    sendFrame(readyFrame(p.account, echo_));
            break;
        case StepKind::Deal:
            deal(step);
            break;
        case StepKind::Declare:
            declare(step);
            break;
        case StepKind::Turn:
            sendFrame(turnFrame(step.seat, declaring_.suit, banker_, echo_));
            break;
        case StepKind::NoDeclaration: {
            // Banker: the step's if given, else the current one, else the client's seat.
            const int banker = step.banker >= 0 ? step.banker : banker_ != 0 ? banker_ : me_.seat;
            banker_ = banker;
            declaring_ = {0, 2, kBigJokers, true};
            sendFrame(noDeclarationFrame(deal_.trump, banker, echo_));
            break;
        }
        case StepKind::Kitty:
            giveKittyTo(step.banker >= 0 ? step.banker : banker_, step.seconds,
                        std::to_string(deal_.trump));
            break;
        case StepKind::Bury:
            buryCards(step.want, {});
            break;
        case StepKind::StartTricks:
            // Trick frames use the new countdown only if the tricks could open.
            if (openTricks(step.seconds, "start-tricks: "))
                turnSeconds_ = step.seconds;
            break;
        case StepKind::Play:
            playFor(step.seat, step, step.want, step.forced, {});
            break;
        case StepKind::Result: {
            // With the hand still going, no result frame is sent; the step is only noted.
            if (hand_.stage() != Hand::Stage::Over) {
                note("result: the hand is not over");
                break;
            }
            HandResult r = hand_.result(step.result);
            giveLevels(r);
            noteResult(r);
            sendFrame(resultFrame(r, echo_));
            break;
        }
        case StepKind::Continue:
            sendFrame(continueFrame(step.shuffle, step.offerSeat, script_->room.wealth, echo_));
            break;
        case StepKind::Say:
        case StepKind::Phrase:
        case StepKind::Emoticon:
            chat(step);
            break;
        default:
            break;
    }
    return true;
}

// A ready sent before this deal no longer counts, so a later AwaitReady waits for a new one. The
// deal's own seed is used when it has one, else the script's.
void TableRun::deal(const Step& step) {
    const DealSetup& setup = step.deal;
    deal_ = setup;
    dealt_ = true;
    plansHand_ = step.plansHand;
    banker_ = setup.banker;
    clientReady_ = false;
    dealHand(setup, setup.hasSeed ? setup.seed : script_->seed);
    noteHands();
}

// A banker given by the step wins. Otherwise, when the deal names no banker (0), the declarer
// becomes banker; failing both, the banker is unchanged.
void TableRun::accept(const Declaration& d, int bankerGiven) {
    declaring_ = {d.seat, d.cards, d.suit, false};
    if (bankerGiven >= 0)
        banker_ = bankerGiven;
    else if (deal_.banker == 0)
        banker_ = d.seat;  // the first hand's banker follows the declarer
}

// The script's declaration passes the same check as the client's, so one the hand can no longer
// take is skipped rather than sent.
void TableRun::declare(const Step& step) {
    const Declaration d{step.seat, step.cards, step.suit};
    const std::string why = refuseDeclaration(declaring_, d, handOf(step.seat), deal_.trump);
    if (!why.empty()) {
        // The client's declaration may have overtaken the script's.
        note("line " + std::to_string(step.line) + " declare skipped: " + why);
        return;
    }
    accept(d, step.banker);
    sendFrame(declarationFrame(step.cards, declarationFace(step.suit, deal_.trump), step.kind10,
                               step.suit, banker_, step.seat, step.offer, echo_));
}

// A play the hand refuses is only noted: no frame goes out and the turn does not move. The trick
// frame names the next seat's turn, or 0 once the hand is over. `hand_.trick() - 1` is the number
// of the trick just won.
void TableRun::playFor(int seat, const Step& step, const std::vector<CardValue>& cards,
                       const std::vector<CardValue>& forced, const std::vector<CardValue>& prefer) {
    TablePlay p;
    const std::string why = hand_.play(seat, cards, forced, step.winner, prefer, p);
    if (!why.empty()) {
        note("play: " + why);
        return;
    }
    if (p.failed)
        note("seat=" + std::to_string(seat) + " throw " + cardsText(p.cards) +
             " fails: " + cardsText(p.forced) + " stays, " + cardsText(p.back) + " goes back");
    sendFrame(trickFrame(p, p.handOver ? 0 : turnCheck(p.next), turnSeconds_, echo_));
    if (p.newTrick)
        note("trick " + std::to_string(hand_.trick() - 1) +
             " won by seat=" + std::to_string(p.next) + " points=" + std::to_string(p.points) +
             (p.pointsTaken ? " taken" : "") + " catchers=" + std::to_string(hand_.catchers()) +
             (p.handOver ? " hand over" : ""));
}

// Byte 14 equal to 1 means the client leaves, which counts as not expected. With byte 15 other
// than 1, the frame is only reported. Otherwise even an unexpected ready makes the client ready
// and is echoed as its ready frame, but an await ends only if a ready was awaited.
void TableRun::clientReady(const std::uint8_t* f) {
    if (f[14] == 1) {
        note("client leaves");
        verdict(16, nullptr, "the client leaves the table", "");
        return;
    }
    std::string why = checkReady(f, me_.seat, echo_);
    if (f[15] != 1) {
        verdict(16, nullptr, why, "");
        return;
    }
    const Step* step = nextAwait();
    if (step == nullptr || step->kind != StepKind::AwaitReady)
        step = nullptr;
    if (why.empty() && step == nullptr)
        why = "no ready is awaited";
    if (why.empty() && clientReady_)
        why = "the client is ready already";
    verdict(16, step, why, "ready");
    note("client ready");
    clientReady_ = true;
    sendFrame(readyFrame(me_.account, echo_));
    if (phase_ == Phase::AwaitReady)
        endAwait("the client is ready");
}

// Byte 8 is the card count (0 is a pass), byte 12 the suit. `take` says whether a valid
// declaration may stand: not when the awaited step wants something else, and outside an await only
// if the script does not set this hand's trump itself. For example, with a pass awaited, a valid
// declaration of 2 cards is refused with "the script expects a pass", yet the await still ends.
void TableRun::clientDeclares(const std::uint8_t* f) {
    const Step* step = phase_ == Phase::AwaitDeclaration ? awaiting_ : nullptr;
    const int cards = f[8];
    const std::string what = cards == 0 ? "pass"
                                        : "declaration cards=" + std::to_string(cards) +
                                              " suit=" + std::to_string(f[12]);
    std::string why = checkDeclaration(f, me_.seat, echo_);
    bool take = true;
    if (step != nullptr && step->expect != kExpectAny) {
        const bool match = step->expect == kExpectPass
                               ? cards == 0
                               : cards == step->expectCards && f[12] == step->expect;
        if (!match) {
            take = false;
            if (why.empty())
                why = "a " + what + " where the script expects " + expectation(*step);
        }
    } else if (step == nullptr) {
        take = !plansHand_;
        if (why.empty())
            why = "no declaration is awaited";
    }
    if (cards == 0) {
        note("client passes");
    } else {
        const Declaration d{me_.seat, cards, f[12]};
        std::string refusal;
        if (!dealt_)
            refusal = "no hand is dealt";
        else if ((f[6] & 15) != me_.seat)
            refusal = "byte 6 names seat " + std::to_string(f[6]) + ", not the client's";
        else if (f[10] != 1 && f[10] != 2)
            refusal = "kind " + std::to_string(f[10]) + " is neither 1 nor 2";
        else
            refusal = refuseDeclaration(declaring_, d, handOf(me_.seat), deal_.trump);
        if (refusal.empty() && !take)
            refusal = step != nullptr ? "the script expects " + expectation(*step)
                                      : "the script plays this hand with its own trump";
        const std::string line =
            "client declares cards=" + std::to_string(cards) + " suit=" + std::to_string(f[12]);
        if (!refusal.empty()) {
            note(line + " refused: " + refusal);
            if (why.empty())
                why = "refused: " + refusal;
        } else {
            note(line + " accepted");
            accept(d, -1);
            sendFrame(declarationFrame(cards, declarationFace(d.suit, deal_.trump), f[10], d.suit,
                                       banker_, me_.seat, true, echo_));
        }
    }
    verdict(10, step, why, what);
    // Any declaration or pass ends the await, whether it matched or not.
    if (phase_ == Phase::AwaitDeclaration)
        endAwait(cards == 0 ? "the client passed" : "the client declared");
}

void TableRun::clientBuries(const std::uint8_t* f) {
    // Outside a bury await the frame is either kept for the coming await or reported, and the hand
    // is left as it is.
    if (phase_ != Phase::AwaitBury) {
        if (!keepEarly(StepKind::AwaitBury, f))
            verdict(4, nullptr, "no bury is awaited", "");
        return;
    }
    const Step& step = *awaiting_;
    std::vector<CardValue> buried;
    std::string why = checkBury(f, me_.seat, echo_, hand_, buried);
    if (why.empty() && !sameCards(buried, step.want))
        why = "it buries " + cardsText(buried) + " where the script buries " + cardsText(step.want);
    verdict(4, &step, why, "cards=" + cardsText(buried));
    // The table's list decides what leaves the hand: the script's cards, in the client's
    // copies where it buried them.
    buryCards(step.want, buried);
    endAwait("the client buried");
}

// A played set is taken in three cases: the script's cards, the kept cards of a failing throw
// played alone, or neither, which counts as not expected. The client's cards go to `playFor` as
// `prefer` in each case, so its own copies are the ones named.
void TableRun::clientPlays(const std::uint8_t* f) {
    if (phase_ != Phase::AwaitPlay) {
        if (!keepEarly(StepKind::AwaitPlay, f))
            verdict(7, nullptr, "no play is awaited", "");
        return;
    }
    const Step& step = *awaiting_;
    std::vector<CardValue> played;
    std::string why = checkPlayFrame(f, me_.seat, optcheck(), echo_, hand_, played);
    std::vector<CardValue> cards = step.want, forced = step.forced;
    std::string what = "cards=" + cardsText(played);
    if (why.empty()) {
        if (sameCards(played, step.want)) {
            if (!forced.empty())
                what += " (a throw that fails)";
        } else if (!forced.empty() && sameCards(played, forced)) {
            // The cards the throw would keep, played without the throw: taken as they are.
            cards = forced;
            // With `forced` cleared, the kept cards are played as a plain play and no throw fails.
            forced.clear();
            what += " (the cards kept, without the throw)";
        } else {
            why =
                "it plays " + cardsText(played) + " where the script plays " + cardsText(step.want);
        }
    }
    verdict(7, &step, why, what);
    if (!why.empty()) {
        // The client tried no throw of the script's: the table plays the cards the throw
        // would keep.
        if (!forced.empty()) {
            cards = forced;
            forced.clear();
        }
        note("the table plays " + cardsText(cards) + " for the client");
    }
    // The table's frame names the cards played: the script's, in the client's copies where it
    // played them.
    playFor(me_.seat, step, cards, forced, played);
    endAwait("the client played");
}

// Only a player of the script's at the step's seat speaks; a seat with none of them sends nothing.
void TableRun::chat(const Step& step) {
    for (const Player& p : script_->others)
        if (p.seat == step.seat)
            sendFrame(chatFrame(p, step, echo_));
}

}  // namespace peer
