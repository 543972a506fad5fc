/*
 * Handles the table's chat box. Chat_KeyPress sends the typed line on Enter through sendTypedLine.
 * On Backspace inside the whisper prefix it saves the box and flags the prefix, and Chat_Change,
 * which runs on the edit that follows, cuts it. Tou_Click writes the whisper prefix into the box.
 * The prefix, target seat flag and body live in c.chat and are cleared together once a line goes
 * or the prefix is cut. g_bCanChat is the send gate: a send closes it and starts TimerChat, whose
 * tick opens it again.
 */
#include "chat/chat_input.h"

#include "app/client.h"
#include "cards/seats.h"
#include "chat/chat_text.h"
#include "foundations/helpers.h"
#include "protocol/link_queries.h"
#include "protocol/rings.h"

namespace chat {

namespace {

// Shown in the history when a line comes within 800 ms of the last.
constexpr const char* kTooFast = "（发送消息太快！）";
// Once the history holds more entries than this, the next key press in the box clears it.
constexpr std::size_t kHistoryLimit = 100;

// Enter in the chat box: the typed line goes to the table, unless the gate is closed.
void sendTypedLine(app::Client& c) {
    State& chat = c.chat;
    auto& f = c.MainForm();
    ui::ListBox& history = c.Talk().Text1;
    if (!chat.g_bCanChat) {
        if (!f.Chat.Text.empty()) {
            history.AddItem(kTooFast);
            f.Chat.Text = "";
            history.TopIndex = history.ListCount() - 1;
        }
        return;
    }
    chat.g_bCanChat = false;
    f.TimerChat.setEnabled(true);

    foundations::FrameBuilder b;
    // Byte 6 carries the own seat flag; byte 11 stays zero unless a whisper sets it below.
    b.command(19).byte(6, cards::OwnSeatFlag(c));
    std::string text = f.Chat.Text;
    // Nothing typed, or the whisper prefix alone: nothing goes, box and whisper stay.
    if (text.empty() || foundations::trimBlanks(text) == chat.g_WhisperName)
        return;
    const std::string& ownName = c.foundations.Detail[0].username;
    if (!StartsWith(text, chat.g_WhisperName)) {
        text = ownName + "说道： " + text;
    } else {
        // Example: own name amy, prefix 你对bob说 ：, box 你对bob说 ：hi and no seated target gives
        // amy对bob说 ：hi.
        text = DropFirstChars(text, CharCount(chat.g_WhisperName));
        b.byte(11, static_cast<std::uint8_t>(chat.g_WhisperSeat));
        // Without a seated target everybody reads who was addressed.
        if (chat.g_WhisperSeat == 0)
            text = ownName + DropFirstChars(chat.g_WhisperName, 1) + text;
    }
    chat.g_WhisperName.clear();
    f.Chat.Text = "";
    // The composed text is kept in g_ChatText; the frame built here carries only the command and
    // the seat bytes.
    chat.g_ChatText = text;
    protocol::SendCommand(c, b.frame());
}

}  // namespace

void Chat_KeyPress(app::Client& c, int& keyAscii) {
    if (!protocol::InRoom(c))
        return;
    State& chat = c.chat;
    auto& f = c.MainForm();
    ui::ListBox& history = c.Talk().Text1;
    if (static_cast<std::size_t>(history.ListCount()) > kHistoryLimit)
        history.Clear();
    if (keyAscii == kEnterKey && !c.table.g_bSpectator)
        sendTypedLine(c);
    if (!chat.g_WhisperName.empty() && keyAscii == kBackspaceKey) {
        // Saved before the key edits the box, so Chat_Change can rebuild the body from the text as
        // it was before the deletion.
        chat.SavedChatText = f.Chat.Text;
        // A cursor at or inside the prefix, counted in characters, means this Backspace eats into
        // the prefix.
        if (static_cast<std::size_t>(f.Chat.SelStart.get()) <= CharCount(chat.g_WhisperName))
            chat.bCutWhisper = true;
    }
}

void Chat_Change(app::Client& c) {
    State& chat = c.chat;
    if (!chat.bCutWhisper)
        return;
    chat.bCutWhisper = false;
    auto& box = c.MainForm().Chat;
    box.Text = DropFirstChars(chat.SavedChatText, CharCount(chat.g_WhisperName));
    chat.g_WhisperName.clear();
    chat.g_ChatBody.clear();
    chat.g_WhisperSeat = 0;
    // Puts the cursor at the end, counted in characters rather than bytes.
    box.SelStart = static_cast<int>(CharCount(box.Text));
}

void Chat_GotFocus(app::Client& c) {
    c.chat.g_bChatFocus = true;
}

void Chat_LostFocus(app::Client& c) {
    c.chat.g_bChatFocus = false;
}

// Indexes 1..3 are the other relative seats; a seat with no account name leaves the box unchanged.
void Tou_Click(app::Client& c, int index) {
    if (!protocol::InRoom(c) || index < 1 || index > 3)
        return;
    const auto i = static_cast<std::size_t>(index);
    const std::string& target = c.foundations.Detail[i].username;
    if (target.empty())
        return;
    State& chat = c.chat;
    auto& box = c.MainForm().Chat;
    const std::string prefix = "你对" + target + "说 ：";
    chat.g_ChatBody = box.Text;
    chat.g_WhisperSeat = cards::SeatFlag(c, index);
    // An earlier prefix is replaced, not stacked.
    if (!box.Text.empty() && StartsWith(chat.g_ChatBody, chat.g_WhisperName))
        chat.g_ChatBody = DropFirstChars(chat.g_ChatBody, CharCount(chat.g_WhisperName));
    chat.g_WhisperName = prefix;
    box.Text = prefix + chat.g_ChatBody;
    box.SelStart = static_cast<int>(CharCount(box.Text));
    FocusChatBox(c);
}

void TimerChat_Timer(app::Client& c) {
    c.MainForm().TimerChat.setEnabled(false);
    c.chat.g_bCanChat = true;
}

void FocusChatBox(app::Client& c) {
    auto& f = c.MainForm();
    if (f.Chat.Visible && f.Chat.Enabled)
        f.FocusedControl = f.Chat.Name;
}

}  // namespace chat
