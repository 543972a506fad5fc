// Command 19 received: a line of chat, or a message for the props plug-in.
#include "app/client.h"
#include "chat/chat.h"
#include "economy/props.h"

namespace chat {

namespace {

// Bytes 236..239 (big-endian) mark a message of the props plug-in.
bool isPluginMessage(const foundations::Frame& m) {
    foundations::FrameReader r(m);
    const std::uint32_t marker = r.be32(236);
    return marker == 260 || marker == 272;
}

}  // namespace

void DecodeChatMsg(app::Client& c, const foundations::Frame& message) {
    if (isPluginMessage(message)) {
        if (c.economy.g_PropState > 0)
            economy::Rec_MSG(c, message);
        return;
    }
    ShowChatMessage(c, message);
}

}  // namespace chat
