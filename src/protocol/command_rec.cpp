/*
 * Turns a CommandRec into a frame and queues it: the command in bytes 2–3, the three flag bytes at
 * 5–7, four parameters big-endian in bytes 8–15, and the echo bytes last received from the server
 * at 260–261.
 */
#include "protocol/command_rec.h"

#include "app/client.h"
#include "protocol/rings.h"

namespace protocol {

using foundations::FrameBuilder;

void SendCommandRec(app::Client& c, const CommandRec& rec) {
    State& p = c.protocol;
    FrameBuilder b;
    b.command(static_cast<std::uint16_t>(rec.cmd));
    b.byte(5, rec.spare).byte(6, rec.seatFlag).byte(7, rec.checkByte);
    for (std::size_t i = 0; i < rec.param.size(); ++i) {
        // Negative values go out as their 16-bit two's complement.
        b.be16(8 + 2 * i, static_cast<std::uint16_t>(rec.param[i]));
    }
    // Byte 3 holds the command's low byte. For command 19, a first parameter of 1 to 3 sets the
    // flag passed to WriteChatPayload, and a false result drops the record.
    if (b.frame()[3] == 19) {
        const std::int16_t kind = rec.param[0];
        if (!WriteChatPayload(c, b, kind >= 1 && kind <= 3))
            return;
    }
    b.byte(260, p.link.EchoBytes[0]).byte(261, p.link.EchoBytes[1]);
    QueueFrame(p, b.frame());
}

}  // namespace protocol
