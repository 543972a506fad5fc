// The hand a table plays after its deal: the kitty to the banker and its bury, the tricks with
// their plays, winners and points, and the result they add up to. The script reader plays it
// on paper with the script's cards and the table plays it again at run time, so both see the
// same cards. Every change is checked first: a call that returns a reason changes nothing.
//
// The client's side is kept as the client keeps it: a hand in the order its two sorts give
// (the order its hint and its play check read), and the trick's lead as it records it from
// the table's frames.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "deck.h"
#include "rules/card.h"
#include "rules/play_check.h"
#include "rules/trick_lead.h"

namespace peer {

// The seat that plays after `seat`: play goes round to the right.
int playsAfter(int seat);

// Whether `cards` and `other` hold the same cards (faces and suits, in any order).
bool sameCards(const std::vector<CardValue>& cards, const std::vector<CardValue>& other);

// A command 7 card list: the groups of server indexes (kind 1 single, 2 pair, 4 tractor), or
// one group of kind 0 for a play sent index by index; with the byte position of each index.
struct PlayList {
    std::vector<int> kinds;
    std::vector<std::vector<int>> at;
    int end = 0;  // the position after the list
};
// Reads the card list of a command 7 from its bytes 17..19 and 22 on; false when the list
// does not add up to byte 17's count within the frame.
bool readPlayList(const std::uint8_t* frame, PlayList& out);

// One play as the table reports it (command 6).
struct TablePlay {
    int seat = 0;
    rules::Frame encoded{};        // the play as its seat's command 7 carries it (bytes 15..)
    std::vector<CardValue> cards;  // in the order of the card list
    // A failed throw: the smaller play that stays on the table and the cards that go back.
    bool failed = false;
    rules::Frame forcedEncoded{};
    std::vector<CardValue> forced;
    std::vector<CardValue> back;
    // What the frame says of the turn after it.
    int next = 0;              // the seat to play next: the trick's winner after its last play
    bool newTrick = false;     // the play ends a trick; the winner leads the next one
    bool handOver = false;     // the play ends the last trick
    int points = 0;            // the trick's points, on its last play
    bool pointsTaken = false;  // the catchers won the trick and its points
    int capture = 0;           // the last trick won by the catchers: the kitty multiplier
};

// The settings of a hand's result frame.
struct ResultSetup {
    std::uint32_t base = 100;  // the room's base coins, at most 2147483647
    int mode = 1;              // 0: the winners' sheets show the settlement lines
    int state = 0;             // the level state
    int currency = 1;          // 1 coins, other values gold bars
    bool cap = false;          // the winners' sheets show the coin cap
};

// One seat's record in the result frame.
struct SeatRecord {
    int seat = 0;
    int tablePoints = 0;
    int kittyPoints = 0;
    int multiplier = 0;
    int total = 0;
    int role = 0;  // 1 banker, 2 banker who gives up the bank, 3 partner, 4 next banker
    int failedThrows = 0;
    std::uint64_t amount = 0;
    bool won = false;
    int level = 0;  // levels gained, on the winners' records
};

struct HandResult {
    ResultSetup setup;
    std::vector<CardValue> kitty;  // the buried cards
    int catchers = 0;              // points the catchers took in tricks
    int kittyPoints = 0;
    int multiplier = 0;  // 0: the kitty was not captured
    int total = 0;       // the catchers' points with the captured kitty
    bool bankersWin = false;
    int levels = 0;
    int nextBanker = 0;
    std::array<SeatRecord, 4> seats;  // by seat index
};

class Hand {
  public:
    enum class Stage { None, Dealt, KittyTaken, Buried, Tricks, Over };

    // A new hand: the deal's cards and the trump rank.
    void deal(const DealtCards& cards, int trumpRank);
    // The kitty goes to `banker`; `declaredSuit` is the suit of the declaration in force (0,
    // 9 and 10: the hand has no trump suit).
    std::string takeKitty(int banker, int declaredSuit);
    // The banker buries `cards` (faces and suits; the banker's own copies, those of `prefer`
    // first). `out` gets the cards buried.
    std::string bury(const std::vector<CardValue>& cards, const std::vector<CardValue>& prefer,
                     std::vector<CardValue>* out = nullptr);
    // The banker leads the first trick.
    std::string startTricks();
    // The seat to play plays `cards`; a lead with `forced` is a throw that fails, keeping
    // `forced` on the table. `winner` names the trick's winner on its last play (0 on the
    // others). `prefer` as for `bury`.
    std::string play(int seat, const std::vector<CardValue>& cards,
                     const std::vector<CardValue>& forced, int winner,
                     const std::vector<CardValue>& prefer, TablePlay& out);

    // The eight cards the client's kitty countdown buries: the last eight of the banker's hand.
    std::vector<CardValue> lastEight() const;
    // What the hint proposes to the seat to play.
    std::vector<CardValue> hint() const;
    // The client's play check of `cards` (cards `seat` holds) at this turn, and its frame.
    rules::PlayVerdict check(int seat, const std::vector<CardValue>& cards) const;
    // The seat's cards in the order the client's sorts give.
    std::vector<CardValue> ordered(int seat) const;
    const std::vector<CardValue>& held(int seat) const {
        return hands_[static_cast<std::size_t>(seatIndex(seat))];
    }
    // The client's cards for those named by server index, or false when it holds one not.
    bool heldByIndex(int seat, const std::vector<int>& indexes, std::vector<CardValue>& out) const;
    // The result once the last trick is played.
    HandResult result(const ResultSetup& setup) const;

    Stage stage() const { return stage_; }
    int banker() const { return banker_; }
    int next() const { return next_; }
    bool leading() const { return plays_ == 0; }
    int trick() const { return trick_; }
    rules::Trump trump() const { return {trumpRank_, trumpSuit_}; }
    const rules::Lead& lead() const { return lead_; }
    const std::vector<CardValue>& kitty() const { return kitty_; }
    const std::vector<CardValue>& buried() const { return buried_; }
    int catchers() const { return catchers_; }
    bool bankerSide(int seat) const { return seat == banker_ || seat == seatAfter(banker_, 2); }

  private:
    std::vector<CardValue>& hand(int seat) {
        return hands_[static_cast<std::size_t>(seatIndex(seat))];
    }
    // The seat's cards for `wanted` (faces and suits), those of `prefer` first.
    std::string pick(int seat, const std::vector<CardValue>& wanted,
                     const std::vector<CardValue>& prefer, std::vector<CardValue>& out) const;
    // `cards` in the order of the seat's hand.
    std::vector<CardValue> inHandOrder(int seat, const std::vector<CardValue>& cards) const;

    Stage stage_ = Stage::None;
    int trumpRank_ = 2;
    int trumpSuit_ = 0;
    std::array<std::vector<CardValue>, 4> hands_;
    std::vector<CardValue> kitty_;
    std::vector<CardValue> buried_;
    int banker_ = 0;
    int next_ = 0;
    int trick_ = 0;  // the trick being played, from 1
    int plays_ = 0;  // plays made in it
    std::vector<CardValue> trickCards_;
    int leadGroup_ = 0;  // cards in the largest group of the trick's lead
    rules::Lead lead_;
    int catchers_ = 0;
    int lastWinner_ = 0;
    int capture_ = 0;
    std::array<int, 4> failedThrows_{};
};

}  // namespace peer
