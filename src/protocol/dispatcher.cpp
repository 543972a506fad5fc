/*
 * Routes each received frame to a decoder. Unless KeepsEchoBytes exempts the command, the frame's
 * bytes 260–261 first become the EchoBytes that outgoing records copy back. A command without its
 * own decoder uses decodeOther, and with neither set the frame is dropped.
 */
#include "protocol/dispatcher.h"

#include <exception>

#include "app/client.h"
#include "protocol/login.h"

namespace protocol {

bool KeepsEchoBytes(std::uint8_t command) {
    return command == 19 || command == 29 || (command >= 71 && command <= 99);
}

void MsgDecode(app::Client& c, const foundations::Frame& message) {
    const std::uint8_t command = message[3];
    if (!KeepsEchoBytes(command))
        c.protocol.link.EchoBytes = {message[260], message[261]};
    const Hooks& hooks = c.protocol.hooks;
    const Decoder& decoder = hooks.decode[command] ? hooks.decode[command] : hooks.decodeOther;
    if (!decoder)
        return;
    try {
        decoder(c, message);
    } catch (const platform::ProgramEnded&) {
        throw;
    } catch (const std::exception& e) {
        // A fault inside a handler: back to the lobby, then the end.
        RestoreHall(c);
        c.runtime().endProgram(1, std::string("fault while handling a frame: ") + e.what());
    }
}

}  // namespace protocol
