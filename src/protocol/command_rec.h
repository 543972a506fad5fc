// The command record and its sender: a small record turned into a frame and queued.
#pragma once

#include <array>
#include <cstdint>

#include "app/client_fwd.h"

namespace protocol {

struct CommandRec {
    std::int16_t cmd = 0;
    std::uint8_t spare = 0;
    std::uint8_t seatFlag = 0;
    std::uint8_t checkByte = 0;
    std::array<std::int16_t, 4> param{};
};

// Builds the frame of a record (with the chat text and the own name for command 19) and queues
// it like SendCommand. A chat record without chat text queues nothing.
void SendCommandRec(app::Client& c, const CommandRec& rec);

}  // namespace protocol
