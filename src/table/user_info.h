// The player-information record of a seat, filled from the player-seated frame.
#pragma once

#include "foundations/frame.h"
#include "table/state.h"

namespace table {

// Fills every field of the record from a command-20 frame's bytes 16 onward; voiceSex is left
// as it is. Every position lies inside the frame and every byte decodes to some text, so it
// cannot fail; counters are 32-bit two's complement, amounts unsigned 64-bit as doubles.
void ParseUserInfo(DetailRec& Dinfo, const foundations::Frame& msg);

}  // namespace table
