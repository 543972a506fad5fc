// The play check: decides whether the raised cards may be played (as the trick's lead or as a
// follow), encodes an accepted play as command 7 and moves it out of the hand.
#pragma once

#include <span>

#include "app/client_fwd.h"
#include "cards/state.h"

namespace cards {

void judgechupai(app::Client& client);

// Writes the groups of `cards` (singles, pairs, tractors, lowest face first) from byte `start`,
// walking the effective faces 2..top of the analysis the State holds for `cards`. Returns the
// position after the last byte written.
int FormatSend(const State& st, Frame& frame, std::span<const CardValue> cards, int top, int start);

// The check alone, without touching the table: whether the selection may be played against the
// State's lead (or as a lead), and the command-7 frame it would queue. `hand` is the own hand in
// hand order, `selection` the raised cards in hand order. `frameEnd` is the position after the
// last byte written.
struct PlayVerdict {
    bool accepted = false;
    Frame frame{};
    int frameEnd = 0;
};
PlayVerdict checkPlay(State& st, bool lead, std::uint8_t seatFlag, std::span<const CardValue> hand,
                      std::span<const CardValue> selection);

}  // namespace cards
