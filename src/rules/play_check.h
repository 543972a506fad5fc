// The play check: whether a selection may be played (as the trick's lead or as a follow), and
// the command-7 frame that carries an accepted play.
#pragma once

#include <cstdint>
#include <span>

#include "foundations/frame.h"
#include "rules/analysis.h"
#include "rules/card.h"
#include "rules/trick_lead.h"

namespace rules {

// Writes the groups of `cards` (singles, pairs, tractors, lowest face first) from byte `start`,
// walking the effective faces 2..top of `analysis`, the analysis of `cards`. Returns the
// position after the last byte written (writes past byte 271 are dropped but counted).
int FormatSend(const Trump& trump, const Analysis& analysis, foundations::FrameBuilder& frame,
               std::span<const CardValue> cards, int top, int start);

struct PlayVerdict {
    bool accepted = false;
    Frame frame{};     // command 7, when accepted
    int frameEnd = 0;  // the position after the last byte written
};

// Whether `selection` may be played against `lead` (or as the lead, when `isLead`), and the
// command-7 frame it would queue from seat `seatFlag`. `hand` is the own hand in hand order,
// `selection` the raised cards in hand order.
PlayVerdict checkPlay(const Trump& trump, const Lead& lead, bool isLead, std::uint8_t seatFlag,
                      std::span<const CardValue> hand, std::span<const CardValue> selection);

}  // namespace rules
