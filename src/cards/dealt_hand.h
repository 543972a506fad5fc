// The dealt hand: the deal's cards stored into the own hand, and the animation that lays them
// out one by one while offering the declarations the cards shown so far allow.
#pragma once

#include "app/client_fwd.h"
#include "foundations/frame.h"

namespace cards {

// Stores the deal's cards (byte 8 the count, the cards from byte 16) into the own hand, binds
// slot i of every seat to image i and arms the animation's timer. A count above the hand's 33
// slots stores nothing.
void JiePai(app::Client& client, const foundations::Frame& frame);
// The animation's timer, 350 ms after the deal: lays the dealt cards, at most 25.
void tmrJiePai_Timer(app::Client& client);
// Lays the first `count` cards of the own hand 200 ms apart, re-sorting after every third and
// offering declarations after each; g_bDealAbort stops it. The seat is always the own one.
void firstfapai(app::Client& client, int seat, int count);

}  // namespace cards
