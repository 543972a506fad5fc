// One client's scripted table: after its login the steps of the script run one after the
// other, each after its wait. The client's frames are answered as a table would answer them;
// every ready, declaration or pass, bury and play it sends is checked against the script and
// logged as expected or not.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "deck.h"
#include "hand.h"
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
    // A frame from the client: its ready (16), declarations (10), bury (4), plays (7) and chat
    // (19).
    void onFrame(const std::uint8_t* frame);
    // Every step has run.
    bool finished() const { return phase_ == Phase::Finished; }

  private:
    enum class Phase {
        Idle,
        Waiting,
        AwaitReady,
        AwaitDeclaration,
        AwaitBury,
        AwaitPlay,
        Finished
    };

    void proceed();
    // Runs a step; false when it waits for the client.
    bool run(const Step& step);
    void onTimer();
    void endAwait(const std::string& why);
    // The await step the client's next frame answers: the one running, or else the first one
    // ahead in the script.
    const Step* nextAwait() const;
    // Keeps a bury or play that comes before the step awaiting it has started.
    bool keepEarly(StepKind kind, const std::uint8_t* frame);
    void clientReady(const std::uint8_t* frame);
    void clientDeclares(const std::uint8_t* frame);
    void clientBuries(const std::uint8_t* frame);
    void clientPlays(const std::uint8_t* frame);
    // A line, phrase or emoticon of the client: the stand-ins it reaches hear it, and it comes
    // back to the client as to everybody.
    void clientChats(const std::uint8_t* frame);
    // A stand-in says its line, phrase or emoticon.
    void chat(const Step& step);
    // The log line of a client frame: as expected (`why` empty) or not, and why.
    void verdict(int command, const Step* step, const std::string& why, const std::string& what);
    void sendFrame(const TableFrame& frame) { send_(frame); }
    void note(const std::string& what) { log_(what); }

    void seatAll();
    void deal(const Step& step);
    void declare(const Step& step);
    // The seat's cards in the current deal.
    const std::vector<CardValue>& handOf(int seat) const;
    // Takes an accepted declaration as the one in force.
    void accept(const Declaration& d, int bankerGiven);
    void giveKitty(const Step& step);
    // The banker buries the step's cards (the copies of `prefer` first) and the table says so.
    void buryFor(const Step& step, const std::vector<CardValue>& prefer);
    // `seat` plays and the table reports it, with the turn after it.
    void playFor(int seat, const Step& step, const std::vector<CardValue>& cards,
                 const std::vector<CardValue>& forced, const std::vector<CardValue>& prefer);
    // The check byte of a turn given to `seat`: a new one for the client, 0 for the others.
    int turnCheck(int seat);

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
    const Step* awaiting_ = nullptr;
    std::optional<TableFrame> early_;

    bool clientReady_ = false;
    bool dealt_ = false;
    bool plansHand_ = false;  // this deal plays a hand: the trump stays as the script has it
    DealSetup deal_;
    DealtCards cards_;
    int banker_ = 0;  // seat flag; follows the declarer while the deal fixed none
    Declaring declaring_;

    Hand hand_;
    int optcheck_ = 0;  // the check byte of the client's turn
    int turns_ = 0;     // the client's turns so far
    int turnSeconds_ = 15;
    int asExpected_ = 0;
    int notExpected_ = 0;
};

}  // namespace peer
