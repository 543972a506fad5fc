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
#include "table.h"
#include "table_frames.h"

namespace peer {

class TableRun : public Table {
  public:
    using Send = std::function<void(const TableFrame&)>;

    // `account` is the client's, as its login frame carries it. `log` receives the table's own
    // lines (steps, answers, hands); the frames go to `send`.
    TableRun(platform::Runtime& rt, std::shared_ptr<const Script> script, std::string account,
             Echo echo, Send send, Log log);

    // Runs the steps from the first.
    void start() override;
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

    const std::vector<Player>& others() const override { return script_->others; }
    void sendFrame(const TableFrame& frame) override { send_(frame); }
    void onTimer() override;

    void proceed();
    // Runs a step; false when it waits for the client.
    bool run(const Step& step);
    void endAwait(const std::string& why);
    // The await step the client's next frame answers: the one running, or else the first one
    // ahead in the script.
    const Step* nextAwait() const;
    // Keeps a bury or play that comes before the step awaiting it has started.
    bool keepEarly(StepKind kind, const std::uint8_t* frame);
    // The client's ready (16), declarations (10), bury (4) and plays (7), checked against the
    // script.
    void clientReady(const std::uint8_t* frame) override;
    void clientDeclares(const std::uint8_t* frame) override;
    void clientBuries(const std::uint8_t* frame) override;
    void clientPlays(const std::uint8_t* frame) override;
    // A stand-in says its line, phrase or emoticon.
    void chat(const Step& step);
    // The log line of a client frame: as expected (`why` empty) or not, and why.
    void verdict(int command, const Step* step, const std::string& why, const std::string& what);

    void deal(const Step& step);
    void declare(const Step& step);
    // Takes an accepted declaration as the one in force.
    void accept(const Declaration& d, int bankerGiven);
    // `seat` plays and the table reports it, with the turn after it.
    void playFor(int seat, const Step& step, const std::vector<CardValue>& cards,
                 const std::vector<CardValue>& forced, const std::vector<CardValue>& prefer);

    std::shared_ptr<const Script> script_;
    Send send_;

    Phase phase_ = Phase::Idle;
    std::size_t next_ = 0;  // the step to run next
    bool waited_ = false;   // the next step's wait is over
    const Step* awaiting_ = nullptr;
    std::optional<TableFrame> early_;

    bool clientReady_ = false;
    bool dealt_ = false;
    bool plansHand_ = false;  // this deal plays a hand: the trump stays as the script has it
    DealSetup deal_;
    int turnSeconds_ = 15;
    int asExpected_ = 0;
    int notExpected_ = 0;
};

}  // namespace peer
