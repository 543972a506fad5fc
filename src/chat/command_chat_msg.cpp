// Command 19 received: a line of chat, or a message for the props plug-in.
#include "app/client.h"
#include "chat/chat.h"
#include "economy/props.h"
#include "platform/gbk.h"

namespace chat {

namespace {

constexpr std::size_t kTextAt = 16;
constexpr std::size_t kTextEnd = 216;  // the text lies in bytes 16..215
constexpr std::size_t kNameAt = 217;
constexpr std::size_t kNameSize = 16;  // bytes 217..232

// Bytes 236..239 (big-endian) mark a message of the props plug-in.
bool isPluginMessage(const foundations::Frame& m) {
    foundations::FrameReader r(m);
    const std::uint32_t marker = r.be32(236);
    return marker == 260 || marker == 272;
}

// The text's bytes: a byte below 128 is a character, one of 128 or more leads a pair with the
// byte after it. A lead byte whose trail would be a zero or lie past the field ends the text.
std::string textBytes(foundations::FrameReader& r) {
    std::string bytes;
    std::size_t at = kTextAt;
    while (at < kTextEnd) {
        const std::uint8_t b = r.byte(at);
        if (b == 0)
            break;
        if (b < 128) {
            bytes += static_cast<char>(b);
            ++at;
            continue;
        }
        const std::uint8_t trail = at + 1 < kTextEnd ? r.byte(at + 1) : 0;
        if (trail == 0)
            break;
        bytes += static_cast<char>(b);
        bytes += static_cast<char>(trail);
        at += 2;
    }
    return bytes;
}

}  // namespace

std::optional<ChatMsg> ReadChatMsg(const foundations::Frame& frame) {
    foundations::FrameReader r(frame);
    ChatMsg m;
    m.seat = r.byte(6);
    m.kind = r.byte(9);
    m.whisper = r.byte(11);
    m.number = r.byte(15);
    m.text = platform::fromGbk(textBytes(r));
    m.name = r.text(kNameAt, kNameSize);
    if (!r.ok())
        return std::nullopt;
    return m;
}

void DecodeChatMsg(app::Client& c, const foundations::Frame& message) {
    if (isPluginMessage(message)) {
        if (economy::PropsLoaded(c))
            economy::Rec_MSG(c, message);
        return;
    }
    ShowChatMessage(c, message);
}

}  // namespace chat
