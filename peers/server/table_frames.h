// The frames the stand-in table sends: a player seated (20), a player ready (23), the deal (1),
// the trump declaration reports (10), the kitty (3) and its bury (4), the plays of the tricks
// (6), the hand's result (9) and the table going on (16); and the log line of any frame the
// server sends.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "deck.h"
#include "hand.h"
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

// Command 3: the kitty goes to `banker`, with `seconds` for its countdown. `kitty` holds the
// eight cards in the banker's own frame and nothing in the others'.
TableFrame kittyFrame(int banker, int seconds, const std::vector<CardValue>& kitty, Echo echo);
// Command 4: the cards `banker` buried, by their server indexes.
TableFrame buryFrame(int banker, const std::vector<CardValue>& cards, Echo echo);
// Command 6 without cards: `leader` leads the first trick. `optcheck` is the check byte of the
// client's turn (0 when another seat leads); `seconds` the turn's countdown.
TableFrame firstTurnFrame(int leader, int optcheck, int seconds, Echo echo);
// Command 6 reporting a play, with the turn after it.
TableFrame trickFrame(const TablePlay& play, int optcheck, int seconds, Echo echo);
// Command 9: the hand's result.
TableFrame resultFrame(const HandResult& result, Echo echo);
// Command 16 of kind 0: the table goes on. `shuffle` sets byte 11, `offer` byte 13 (the
// seat-change offer shown now); `wealth` the room's wealth multiplier.
TableFrame continueFrame(bool shuffle, bool offer, std::int32_t wealth, Echo echo);

// Command 19 of a stand-in's say (kind 0), phrase (kind 1) or emoticon (kind 3): the stand-in's
// seat in byte 6, the seat whispered to in byte 11, the number in byte 15, the text as its client
// writes it (chatText; a zero character for an emoticon) and, for phrases and emoticons, its
// account from byte 217.
TableFrame chatFrame(const Player& from, const Step& step, Echo echo);
// A client's command 19 as the table relays it to everybody: the sender's seat in byte 6 and the
// table's echo bytes, the rest as the client sent it.
TableFrame relayedChat(const std::uint8_t* frame, int seat, Echo echo);

// The log line of a client's chat frame (command 19): its kind, who it goes to, who of
// `others` hears it and its text: `client chat line to all number=0 heard by seat=2,4,8
// text="..."`.
std::string clientChatNote(const std::uint8_t* frame, const std::vector<Player>& others);

// A player's level of 1..40 from its level caption ("第三级" is 3), as the result records
// carry it; 0 for a caption that names none.
int levelNumber(const std::string& caption);

// The log line of a frame the server sends: its command and main fields.
std::string describeSent(const std::uint8_t* frame);

// Text of single-byte bytes for the log: printable ASCII as is, other bytes as \xNN.
std::string printableBytes(const std::string& bytes);

}  // namespace peer
