#include "table_run.h"

#include "foundations/commands.h"

namespace peer {

namespace cmd = foundations::cmd;

TableRun::TableRun(platform::Runtime& rt, std::shared_ptr<const Script> script, std::string account,
                   Echo echo, Send send, Log log)
    : rt_(rt),
      script_(std::move(script)),
      me_(script_->me),
      echo_(echo),
      send_(std::move(send)),
      log_(std::move(log)) {
    me_.account = std::move(account);
    timer_ = rt_.createTimer([this] { onTimer(); });
}

TableRun::~TableRun() {
    rt_.destroyTimer(timer_);
}

void TableRun::start() {
    note("start seat=" + std::to_string(me_.seat) + " account=" + printableBytes(me_.account) +
         " steps=" + std::to_string(script_->steps.size()));
    for (const Player& p : script_->others)
        if (p.account == me_.account)
            note("warning: the client's account is also the stand-in's at seat " +
                 std::to_string(p.seat));
    proceed();
}

void TableRun::proceed() {
    while (phase_ == Phase::Idle) {
        if (next_ >= script_->steps.size()) {
            phase_ = Phase::Finished;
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

void TableRun::onTimer() {
    rt_.stopTimer(timer_);
    if (phase_ == Phase::Waiting) {
        phase_ = Phase::Idle;
        waited_ = true;
        proceed();
    } else if (phase_ == Phase::AwaitReady || phase_ == Phase::AwaitDeclaration) {
        endAwait("timed out");
    }
}

void TableRun::endAwait(const std::string& why) {
    rt_.stopTimer(timer_);
    note(std::string(phase_ == Phase::AwaitReady ? "await-ready" : "await-declaration") + " " +
         why);
    phase_ = Phase::Idle;
    proceed();
}

bool TableRun::run(const Step& step) {
    switch (step.kind) {
        case StepKind::Seat:
            seatAll();
            return true;
        case StepKind::Ready:
            for (const Player& p : script_->others)
                if (step.seat == 0 || step.seat == p.seat)
                    sendFrame(readyFrame(p.account, echo_));
            return true;
        case StepKind::AwaitReady:
        case StepKind::AwaitDeclaration:
            if (step.kind == StepKind::AwaitReady && clientReady_) {
                note("await-ready: the client is ready already");
                return true;
            }
            phase_ =
                step.kind == StepKind::AwaitReady ? Phase::AwaitReady : Phase::AwaitDeclaration;
            if (step.timeoutMs > 0)
                rt_.startTimer(timer_, step.timeoutMs);
            return false;
        case StepKind::Deal:
            deal(step.deal);
            return true;
        case StepKind::Declare:
            declare(step);
            return true;
        case StepKind::Turn:
            sendFrame(turnFrame(step.seat, declaring_.suit, banker_, echo_));
            return true;
        case StepKind::NoDeclaration: {
            const int banker = step.banker >= 0 ? step.banker : banker_ != 0 ? banker_ : me_.seat;
            banker_ = banker;
            declaring_ = {0, 2, kBigJokers, true};
            sendFrame(noDeclarationFrame(deal_.trump, banker, echo_));
            return true;
        }
    }
    return true;
}

void TableRun::seatAll() {
    // The client's own frame first: it learns its seat from it.
    sendFrame(seatedFrame(me_, me_.seat, script_->room, echo_));
    for (const Player& p : script_->others)
        sendFrame(seatedFrame(p, me_.seat, script_->room, echo_));
}

const std::vector<CardValue>& TableRun::handOf(int seat) const {
    return cards_.hands[static_cast<std::size_t>(seatIndex(seat))];
}

void TableRun::deal(const DealSetup& setup) {
    deal_ = setup;
    dealt_ = true;
    cards_ = dealCards(setup.hasSeed ? setup.seed : script_->seed);
    banker_ = setup.banker;
    declaring_ = {};
    clientReady_ = false;
    sendFrame(dealFrame(setup, handOf(me_.seat), echo_));
    for (const Player& p : script_->others)
        note("hand seat=" + std::to_string(p.seat) + " " + cardsText(handOf(p.seat)));
    note("kitty " + cardsText(cards_.kitty));
}

void TableRun::accept(const Declaration& d, int bankerGiven) {
    declaring_ = {d.seat, d.cards, d.suit, false};
    if (bankerGiven >= 0)
        banker_ = bankerGiven;
    else if (deal_.banker == 0)
        banker_ = d.seat;  // the first hand's banker follows the declarer
}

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

void TableRun::clientDeclares(const std::uint8_t* f) {
    const int cards = f[8];
    if (cards == 0) {
        note("client passes");
    } else {
        const Declaration d{me_.seat, cards, f[12]};
        std::string why;
        if (!dealt_)
            why = "no hand is dealt";
        else if ((f[6] & 15) != me_.seat)
            why = "byte 6 names seat " + std::to_string(f[6]) + ", not the client's";
        else if (f[10] != 1 && f[10] != 2)
            why = "kind " + std::to_string(f[10]) + " is neither 1 nor 2";
        else
            why = refuseDeclaration(declaring_, d, handOf(me_.seat), deal_.trump);
        const std::string what =
            "client declares cards=" + std::to_string(cards) + " suit=" + std::to_string(f[12]);
        if (!why.empty()) {
            note(what + " refused: " + why);
        } else {
            note(what + " accepted");
            accept(d, -1);
            sendFrame(declarationFrame(cards, declarationFace(d.suit, deal_.trump), f[10], d.suit,
                                       banker_, me_.seat, true, echo_));
        }
    }
    if (phase_ == Phase::AwaitDeclaration)
        endAwait(cards == 0 ? "the client passed" : "the client declared");
}

void TableRun::onFrame(const std::uint8_t* f) {
    if (f[3] == cmd::ContinueOrLeave) {
        if (f[14] == 1) {
            note("client leaves");
            return;
        }
        if (f[15] != 1)
            return;
        note("client ready");
        clientReady_ = true;
        sendFrame(readyFrame(me_.account, echo_));
        if (phase_ == Phase::AwaitReady)
            endAwait("the client is ready");
    } else if (f[3] == cmd::DeclareTrump) {
        clientDeclares(f);
    }
}

}  // namespace peer
