/*
 * Carries out the steps both kinds of table share. The kitty, bury and first-trick steps each ask
 * hand_ first; on a refusal they log it and return false, and only on success do they note the
 * step and send the client its frame. cards_ holds the deal, while hand_ holds the hand's state.
 * turnCheck and pastCheck keep the client's turn check bytes, so that an answer to an earlier turn
 * can be told from a wrong one.
 */
#include "table.h"

#include <algorithm>

namespace peer {

namespace {

// The most check bytes of earlier turns remembered to tell a late play from a wrong one.
constexpr std::size_t kPastChecks = 40;

}  // namespace

Table::Table(platform::Runtime& rt, Echo echo, Log log)
    : Driver(rt), echo_(echo), log_(std::move(log)) {}

void Table::seatAll(const Room& room) {
    // The client's own seated frame goes first. Every seated frame carries the client's seat as
    // well as the seated player's.
    sendFrame(seatedFrame(me_, me_.seat, room, echo_));
    for (const Player& p : others()) sendFrame(seatedFrame(p, me_.seat, room, echo_));
}

void Table::dealHand(const DealSetup& setup, std::uint32_t seed) {
    // Dealing from the seed replaces the previous hand's cards and resets declaring_, so no
    // declaration carries over to the new hand.
    cards_ = dealCards(seed);
    hand_.deal(cards_, setup.trump);
    declaring_ = {};
    sendFrame(dealFrame(setup, handOf(me_.seat), echo_));
}

void Table::noteHands() {
    for (const Player& p : others())
        note("hand seat=" + std::to_string(p.seat) + " " + cardsText(handOf(p.seat)));
    note("kitty " + cardsText(cards_.kitty));
}

const std::vector<CardValue>& Table::handOf(int seat) const {
    return cards_.hands[static_cast<std::size_t>(seatIndex(seat))];
}

bool Table::giveKittyTo(int banker, int seconds, const std::string& trumpText) {
    const std::string why = hand_.takeKitty(banker, declaring_.suit);
    if (!why.empty()) {
        note("kitty not given: " + why);
        return false;
    }
    banker_ = banker;
    note("kitty to seat=" + std::to_string(banker) + " trump=" + trumpText +
         " suit=" + std::to_string(hand_.trump().g_zhuhuase));
    // Only a client that is itself the banker sees the kitty's cards. Any other banker's frame
    // carries an empty list.
    sendFrame(kittyFrame(banker, seconds,
                         banker == me_.seat ? hand_.kitty() : std::vector<CardValue>{}, echo_));
    return true;
}

bool Table::buryCards(const std::vector<CardValue>& cards, const std::vector<CardValue>& prefer) {
    std::vector<CardValue> buried;
    const std::string why = hand_.bury(cards, prefer, &buried);
    if (!why.empty()) {
        note("bury: " + why);
        return false;
    }
    note("seat=" + std::to_string(hand_.banker()) + " buries " + cardsText(buried) +
         " points=" + std::to_string(cardsPoints(buried)));
    sendFrame(buryFrame(hand_.banker(), buried, echo_));
    return true;
}

bool Table::openTricks(int seconds, const std::string& refused) {
    const std::string why = hand_.startTricks();
    if (!why.empty()) {
        note(refused + why);
        return false;
    }
    // The hand names the first player to move. The check byte is nonzero only when that player is
    // the client.
    const int leader = hand_.next();
    sendFrame(firstTurnFrame(leader, turnCheck(leader), seconds, echo_));
    return true;
}

void Table::noteResult(const HandResult& r) {
    note("result catchers=" + std::to_string(r.catchers) +
         " kitty=" + std::to_string(r.kittyPoints) + "x" + std::to_string(r.multiplier) +
         " total=" + std::to_string(r.total) +
         (r.bankersWin ? " the banker's side wins" : " the catchers win") +
         " levels=" + std::to_string(r.levels) + " next-banker=" + std::to_string(r.nextBanker));
}

int Table::turnCheck(int seat) {
    if (seat != me_.seat)
        return 0;
    // The check byte being replaced joins the past ones, and the oldest is dropped once there are
    // more than kPastChecks.
    if (optcheck_ != 0) {
        pastChecks_.push_back(optcheck_);
        if (pastChecks_.size() > kPastChecks)
            pastChecks_.erase(pastChecks_.begin());
    }
    // Cycles through 1..255 and never gives 0, which marks the others' turns. Turn 0 gets 1, turn
    // 254 gets 255, and turn 255 gets 1 again, so checks repeat after 255 client turns.
    optcheck_ = 1 + turns_++ % 255;
    return optcheck_;
}

bool Table::pastCheck(int check) const {
    return std::find(pastChecks_.begin(), pastChecks_.end(), check) != pastChecks_.end();
}

void Table::clientChats(const std::uint8_t* f) {
    note(clientChatNote(f, others()));
    sendFrame(relayedChat(f, me_.seat, echo_));
}

const Player& Table::playerAt(int seat) const {
    for (const Player& p : others())
        if (p.seat == seat)
            return p;
    return me_;
}

void Table::giveLevels(HandResult& r) const {
    // levelNumber turns the level caption into 1..40, or 0 when the caption is not read as a
    // level.
    for (SeatRecord& s : r.seats) s.level = levelNumber(playerAt(s.seat).level);
}

}  // namespace peer
