#include "table_game.h"

#include <algorithm>

#include "client_frames.h"
#include "foundations/commands.h"
#include "rules/analysis.h"
#include "rules/declaring.h"
#include "standin.h"

namespace peer {

namespace cmd = foundations::cmd;

namespace {

// The countdown length, in seconds, at which gameTiming keeps its pauses as they are; shorter
// turns scale each pause by turnSeconds/15.
constexpr int kFullCountdown = 15;
// The shortest thinking of a stand-in.
constexpr int kLeastThinkMs = 100;
// A failed throw's cards that go back end before this byte of its frame.
constexpr int kFailedThrowEnd = 215;

std::string seatText(int seat) {
    return "seat=" + std::to_string(seat);
}

std::string levelsText(const Levels& l) {
    return rules::faceText(l.side[0]) + " " + rules::faceText(l.side[1]);
}

}  // namespace

// Turns the turn countdown into the table's pauses; a countdown below 1 counts as 1.
GameTiming gameTiming(int turnSeconds) {
    GameTiming t;
    const int seconds = std::max(turnSeconds, 1);
    if (seconds < kFullCountdown) {
        // Short countdowns are for tests: the table's own pauses shorten in proportion too.
        auto shorten = [seconds](int& ms, int least) {
            // Example: at 3 seconds a 2000 ms pause becomes 2000*3/15 = 400 ms, and is lifted to
            // the floor given with it when that is larger.
            ms = std::max(least, ms * seconds / kFullCountdown);
        };
        shorten(t.thinkMinMs, kLeastThinkMs);
        shorten(t.thinkMaxMs, kLeastThinkMs);
        shorten(t.firstDealMs, 500);
        shorten(t.beforeKittyMs, 300);
        shorten(t.beforeTricksMs, 300);
        shorten(t.resultMs, 500);
        shorten(t.continueMs, 1000);
        shorten(t.nextDealMs, 500);
    }
    // The declaring window and the client's allowance follow the countdown without the scaling: at
    // 15 seconds declareMs is 15000 and clientMs 25000.
    t.declareMs = 1000 * seconds;
    t.clientMs = 1000 * seconds + 10000;
    return t;
}

TableGame::TableGame(platform::Runtime& rt, GameOptions options, std::string account, Echo echo,
                     Log log, Log report)
    : Table(rt, echo, std::move(log)),
      options_(options),
      timing_(gameTiming(options.turnSeconds)),
      report_(std::move(report)),
      deals_(options.seed),
      waits_(options.seed ^ 0x9E3779B9u) {
    const Script players = defaultScript();
    me_ = players.me;
    me_.account = std::move(account);
    others_ = players.others;
}

// Keeps one pending action: a new call replaces any action not yet run, so each step drops
// whatever timeout was pending before it. The delay is at least 1 ms.
void TableGame::after(int ms, std::function<void()> what) {
    due_ = std::move(what);
    rt_.startTimer(timer_, std::max(ms, 1));
}

void TableGame::onTimer() {
    rt_.stopTimer(timer_);
    // The action is moved out and due_ cleared before it runs, so it can schedule the next step
    // through after() without overwriting itself while running.
    std::function<void()> what = std::move(due_);
    due_ = nullptr;
    if (what)
        what();
}

int TableGame::think() {
    // Picks a wait in thinkMinMs..thinkMaxMs inclusive: with 100 and 300 the span is 201 and the
    // wait 100 + r % 201.
    const auto span = static_cast<std::uint32_t>(timing_.thinkMaxMs - timing_.thinkMinMs + 1);
    return timing_.thinkMinMs + static_cast<int>(waits_() % span);
}

void TableGame::attach(int connection, Send send) {
    connection_ = connection;
    send_ = std::move(send);
    if (!waiting_.empty())
        note("client back: " + std::to_string(waiting_.size()) + " frames kept for it");
    // Swapping empties waiting_ first; the kept frames then go out in the order they were queued,
    // before anything new.
    std::vector<TableFrame> kept;
    kept.swap(waiting_);
    for (const TableFrame& f : kept) send_(f);
    if (dealWhenBack_) {
        dealWhenBack_ = false;
        after(timing_.nextDealMs, [this] { deal(); });
    }
}

// Only the connection now attached can detach it; a call with any other id is ignored.
void TableGame::detach(int connection) {
    if (connection_ != connection)
        return;
    connection_ = 0;
    send_ = nullptr;
    note("client away: frames wait for its return");
}

// While no client is attached, frames queue in waiting_ for attach to deliver.
void TableGame::sendFrame(const TableFrame& frame) {
    if (send_)
        send_(frame);
    else
        waiting_.push_back(frame);
}

// Refusals go to the report log, not to the table's own notes.
void TableGame::refuse(int command, const std::string& why) {
    report_("refused: client cmd=" + std::to_string(command) + ": " + why);
}

void TableGame::start() {
    note("start seed=" + std::to_string(options_.seed) + " turn-seconds=" +
         std::to_string(options_.turnSeconds) + " account=" + printableBytes(me_.account));
    seatAndDeal();
}

// Starts the table over for a returning client: the pending action and queued frames are dropped
// and the flags reset, while levels, coins, hand numbers and a settled banker stay.
void TableGame::sitAgain(int connection, Send send) {
    rt_.stopTimer(timer_);
    due_ = nullptr;
    waiting_.clear();  // the frames of the table left behind mean nothing now
    dealWhenBack_ = false;
    phase_ = Phase::Seating;
    trick_.clear();
    awaitingBury_ = awaitingPlay_ = awaitingReady_ = clientReady_ = false;
    // A first hand left before its kitty named no banker yet.
    if (firstHand_)
        banker_ = 0;
    connection_ = connection;
    send_ = std::move(send);
    note("the client sits down again after hand " + std::to_string(handNo_) +
         ": levels=" + levelsText(levels_) + " coins=" + std::to_string(me_.coins));
    seatAndDeal();
}

void TableGame::seatAndDeal() {
    Room room;
    room.props = options_.props;
    seatAll(room);
    after(timing_.afterSeatMs, [this] {
        for (const Player& p : others_) sendFrame(readyFrame(p.account, echo_));
        after(timing_.firstDealMs, [this] { deal(); });
    });
}

Player& TableGame::seated(int seat) {
    for (Player& p : others_)
        if (p.seat == seat)
            return p;
    return me_;
}

const Player& TableGame::player(int seat) const {
    return playerAt(seat);
}

// ---------------------------------------------------------------------------------------------
// The deal and the declarations

void TableGame::deal() {
    // After the hands asked for, the table stays seated and deals no more.
    if (options_.hands > 0 && handsPlayed_ >= options_.hands) {
        // A limit of 0 or less never stops here; once it is reached nothing is scheduled and the
        // table idles.
        note("no further hand: " + std::to_string(options_.hands) + " played");
        return;
    }
    // No new hand for a client that is away: what waits for it stays within one hand.
    if (!send_) {
        // dealWhenBack_ lets attach start the postponed deal; handNo_ has not advanced, so the
        // hand keeps its number.
        note("the client is away: the next hand waits for its return");
        dealWhenBack_ = true;
        return;
    }
    ++handNo_;
    phase_ = Phase::Declaring;
    // The trump rank is the level of the banker's side; before any banker is named, side 0's level
    // is used.
    trumpRank_ =
        banker_ != 0 ? levels_.side[static_cast<std::size_t>(sideOf(banker_))] : levels_.side[0];
    // Each hand takes the next deal seed, which the note below records.
    const std::uint32_t seed = deals_();
    clientPassed_ = false;
    dealtCards_ = 0;
    lastDeclarationAt_ = 0;
    trick_.clear();
    awaitingBury_ = awaitingPlay_ = awaitingReady_ = false;
    clientReady_ = false;

    DealSetup setup;
    setup.trump = trumpRank_;
    setup.levels[0] = levels_.side[0];
    setup.levels[1] = levels_.side[1];
    // 0 tells the deal that the first hand has no banker yet; later hands carry the banker the
    // last result named.
    setup.banker = firstHand_ ? 0 : banker_;
    setup.seconds = options_.turnSeconds;
    setup.key = options_.roomKey;
    setup.text = "第" + std::to_string(handNo_) + "局";
    dealHand(setup, seed);
    dealtAt_ = rt_.nowMs();
    note("hand " + std::to_string(handNo_) + " seed=" + std::to_string(seed) +
         " trump=" + rules::faceText(trumpRank_) + " banker=" + std::to_string(setup.banker) +
         " levels=" + levelsText(levels_));
    noteHands();
    // The client shows its first card after its 350 ms pause and a 200 ms step.
    after(550, [this] { dealtCard(); });
}

void TableGame::dealtCard() {
    ++dealtCards_;
    for (const Player& p : others_) {
        const auto& all = handOf(p.seat);
        const std::vector<CardValue> seen(
            all.begin(), all.begin() + std::min<std::ptrdiff_t>(dealtCards_, std::ssize(all)));
        const std::optional<Declaration> d =
            standInDeclaration(declaring_, p.seat, seen, trumpRank_);
        if (d && refuseDeclaration(declaring_, *d, seen, trumpRank_).empty()) {
            declared(*d, d->cards);
            break;
        }
    }
    // Steps come 200 ms apart until all kHandCards cards are shown; then the close of declaring is
    // scheduled.
    if (dealtCards_ < kHandCards)
        after(200, [this] { dealtCard(); });
    else
        scheduleClose();
}

void TableGame::declared(const Declaration& d, int kind) {
    // The new declaration replaces the one in force and keeps declaring open (over is false).
    declaring_ = {d.seat, d.cards, d.suit, false};
    // The first hand's banker is the first to declare.
    if (firstHand_ && banker_ == 0)
        banker_ = d.seat;
    lastDeclarationAt_ = rt_.nowMs();
    clientPassed_ = false;
    note(seatText(d.seat) + " declares cards=" + std::to_string(d.cards) + " " + suitName(d.suit));
    sendFrame(declarationFrame(d.cards, declarationFace(d.suit, trumpRank_), kind, d.suit, banker_,
                               d.seat, true, echo_));
}

void TableGame::scheduleClose() {
    const std::int64_t now = rt_.nowMs();
    const std::int64_t shown = dealtAt_ + timing_.dealShownMs;
    // The close comes declareMs after the later of the deal being shown and the last declaration.
    // Example: shown at 10000, last declaration at 12000 and declareMs 15000 give 27000.
    std::int64_t at = std::max(shown, lastDeclarationAt_) + timing_.declareMs;
    // After a client pass the close may come sooner, but never before the deal is shown: passing
    // at 20000 with afterPassMs 1000 gives min(27000, max(10000, 21000)) = 21000.
    if (clientPassed_)
        at = std::min(at, std::max(shown, now + timing_.afterPassMs));
    after(static_cast<int>(std::max<std::int64_t>(at - now, 1)), [this] { closeDeclaring(); });
}

void TableGame::closeDeclaring() {
    if (declaring_.seat == 0) {
        // Nobody declared: the hand is played without a trump suit; the first hand's banker
        // is the seat dealt first.
        if (banker_ == 0)
            banker_ = 1;
        // Seat 0 with kBigJokers stands for the hand without a trump suit.
        declaring_ = {0, 2, kBigJokers, true};
        note("nobody declared: no trump suit, banker " + seatText(banker_));
        sendFrame(noDeclarationFrame(trumpRank_, banker_, echo_));
    }
    declaring_.over = true;
    phase_ = Phase::Kitty;
    after(timing_.beforeKittyMs, [this] { giveKitty(); });
}

// ---------------------------------------------------------------------------------------------
// The kitty

void TableGame::giveKitty() {
    // When the kitty cannot be given nothing is scheduled, and the hand goes no further.
    if (!giveKittyTo(banker_, options_.turnSeconds, rules::faceText(trumpRank_)))
        return;
    // The kitty ends the first hand's naming of its banker.
    firstHand_ = false;
    if (banker_ == me_.seat) {
        awaitingBury_ = true;
        // The client has clientMs to bury; after that the table buries the last eight cards of its
        // hand with no preference.
        after(timing_.clientMs, [this] {
            note("the client's time ran out: the table buries for it");
            bury(hand_.lastEight(), {});
        });
    } else {
        after(think(), [this] {
            const std::vector<CardValue> cards = standInBury(hand_.trump(), hand_.held(banker_));
            bury(cards, cards);
        });
    }
}

// A bury that buryCards rejects schedules nothing further.
void TableGame::bury(const std::vector<CardValue>& cards, const std::vector<CardValue>& prefer) {
    if (!buryCards(cards, prefer))
        return;
    awaitingBury_ = false;
    after(timing_.beforeTricksMs, [this] { startTricks(); });
}

// ---------------------------------------------------------------------------------------------
// The tricks

void TableGame::startTricks() {
    if (!openTricks(options_.turnSeconds, "tricks not started: "))
        return;
    phase_ = Phase::Tricks;
    trick_.clear();
    // hand_.next() names the leader of the first trick.
    turnTo(hand_.next());
}

void TableGame::turnTo(int seat) {
    if (seat == me_.seat) {
        awaitingPlay_ = true;
        after(timing_.clientMs, [this] { clientRanOut(); });
    } else {
        after(think(), [this] { standInPlays(); });
    }
}

std::vector<CardValue> TableGame::fallbackPlay(int seat) const {
    const std::vector<CardValue> ordered = hand_.ordered(seat);
    if (trick_.empty())
        return standInLead(hand_.trump(), ordered);
    return standInFollow(hand_.trump(), hand_.lead(), ordered, seat);
}

void TableGame::standInPlays() {
    const int seat = hand_.next();
    const std::vector<CardValue> cards = fallbackPlay(seat);
    // An empty or rejected choice schedules nothing more, so the table halts here.
    if (cards.empty() || !play(seat, cards, cards))
        note(seatText(seat) + " finds no play: the table stops");
}

std::vector<CardValue> TableGame::clientHint() const {
    // What the client's turn countdown plays: its hint.
    const std::vector<CardValue> hint = hand_.hint();
    if (!hint.empty() && hand_.check(me_.seat, hint).accepted)
        return hint;
    return fallbackPlay(me_.seat);
}

void TableGame::clientRanOut() {
    awaitingPlay_ = false;
    const std::vector<CardValue> cards = clientHint();
    note("the client's time ran out: the table plays " + cardsText(cards) + " for it");
    if (!play(me_.seat, cards, cards))
        note("no play found for the client: the table stops");
}

bool TableGame::play(int seat, const std::vector<CardValue>& cards,
                     const std::vector<CardValue>& prefer) {
    const rules::Trump trump = hand_.trump();
    std::vector<CardValue> forced;
    // Only a lead is checked here and may be a throw; a follow goes straight to hand_.play, whose
    // refusal text makes this return false.
    if (trick_.empty()) {
        const rules::PlayVerdict v = hand_.check(seat, cards);
        if (!v.accepted)
            return false;
        if (v.frame[18] == rules::kThrow) {
            std::array<std::vector<CardValue>, 4> hands;
            // Seat flags are bits: held(1 << i) gives the hands of seats 1, 2, 4 and 8, all of
            // which the throw is judged against.
            for (int i = 0; i < 4; ++i) hands[static_cast<std::size_t>(i)] = hand_.held(1 << i);
            const ThrowJudgement j = judgeThrow(trump, cards, hands, seat);
            if (j.fails) {
                forced = j.forced;
                note(seatText(seat) + " throw " + cardsText(cards) +
                     " fails: " + seatText(j.beatenBy) + " beats " + cardsText(forced));
                const int kept = static_cast<int>(forced.size());
                const int back = static_cast<int>(cards.size()) - kept;
                // The frame carries 2 bytes per kept card and 4 per card going back after byte
                // 149. Example: a 10-card throw keeping 2 needs 149+4+32 = 185 and fits; 20 cards
                // keeping 1 need 149+2+76 = 227 and do not.
                if (149 + 2 * kept + 4 * back > kFailedThrowEnd) {
                    // The cards going back would not fit the frame: the throw is refused and
                    // only the part it must play goes on the table.
                    if (seat == me_.seat)
                        refuse(cmd::PlayCards, "a failed throw of " + std::to_string(cards.size()) +
                                                   " cards is too long to take back; " +
                                                   cardsText(forced) + " is played");
                    // The forced cards are played as a new lead and pass the check again.
                    return play(seat, forced, forced);
                }
            }
        }
    }
    int winner = 0;
    // Only the fourth play of a trick needs a winner, from the three plays on the table plus this
    // one.
    if (trick_.size() == 3) {
        std::vector<PlayOnTable> plays = trick_;
        plays.push_back({seat, cards});
        winner = trickWinner(trump, plays);
    }
    TablePlay p;
    const std::string why = hand_.play(seat, cards, forced, winner, prefer, p);
    if (!why.empty()) {
        note("play: " + why);
        return false;
    }
    awaitingPlay_ = false;
    // A failed throw leaves only its forced cards on the table, and the rest of the trick follows
    // those.
    const std::vector<CardValue>& onTable = p.failed ? p.forced : p.cards;
    trick_.push_back({seat, onTable});
    note(seatText(seat) + " plays " + cardsText(p.cards));
    // Once the hand is over, the check byte for a next turn is 0.
    sendFrame(trickFrame(p, p.handOver ? 0 : turnCheck(p.next), options_.turnSeconds, echo_));
    if (p.newTrick) {
        // hand_.trick() has already moved to the next trick, hence the minus one.
        note("trick " + std::to_string(hand_.trick() - 1) + " won by " + seatText(p.next) +
             " points=" + std::to_string(p.points) + (p.pointsTaken ? " taken" : "") +
             " catchers=" + std::to_string(hand_.catchers()));
        trick_.clear();
    }
    if (p.handOver) {
        phase_ = Phase::Result;
        after(timing_.resultMs, [this] { finishHand(); });
        return true;
    }
    turnTo(p.next);
    return true;
}

// ---------------------------------------------------------------------------------------------
// The end of a hand

void TableGame::finishHand() {
    ResultSetup setup;
    setup.base = options_.base;
    HandResult r = hand_.result(setup);
    giveLevels(r);
    settleCoins(r);
    if (options_.props) {
        // The settlement comes first, so that the client's result waits for the plug-in.
        TableFrame settlement{};
        settlement[3] = foundations::cmd::PropSettle;
        settlement[260] = echo_[0];
        settlement[261] = echo_[1];
        sendFrame(settlement);
    }
    sendFrame(resultFrame(r, echo_));
    ++handsPlayed_;
    // The banker is kept before r.nextBanker replaces it, for the side that climbs and for the
    // report.
    const int banker = banker_;
    const int bankers = sideOf(banker);
    // The winning side climbs r.levels: the bankers' side when they win, otherwise the other side,
    // 1 - bankers.
    const bool gameWon = raiseLevel(levels_, r.bankersWin ? bankers : 1 - bankers, r.levels);
    banker_ = r.nextBanker;
    noteResult(r);
    if (gameWon)
        note("the game is won: both sides start again at 2");
    report_("hand " + std::to_string(handNo_) + ": banker " + std::to_string(banker) + ", points " +
            std::to_string(r.total) + ", levels " + levelsText(levels_));
    // Cleared here, so only a ready given after the result is sent counts toward the next deal.
    clientReady_ = false;
    after(timing_.continueMs, [this] { goOn(); });
}

void TableGame::settleCoins(const HandResult& r) {
    for (const SeatRecord& s : r.seats) {
        Player& p = seated(s.seat);
        // A loser pays at most what it holds: with 300 coins and an amount of 500 it ends at 0,
        // never below.
        p.coins = s.won ? p.coins + s.amount : p.coins - std::min(p.coins, s.amount);
    }
}

void TableGame::goOn() {
    // Kind 0 with no shuffle, no seat-change offer and a wealth of 0.
    sendFrame(continueFrame(false, false, 0, echo_));
    after(timing_.afterSeatMs, [this] {
        for (const Player& p : others_) sendFrame(readyFrame(p.account, echo_));
        awaitReady();
    });
}

// A ready already given deals after nextDealMs; otherwise the table waits readyMs and deals
// anyway.
void TableGame::awaitReady() {
    if (clientReady_) {
        after(timing_.nextDealMs, [this] { deal(); });
        return;
    }
    awaitingReady_ = true;
    after(timing_.readyMs, [this] {
        awaitingReady_ = false;
        note("the client did not get ready in time: the next hand is dealt");
        deal();
    });
}

// ---------------------------------------------------------------------------------------------
// The client's frames

void TableGame::clientReady(const std::uint8_t* f) {
    // Byte 14 set to 1 means leaving: the pending action is dropped and no further step is
    // scheduled.
    if (f[14] == 1) {
        note("the client leaves the table");
        phase_ = Phase::Left;
        rt_.stopTimer(timer_);
        due_ = nullptr;
        return;
    }
    const std::string why = checkReady(f, me_.seat, echo_);
    if (!why.empty()) {
        refuse(cmd::ContinueOrLeave, why);
        return;
    }
    // A ready counts only in the Result phase and once per hand; an early or repeated ready is
    // noted and dropped.
    if (phase_ != Phase::Result || clientReady_) {
        note("client ready: no ready is awaited now");
        return;
    }
    note("client ready");
    clientReady_ = true;
    sendFrame(readyFrame(me_.account, echo_));
    // When awaitReady is already waiting, the nextDealMs pause replaces its readyMs timeout;
    // otherwise awaitReady finds clientReady_ set when it runs.
    if (awaitingReady_) {
        awaitingReady_ = false;
        after(timing_.nextDealMs, [this] { deal(); });
    }
}

void TableGame::clientDeclares(const std::uint8_t* f) {
    std::string why = checkDeclaration(f, me_.seat, echo_);
    if (!why.empty()) {
        refuse(cmd::DeclareTrump, why);
        return;
    }
    const int cards = f[8];
    // Zero cards is a pass.
    if (cards == 0) {
        note("client passes");
        // A pass counts once and only while declaring; once all cards are dealt, the close is
        // rescheduled and may come sooner.
        if (phase_ == Phase::Declaring && !clientPassed_) {
            clientPassed_ = true;
            if (dealtCards_ >= kHandCards)
                scheduleClose();
        }
        return;
    }
    const Declaration d{me_.seat, cards, f[12]};
    // Phase, kind byte and the rules' refusal are tried in that order; the first reason found is
    // reported.
    if (phase_ != Phase::Declaring)
        why = "declaring is over";
    else if (f[10] != 1 && f[10] != 2)
        why = "kind " + std::to_string(f[10]) + " is neither 1 nor 2";
    else
        why = refuseDeclaration(declaring_, d, handOf(me_.seat), trumpRank_);
    if (!why.empty()) {
        refuse(cmd::DeclareTrump, "declaration cards=" + std::to_string(cards) +
                                      " suit=" + std::to_string(f[12]) + ": " + why);
        return;
    }
    declared(d, f[10]);
    // While cards are still being dealt, the dealing step stays pending; after the last card the
    // close is scheduled to count from this declaration.
    if (dealtCards_ >= kHandCards)
        scheduleClose();
}

void TableGame::clientBuries(const std::uint8_t* f) {
    // A bury arriving after the table buried for the client finds awaitingBury_ cleared and is
    // ignored.
    if (phase_ != Phase::Kitty || !awaitingBury_) {
        note("client cmd=4 ignored: no bury is awaited (the table buried for it already)");
        return;
    }
    std::vector<CardValue> buried;
    const std::string why = checkBury(f, me_.seat, echo_, hand_, buried);
    if (!why.empty()) {
        // An invalid bury is refused and replaced at once by the last eight cards; no second try
        // is awaited.
        refuse(cmd::BuryKitty, why + "; the table buries the last eight cards of its hand");
        bury(hand_.lastEight(), {});
        return;
    }
    bury(buried, buried);
}

void TableGame::clientPlays(const std::uint8_t* f) {
    if (phase_ != Phase::Tricks || !awaitingPlay_) {
        note("client cmd=7 ignored: not its turn (the table played for it already)");
        return;
    }
    // A check byte that differs from the current one and that pastCheck accepts belongs to an
    // earlier turn and is dropped without refusal; other mismatches go on to checkPlayFrame.
    if (f[7] != optcheck() && pastCheck(f[7])) {
        note("client cmd=7 ignored: the check byte " + std::to_string(f[7]) +
             " of an earlier turn");
        return;
    }
    std::vector<CardValue> played;
    const std::string why = checkPlayFrame(f, me_.seat, optcheck(), echo_, hand_, played);
    if (why.empty() && play(me_.seat, played, played))
        return;
    // A frame that fails its checks, or cards the table does not take, are refused and replaced by
    // the hint play, so the turn never waits for a second try.
    const std::vector<CardValue> cards = clientHint();
    refuse(cmd::PlayCards, (why.empty() ? "the table does not take " + cardsText(played) : why) +
                               "; the table plays " + cardsText(cards));
    if (!play(me_.seat, cards, cards))
        note("no play found for the client: the table stops");
}

}  // namespace peer
