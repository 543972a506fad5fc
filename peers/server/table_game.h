// One client's table in table mode: the client and three stand-in players play hand after
// hand by the game's rules, with the waits a real table has. The table outlives a dropped
// connection: what it sends while the client is away waits for the client's reconnection,
// and no new hand is dealt before it is back.
// Every frame the client sends is checked; a frame the table refuses is answered as a real
// table answers it and reported.
#pragma once

#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "deck.h"
#include "hand.h"
#include "judge.h"
#include "platform/runtime.h"
#include "script.h"
#include "table.h"
#include "table_frames.h"

namespace peer {

struct GameOptions {
    std::uint32_t seed = 1;
    // Every countdown the table sends: declaring, the kitty, each turn.
    int turnSeconds = 15;
    std::uint32_t roomKey = 1001;
    std::uint32_t base = 100;  // the room's base coins in the result
    // The props plug-in may be loaded at the table, and the props settle each hand (46)
    // just before its result.
    bool props = false;
    // The table deals no further hand once this many are played (0: no end).
    int hands = 0;
};

// The waits of a table with `turnSeconds` countdowns.
struct GameTiming {
    int thinkMinMs = 1000;  // a stand-in's thinking, from..
    int thinkMaxMs = 2000;  // ..to
    int afterSeatMs = 300;
    int firstDealMs = 1500;
    int dealShownMs = 5650;   // the client lays its 25 cards out in about this time
    int declareMs = 15000;    // declaring stays open this long after the deal is shown or
                              // after the last declaration
    int afterPassMs = 500;    // declaring closes this soon after the client's pass
    int beforeKittyMs = 800;  // from the end of declaring to the kitty
    int beforeTricksMs = 800;
    int clientMs = 25000;   // the longest the table waits for the client's bury or play
    int resultMs = 1000;    // from the last trick to the result
    int continueMs = 3000;  // from the result to the table going on
    int readyMs = 30000;    // the longest the table waits for the client's ready
    int nextDealMs = 1000;
};
// A stand-in thinks a second or two; countdowns shorter than 15 seconds shorten its thinking
// and the table's pauses in proportion, down to a tenth of a second for the thinking.
GameTiming gameTiming(int turnSeconds);

class TableGame : public Table {
  public:
    using Send = std::function<void(const TableFrame&)>;

    // `account` is the client's, from its login. `log` gets the table's lines, `report` the
    // lines of finished hands and refused frames.
    TableGame(platform::Runtime& rt, GameOptions options, std::string account, Echo echo, Log log,
              Log report);

    // Frames go to `send` from now on, the ones kept while the client was away first.
    void attach(int connection, Send send);
    // The client's connection `connection` is gone: frames wait for the next attach.
    void detach(int connection);
    int connection() const { return connection_; }

    // Seats the four players and starts the first hand.
    void start() override;
    // The client logs in again on `connection` (after leaving the table, or in its place):
    // whatever the table was doing is dropped, the four sit down again and the next hand is
    // dealt, with the levels, the banker and the coins as they were.
    void sitAgain(int connection, Send send);

    int handsPlayed() const { return handsPlayed_; }
    const Levels& levels() const { return levels_; }
    // The player at seat flag `seat`: the client or a stand-in; its coins follow the results.
    const Player& player(int seat) const;

  private:
    enum class Phase { Seating, Declaring, Kitty, Tricks, Result, Left };

    const std::vector<Player>& others() const override { return others_; }
    // Goes to the client, or waits for its return.
    void sendFrame(const TableFrame& frame) override;
    void onTimer() override;
    // A client that left the table is not heard any more.
    bool takesFrames() const override { return phase_ != Phase::Left; }
    // Runs `what` after `ms`, replacing whatever was due.
    void after(int ms, std::function<void()> what);
    int think();
    void refuse(int command, const std::string& why);

    Player& seated(int seat);
    // Seats the four, gets the stand-ins ready and deals.
    void seatAndDeal();
    // The results' coins: each record's amount won or lost (no one goes below 0).
    void settleCoins(const HandResult& r);
    void deal();
    void dealtCard();
    void declared(const Declaration& d, int kind);
    // Declaring closes once the deal is shown and the declaring time is over, or soon after
    // the client passed.
    void scheduleClose();
    void closeDeclaring();
    void giveKitty();
    void bury(const std::vector<CardValue>& cards, const std::vector<CardValue>& prefer);
    void startTricks();
    void standInPlays();
    // A stand-in's play for `seat`: its lead, or its follow.
    std::vector<CardValue> fallbackPlay(int seat) const;
    // The play the client's turn countdown makes.
    std::vector<CardValue> clientHint() const;
    // `seat` plays `cards` (faces and suits; the copies of `prefer` first); a lead may be a
    // throw that fails. False when the hand takes no such play.
    bool play(int seat, const std::vector<CardValue>& cards, const std::vector<CardValue>& prefer);
    void turnTo(int seat);
    void clientRanOut();
    void finishHand();
    void goOn();
    void awaitReady();

    void clientReady(const std::uint8_t* frame) override;
    void clientDeclares(const std::uint8_t* frame) override;
    void clientBuries(const std::uint8_t* frame) override;
    void clientPlays(const std::uint8_t* frame) override;

    GameOptions options_;
    GameTiming timing_;
    std::vector<Player> others_;
    Log report_;
    std::mt19937 deals_;  // the shuffles, from the seed
    std::mt19937 waits_;  // the stand-ins' thinking
    std::function<void()> due_;

    int connection_ = 0;
    Send send_;
    std::vector<TableFrame> waiting_;  // frames kept while the client is away
    bool dealWhenBack_ = false;        // the next hand waits for the client's return

    Phase phase_ = Phase::Seating;
    Levels levels_;
    bool firstHand_ = true;
    int handsPlayed_ = 0;
    int handNo_ = 0;
    int trumpRank_ = 2;

    std::int64_t dealtAt_ = 0;
    int dealtCards_ = 0;  // cards of each seat shown so far
    std::int64_t lastDeclarationAt_ = 0;
    bool clientPassed_ = false;  // since the last declaration

    std::vector<PlayOnTable> trick_;
    bool awaitingBury_ = false;
    bool awaitingPlay_ = false;
    bool awaitingReady_ = false;
    bool clientReady_ = false;
};

}  // namespace peer
