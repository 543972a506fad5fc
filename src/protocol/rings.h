// The receive and send rings, the socket's events and the queueing of outgoing frames.
#pragma once

#include <cstddef>
#include <cstdint>

#include "app/client_fwd.h"
#include "foundations/frame.h"

namespace protocol {

struct State;

// Bytes waiting in each ring.
std::int32_t RecvWaiting(const State& p);
std::int32_t SendWaiting(const State& p);

// Queues a frame for the main timer to send: the chat payload of command 19, the check byte
// of command 7 and the echo bytes are written into the caller's frame first.
void SendCommand(app::Client& c, foundations::Frame& frame);
// Appends a finished frame to the send ring and marks it pending. A frame that does not fit
// is dropped (false): unsent frames are never overwritten.
bool QueueFrame(State& p, const foundations::Frame& frame);
// Stamps the echo bytes into `frame` and queues it as QueueFrame does.
bool QueueEchoed(app::Client& c, foundations::Frame& frame);
// Writes g_ChatText (cut to 100 characters) from byte 16 and, with `withName`, the own name
// from byte 217, zeroes the rest and empties g_ChatText. False when there is no chat text.
bool WriteChatPayload(app::Client& c, foundations::FrameBuilder& b, bool withName);

void ResetRingBuffers(State& p);
// Drops the bytes of an incomplete frame at the end of the receive ring; whole frames stay.
void DropPartialFrame(State& p);

// The socket's events.
void Winsock1_DataArrival(app::Client& c, const std::uint8_t* data, std::size_t size);
void Winsock1_Close(app::Client& c);

}  // namespace protocol
