// The frames the stand-in table sends: a player seated (20), a player ready (23), the deal (1)
// and the trump declaration reports (10), and the log line of any frame the server sends.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "deck.h"
#include "script.h"

namespace peer {

using TableFrame = std::array<std::uint8_t, 272>;
using Echo = std::array<std::uint8_t, 2>;  // bytes 260..261 of every frame sent

// Command 20 for `p` as the client at seat flag `clientSeat` receives it. A player without a
// name shows its account.
TableFrame seatedFrame(const Player& p, int clientSeat, const Room& room, Echo echo);
// Command 23: the player with `account` is ready.
TableFrame readyFrame(const std::string& account, Echo echo);
// Command 1: the client's `hand` (at most 33 cards) with the deal's fields.
TableFrame dealFrame(const DealSetup& deal, const std::vector<CardValue>& hand, Echo echo);
// Command 10 reporting a declaration of `cards` cards (1, 2) of `suit` by seat `declarer`.
// Without `offer` byte 15 is 9: the client is offered no buttons.
TableFrame declarationFrame(int cards, int face, int kind, int suit, int banker, int declarer,
                            bool offer, Echo echo);
// Command 10 opening a counter-declaring turn for seat `seat`; `suit` is the trump suit in force.
TableFrame turnFrame(int seat, int suit, int banker, Echo echo);
// Command 10 reporting that nobody declared: the hand has no trump suit.
TableFrame noDeclarationFrame(int trumpRank, int banker, Echo echo);

// The log line of a frame the server sends: its command and main fields.
std::string describeSent(const std::uint8_t* frame);

// Text of single-byte bytes for the log: printable ASCII as is, other bytes as \xNN.
std::string printableBytes(const std::string& bytes);

}  // namespace peer
