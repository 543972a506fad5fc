// A received chat frame shown: the chat line in the history and the strip under the table, a
// quick phrase's bubble and voice, an emoticon over the sender's seat.
#include <cmath>

#include "app/client.h"
#include "cards/seats.h"
#include "chat/chat.h"
#include "chat/filt_chat.h"
#include "chat/speak_box.h"
#include "foundations/helpers.h"
#include "foundations/numbers.h"
#include "foundations/sysmsg.h"
#include "media/effects.h"
#include "media/sound.h"
#include "protocol/link_updates.h"

namespace chat {

namespace {

// The seats' emoticons on the table, designed pixels of relative seats 0..3.
constexpr double kEmoticonAt[4][2] = {{510, 441}, {197, 341}, {452, 165}, {752, 262}};
constexpr double kEmoticonSide = 65;

// A bubble's fade: target opacity, fade-in and fade-out steps, ticks of holding (in steps).
constexpr int kBubbleAlpha = 210;
constexpr int kBubbleStep = 8;
constexpr int kBubbleFadeStep = 4;
constexpr int kBubbleHold = 2000;

void replaceAll(std::string& text, const std::string& from, const std::string& to) {
    if (from.empty())
        return;
    std::string out;
    std::size_t at = 0;
    for (std::size_t hit = text.find(from); hit != std::string::npos; hit = text.find(from, at)) {
        out.append(text, at, hit - at).append(to);
        at = hit + from.size();
    }
    out.append(text, at, std::string::npos);
    text.swap(out);
}

// The text of phrase `number` in the own phrase list, "" when there is none.
std::string phraseText(app::Client& c, const ChatMsg& m) {
    if (m.kind != kChatPhrase)
        return {};
    return c.huifu().List1.List(static_cast<int>(m.number) - 1);
}

// The phrase in the sender's bubble, with the sender's voice; the chat line follows.
void showPhrase(app::Client& c, const ChatMsg& m, int st) {
    const std::string phrase = phraseText(c, m);
    auto& f = c.MainForm();
    if (phrase.empty() || f.windowState != ui::WindowState::Normal)
        return;
    ShowSpeakBox(c, st);
    if (f.Chat.Visible && f.Chat.Enabled)
        f.FocusedControl = f.Chat.Name;
    if (SpeakBox* box = FindSpeakBox(c, st)) {
        box->Show();
        showMe(c, *box, st, phrase, kBubbleAlpha, kBubbleStep, kBubbleFadeStep, kBubbleHold);
    }
    if (media::SoundOn(c)) {
        const foundations::DetailRec& d = c.foundations.Detail[static_cast<std::size_t>(st)];
        const std::string file =
            PhraseVoiceFile(media::PhraseVoiceDir(c), d.voice, d.sex, m.number);
        if (!file.empty())
            media::PlayMp3(c, file, st, 0);
    }
}

void showOthersEmoticon(app::Client& c, const ChatMsg& m, int st) {
    for (int s = 0; s <= 3; ++s) PlaceSeatEmoticon(c, s);
    if (m.number < 1 || m.number > kEmoticons)
        return;
    ShowSeatEmoticon(c, st, m.number);
    c.chat.DBQS_flag = true;
    c.chat.DBQS_Num = 0;
    // Restarts a running blink; starts none.
    protocol::RestartChatBlink(c);
}

void addChatLine(app::Client& c, const ChatMsg& m, int st) {
    const int own = cards::OwnSeatFlag(c);
    const auto& detail = c.foundations.Detail;
    const std::string& ownName = detail[0].username;
    std::string line;
    if (m.whisper != 0) {
        const int t = ChatRelativeSeat(m.whisper, own);
        line = detail[static_cast<std::size_t>(st)].username + "对" +
               detail[static_cast<std::size_t>(t)].username + "说道： " + m.text;
        if (st == 0)
            replaceAll(line, ownName, "你");
        if (t == 0)
            replaceAll(line, ownName, "你");
    } else {
        // The sender put its name and "说道： " in front already.
        line = m.text;
        if ((m.seat & 15) != 0 && st == 0)
            replaceAll(line, ownName, "你");
    }
    line = FilterChat(line);

    ui::ListBox& history = c.Talk().Text1;
    foundations::AddWrappedText(history, line, 44);
    if (history.ListCount() > 0)
        history.TopIndex = history.ListCount() - 1;
    foundations::PutSysmsgLine(c, line);

    if (st > 0) {
        protocol::StartChatBlink(c);
    }
}

}  // namespace

int ChatRelativeSeat(int seatFlag, int ownSeat) {
    return (foundations::GetLog2(static_cast<std::int16_t>(seatFlag)) + 4 -
            foundations::GetLog2(static_cast<std::int16_t>(ownSeat))) %
           4;
}

std::string PhraseVoiceFile(const std::string& dir, const std::string& voice, int sex, int number) {
    const auto value = foundations::WholeNumber(voice, foundations::NumberRules::kStrict);
    if (!value)
        return {};
    const double v = std::trunc(std::trunc(*value) / 10);  // the tens of its integer part
    return dir + "v" + foundations::DigitsText(v) + "0" + std::to_string(sex) + "01" +
           foundations::TwoDigits(number) + ".mp3";
}

std::span<const std::uint8_t> EmoticonBytes(app::Client& c, int number) {
    if (number < 1 || number > kEmoticons)
        return {};
    const auto* bytes = c.svc.resources.find("GIF", kEmoticonPicture + number);
    return bytes ? *bytes : std::span<const std::uint8_t>{};
}

void PlaceSeatEmoticon(app::Client& c, int seat) {
    auto& f = c.MainForm();
    media::ucAniGIF& face = f.ucAni_BBQS[seat];
    const double sx = c.foundations.g_ScaleX, sy = c.foundations.g_ScaleY;
    face.Left = kEmoticonAt[seat][0] * sx;
    face.Top = kEmoticonAt[seat][1] * sy;
    face.Height = kEmoticonSide * sy;
    face.Width = kEmoticonSide * sx;
    f.Pic1.bringToFront(face);
}

void ShowSeatEmoticon(app::Client& c, int seat, int number) {
    auto& f = c.MainForm();
    media::ucAniGIF& face = f.ucAni_BBQS[seat];
    face.LoadAnimatedGIF_Array(EmoticonBytes(c, number));
    face.Visible = true;
    f.Pic1.bringToFront(face);
}

void ShowChatMessage(app::Client& c, const foundations::Frame& frame) {
    const std::optional<ChatMsg> read = ReadChatMsg(frame);
    if (!read)
        return;
    ChatMsg m = *read;
    // The sender's seat by its name, when the name is one of the table's; else byte 6.
    if (!m.name.empty()) {
        if (const auto flag = cards::SeatFlagOfAccount(c, m.name))
            m.seat = *flag;
    }
    const int own = cards::OwnSeatFlag(c);
    const int st = ChatRelativeSeat(m.seat & 15, own);
    const bool phrase = m.kind == kChatPhrase || m.kind == kChatPhrase2;
    const bool emoticon = m.kind == kChatEmoticon;

    // Without the own seat an emoticon can be placed nowhere, not even as the own one.
    if (own == 0 && emoticon)
        return;
    if (own != 0 && st != 0) {
        if (phrase) {
            showPhrase(c, m, st);
        } else if (emoticon) {
            showOthersEmoticon(c, m, st);
            return;
        }
    } else if (st == 0) {
        if (phrase) {
            showPhrase(c, m, st);
        } else if (emoticon) {
            // The picker showed it when it was sent.
            foundations::ShowSysMsg(c, "您使用动态表情，消耗50金币!");
            return;
        }
    }
    addChatLine(c, m, st);
}

}  // namespace chat
