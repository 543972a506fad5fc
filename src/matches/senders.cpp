// The match frames to the server: sign-up, ranking and server-time requests. Every match and
// prize frame is queued through SendMatchCmd; one that does not fit the send ring is dropped,
// as for every other sender.
#include <algorithm>

#include "app/client.h"
#include "foundations/commands.h"
#include "matches/matches.h"
#include "protocol/rings.h"

namespace matches {

namespace {

// A tick that reads as "pending": never 0.
std::int64_t markTick(app::Client& c) {
    return std::max<std::int64_t>(c.runtime().nowMs(), 1);
}

bool sendWithId(app::Client& c, std::uint8_t command, std::int32_t id) {
    // The frame carries ids 0..2147483647; a negative id names no match.
    if (id < 0)
        return false;
    foundations::FrameBuilder b;
    b.byte(3, command).le32(16, static_cast<std::uint32_t>(id));
    foundations::Frame frame = b.frame();
    return SendMatchFrame(c, frame);
}

}  // namespace

bool SendMatchFrame(app::Client& c, foundations::Frame& frame) {
    return protocol::QueueEchoed(c, frame);
}

void SendMatchCmd(app::Client& c, foundations::Frame& frame) {
    SendMatchFrame(c, frame);
}

void SendSignUp(app::Client& c, std::int32_t id) {
    sendWithId(c, foundations::cmd::SignUp, id);
}

void SendGetSort(app::Client& c, std::int32_t id) {
    sendWithId(c, foundations::cmd::MatchRanking, id);
}

void SendGetServerTime(app::Client& c) {
    foundations::FrameBuilder b;
    b.byte(3, foundations::cmd::TimeSync);
    foundations::Frame frame = b.frame();
    if (SendMatchFrame(c, frame))
        c.matches.g_TimeAskTick = markTick(c);
}

}  // namespace matches
