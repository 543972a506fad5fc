// The frames the client sends at a scripted table, read and checked against the frames its
// own rules make: its ready (16), its declaration or pass (10), its bury (4) and its plays (7).
// Each check returns "" for the frame the client's rules make, or what differs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "hand.h"
#include "table_frames.h"

namespace peer {

// Its ready: byte 6 its seat, byte 15 = 1, every other byte 0 but the echo bytes.
std::string checkReady(const std::uint8_t* frame, int seat, Echo echo);

// The head of its declaration or pass: byte 6 its seat and the echo bytes; a pass (byte 8 = 0)
// has bytes 9, 10 and 12 at 0.
std::string checkDeclaration(const std::uint8_t* frame, int seat, Echo echo);

// Its bury: byte 6 its seat, byte 12 the points of the cards, bytes 16..23 the server indexes
// of eight cards it holds in the order of its hand, every other byte 0 but the echo bytes.
// `buried` gets the cards named.
std::string checkBury(const std::uint8_t* frame, int seat, Echo echo, const Hand& hand,
                      std::vector<CardValue>& buried);

// Its play at its turn: byte 7 the check byte the table gave the turn, cards it holds, and
// the very frame the client's play check makes of them (the copies of a card may stand in
// either order). `played` gets the cards named.
std::string checkPlayFrame(const std::uint8_t* frame, int seat, int optcheck, Echo echo,
                           const Hand& hand, std::vector<CardValue>& played);

}  // namespace peer
