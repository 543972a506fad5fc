// Chat: the chat command, the speech bubbles and the seats' emoticons.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "app/client_fwd.h"
#include "foundations/frame.h"

namespace chat {

// The kinds of a chat frame (byte 9).
enum ChatKind : std::uint8_t {
    kChatText = 0,
    kChatPhrase = 1,
    kChatPhrase2 = 2,
    kChatEmoticon = 3
};
// Emoticon n (1..kEmoticons) is the animated GIF picture kEmoticonPicture + n.
inline constexpr int kEmoticons = 18;
inline constexpr int kEmoticonPicture = 789;

// A chat frame as it is read.
struct ChatMsg {
    std::uint8_t seat = 0;     // byte 6: the sender's seat flag
    std::uint8_t kind = 0;     // byte 9
    std::uint8_t whisper = 0;  // byte 11: the seat flag of the one addressed, 0 for all
    std::uint8_t number = 0;   // byte 15: the phrase or emoticon number
    std::string text;          // bytes 16..215, GBK
    std::string name;          // bytes 217..232, GBK: the sender's account
};

// Reads the fields of a chat frame. The text ends at its first zero byte or at byte 215; a
// double-byte character's lead byte without its trail byte inside the field is left out.
std::optional<ChatMsg> ReadChatMsg(const foundations::Frame& frame);
// A seat flag's place relative to the own seat flag (0 the own seat, 1 the next, ...).
int ChatRelativeSeat(int seatFlag, int ownSeat);
// The file of a quick phrase's voice: `dir` & "v" & (voice \ 10) & "0" & sex & "01" & the
// phrase number in two digits & ".mp3"; empty when the voice is not a number.
std::string PhraseVoiceFile(const std::string& dir, const std::string& voice, int sex, int number);

// Command 19.
void DecodeChatMsg(app::Client& c, const foundations::Frame& message);
// Shows a received chat frame: the line, quick phrase or emoticon, and the unread blink.
void ShowChatMessage(app::Client& c, const foundations::Frame& frame);

// The speech bubbles over the seats: hidden with the main window, shown again where they
// were, unloaded when the table is left.
void HideSpeakBoxes(app::Client& c);
void ResetSpeakBoxes(app::Client& c);
void UnloadSpeechBubbles(app::Client& c);

// The main timer's emoticon step: the seats' emoticons go after 3 s; the tick that counts
// them.
void ExpireSeatEmoticons(app::Client& c);
// Whether no seat shows an emoticon waiting to expire.
bool SeatEmoticonsAtRest(const app::Client& c);
void CountEmoticonTick(app::Client& c);
// Leaving the table: no emoticon shown or counted, the picker's gap over.
void ForgetEmoticons(app::Client& c);
// The four seats' emoticon animations cleared.
void ClearSeatEmoticons(app::Client& c);
// Places the seat's emoticon control over the seat, in front.
void PlaceSeatEmoticon(app::Client& c, int seat);
// Shows emoticon `number` (1..18) playing in the seat's emoticon control, in front.
void ShowSeatEmoticon(app::Client& c, int seat, int number);
// The bytes of emoticon `number`'s picture; empty when there is none.
std::span<const std::uint8_t> EmoticonBytes(app::Client& c, int number);

// Connects the chat windows' loads, and the main window's chat controls once it is loaded.
void wireChat(app::Client& c);
void wireMainFormChat(app::Client& c);

}  // namespace chat
