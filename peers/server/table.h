// What the scripted table (table_run.h) and the table played by the rules (table_game.h) share:
// the four players, the hand dealt and played, and the frames and log lines that go with it.
// Where the two differ, a table decides: who sits with the client, how a frame reaches it, and
// when each step comes.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "deck.h"
#include "driver.h"
#include "hand.h"
#include "script.h"
#include "table_frames.h"

namespace peer {

class Table : public Driver {
  public:
    using Log = std::function<void(const std::string&)>;

  protected:
    Table(platform::Runtime& rt, Echo echo, Log log);

    // The three stand-ins.
    virtual const std::vector<Player>& others() const = 0;
    // A frame for the client.
    virtual void sendFrame(const TableFrame& frame) = 0;
    void note(const std::string& what) { log_(what); }

    // Seats the four in `room`; the client's own frame comes first, as it learns its seat
    // from it.
    void seatAll(const Room& room);
    // Deals the shuffle `seed` with the trump of `setup` and sends the client its cards.
    void dealHand(const DealSetup& setup, std::uint32_t seed);
    // Logs the stand-ins' hands and the kitty.
    void noteHands();
    // The seat's cards in the current deal.
    const std::vector<CardValue>& handOf(int seat) const;
    // The kitty goes to `banker`, with `seconds` for the bury, and is logged with the trump as
    // `trumpText`; false when the hand refuses.
    bool giveKittyTo(int banker, int seconds, const std::string& trumpText);
    // The banker buries `cards` (the copies of `prefer` first) and the table says so; false
    // when the hand refuses.
    bool buryCards(const std::vector<CardValue>& cards, const std::vector<CardValue>& prefer);
    // The banker leads the first trick, with `seconds` for each turn; false, with the refusal
    // logged after `refused`, when the hand cannot start its tricks.
    bool openTricks(int seconds, const std::string& refused);
    // Logs a hand's result.
    void noteResult(const HandResult& r);
    // The player at seat flag `seat`: a stand-in, else the client.
    const Player& playerAt(int seat) const;
    // Each record of a result carries its player's level (1..40, as the seated frame names it);
    // the card levels the sides gained stay in the table's own lines.
    void giveLevels(HandResult& r) const;
    // The check byte of a turn given to `seat`: a new one for the client, 0 for the others.
    int turnCheck(int seat);
    // The check byte of the client's turn.
    int optcheck() const { return optcheck_; }
    // `check` is the check byte of one of the client's earlier turns.
    bool pastCheck(int check) const;
    // A line, phrase or emoticon of the client: the stand-ins it reaches hear it, and it comes
    // back to the client as to everybody.
    void clientChats(const std::uint8_t* frame) override;

    Player me_;  // the client, with its account
    Echo echo_;
    Log log_;
    DealtCards cards_;
    Hand hand_;
    Declaring declaring_;
    int banker_ = 0;  // seat flag; 0 while none is known

  private:
    int optcheck_ = 0;
    int turns_ = 0;                // the client's turns so far
    std::vector<int> pastChecks_;  // the check bytes of the client's earlier turns
};

}  // namespace peer
