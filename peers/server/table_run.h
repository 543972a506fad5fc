// One client's scripted table: after its login the steps of the script run one after the
// other, each after its wait; the client's ready and declaration frames are answered as a
// table would answer them.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "deck.h"
#include "platform/runtime.h"
#include "script.h"
#include "table_frames.h"

namespace peer {

class TableRun {
  public:
    using Send = std::function<void(const TableFrame&)>;
    // Receives the table's own lines (steps, answers, hands); the frames go to `Send`.
    using Log = std::function<void(const std::string&)>;

    // `account` is the client's, as its login frame carries it.
    TableRun(platform::Runtime& rt, std::shared_ptr<const Script> script, std::string account,
             Echo echo, Send send, Log log);
    ~TableRun();
    TableRun(const TableRun&) = delete;
    TableRun& operator=(const TableRun&) = delete;

    // Runs the steps from the first.
    void start();
    // A frame from the client: its ready (16) and its declarations (10) are answered.
    void onFrame(const std::uint8_t* frame);
    // Every step has run.
    bool finished() const { return phase_ == Phase::Finished; }

  private:
    enum class Phase { Idle, Waiting, AwaitReady, AwaitDeclaration, Finished };

    void proceed();
    // Runs a step; false when it waits for the client.
    bool run(const Step& step);
    void onTimer();
    void endAwait(const std::string& why);
    void clientDeclares(const std::uint8_t* frame);
    void sendFrame(const TableFrame& frame) { send_(frame); }
    void note(const std::string& what) { log_(what); }

    void seatAll();
    void deal(const DealSetup& setup);
    void declare(const Step& step);
    // The seat's cards in the current deal.
    const std::vector<CardValue>& handOf(int seat) const;
    // Takes an accepted declaration as the one in force.
    void accept(const Declaration& d, int bankerGiven);

    platform::Runtime& rt_;
    std::shared_ptr<const Script> script_;
    Player me_;  // the client, with its account
    Echo echo_;
    Send send_;
    Log log_;
    platform::TimerId timer_ = 0;

    Phase phase_ = Phase::Idle;
    std::size_t next_ = 0;  // the step to run next
    bool waited_ = false;   // the next step's wait is over

    bool clientReady_ = false;
    bool dealt_ = false;
    DealSetup deal_;
    DealtCards cards_;
    int banker_ = 0;  // seat flag; follows the declarer while the deal fixed none
    Declaring declaring_;
};

}  // namespace peer
