// The table's commands: the deal, the start countdown, continuing or leaving, and the seats.
#pragma once

#include "app/client_fwd.h"
#include "foundations/frame.h"

namespace table {

void DecodeDeal(app::Client& c, const foundations::Frame& message);             // 1
void DecodeStartCountdown(app::Client& c, const foundations::Frame& message);   // 13
void DecodeContinueOrLeave(app::Client& c, const foundations::Frame& message);  // 16
void DecodeSitDown(app::Client& c, const foundations::Frame& message);          // 20
void DecodePlayerLeft(app::Client& c, const foundations::Frame& message);       // 21
void DecodeKickOut(app::Client& c, const foundations::Frame& message);          // 22
void DecodePlayerReady(app::Client& c, const foundations::Frame& message);      // 23

}  // namespace table
