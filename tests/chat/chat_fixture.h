// A laid-out table of four seated players over the fakes, for the chat: the own seat is flag 4;
// flag 8 is the seat on the left (relative 1), flag 1 across (2), flag 2 on the right (3).
// The emoticons are small real animations, emoticon n being 10 + n pixels wide; the bubbles are
// real pictures; the program folder is a fresh folder that may hold a chat.ini.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "chat/chat.h"
#include "chat/speak_box.h"
#include "foundations/frame.h"
#include "media/gif_encoder.h"
#include "platform/files.h"
#include "platform/gbk.h"
#include "protocol/dispatcher.h"
#include "protocol/link_fixture.h"
#include "protocol/rings.h"
#include "support/pictures.h"
#include "support/temp_dir.h"

namespace chattest {

using foundations::Frame;

struct Seat {
    std::uint8_t flag;
    std::string account;
    std::string username;
    std::uint8_t sex;
    std::string voice;
};
inline const Seat kSeats[4] = {{4, "li", "李雷", 1, "20"},
                               {8, "zhou01", "小周", 1, "30"},
                               {1, "mei02", "阿梅", 0, "10"},
                               {2, "chen03", "老陈", 1, "40"}};

// A w x h animation of two frames that loops for ever.
inline std::vector<std::uint8_t> animation(int w, int h) {
    media::GifAnimation a;
    a.width = w;
    a.height = h;
    a.palette = {media::gifColor(255, 255, 255), media::gifColor(255, 200, 0),
                 media::gifColor(200, 40, 40)};
    for (int f = 0; f < 2; ++f) {
        media::GifAnimationFrame frame;
        frame.image.width = w;
        frame.image.height = h;
        frame.image.pixels.assign(static_cast<std::size_t>(w * h),
                                  static_cast<std::uint8_t>(1 + f));
        frame.delayMs = 100;
        a.frames.push_back(frame);
    }
    return media::encodeGifAnimation(a);
}

// A still w x h bubble: index 0 transparent around a body of colour 1 inset by two pixels.
inline std::vector<std::uint8_t> bubble(int w, int h) {
    media::GifIndexedImage img;
    img.width = w;
    img.height = h;
    img.pixels.assign(static_cast<std::size_t>(w * h), 0);
    for (int y = 2; y < h - 2; ++y)
        for (int x = 2; x < w - 2; ++x) img.pixels[static_cast<std::size_t>(y * w + x)] = 1;
    return media::encodeGifImage(img, {media::gifColor(0, 0, 0), media::gifColor(255, 250, 240)},
                                 std::uint8_t{0});
}

// A chat frame as the server relays it.
struct In {
    std::uint8_t seat = 0;
    std::uint8_t kind = 0;
    std::string text = {};
    std::string name = {};
    std::uint8_t whisper = 0;
    std::uint8_t number = 0;
};
inline Frame ChatFrame(const In& in) {
    foundations::FrameBuilder b;
    b.command(19).byte(6, in.seat).byte(9, in.kind).byte(11, in.whisper).byte(15, in.number);
    b.text(16, 216, in.text);
    b.text(217, 233, in.name);
    return b.frame();
}

class ChatTest : public linktest::LinkFixture {
  protected:
    ChatTest() {
        ::setenv("RAVOLT_HOME", home.c_str(), 1);
        for (int s = 0; s < 4; ++s) {
            const auto i = static_cast<std::size_t>(s);
            c.cards.custom[i].seat = kSeats[s].flag;
            c.cards.custom[i].name = kSeats[s].account;
            auto& d = c.foundations.Detail[i];
            d.username = kSeats[s].username;
            d.sex = kSeats[s].sex;
            d.voice = kSeats[s].voice;
            d.coin = 20000;
        }
        p.link.g_bInRoom = true;
        p.link.EchoBytes = {0x12, 0x34};
        c.chat.g_bCanChat = true;
        c.media.g_PkSoundDir = "/pk/";
        tc.audio.openDevice();
        auto& r = tc.resources;
        for (int n = 1; n <= 18; ++n)
            r.add("GIF", chat::kEmoticonPicture + n, animation(10 + n, 20));
        const int sizes[4][2] = {{174, 92}, {198, 92}, {208, 104}, {208, 104}};
        for (int s = 0; s < 4; ++s)
            r.add("GIF", chat::kSpeakBoxPicture + s, bubble(sizes[s][0], sizes[s][1]));
        for (int id : {450, 451, 768, 782, 784, 786, 788, 882, 884, 885, 886, 888, 889})
            r.add("GIF", id, fakes::gifHeader(30, 15));
        auto& f = c.MainForm();
        f.windowState = ui::WindowState::Normal;
        f.Move(100, 50, 1024, 768);
        f.Pic1.Move(0, 0, 1024, 768);
    }
    ~ChatTest() override { ::unsetenv("RAVOLT_HOME"); }

    // Writes chat.ini in the program folder as GBK.
    void writePhrases(const std::string& utf8) {
        const std::string gbk = platform::toGbk(utf8);
        platform::writeFile(platform::joinPath(home, "chat.ini"), gbk.data(), gbk.size());
    }
    // The usual phrase file: three phrases.
    void writeThreePhrases() {
        writePhrases("[Phrase1]\r\nnum=3\r\n1=你好\r\n2=快出牌吧，时间不等人\r\n3=再见\r\n");
    }

    void receive(const In& in) { protocol::MsgDecode(c, ChatFrame(in)); }

    // The frames waiting in the send ring, oldest first.
    std::vector<Frame> queued() const {
        std::vector<Frame> out;
        std::int32_t at = p.ring.g_SendRead;
        while (at != p.ring.g_SendWrite) {
            Frame f;
            for (std::size_t i = 0; i < f.size(); ++i)
                f[i] = p.SendRing[static_cast<std::size_t>(at) + i];
            out.push_back(f);
            at = (at + static_cast<std::int32_t>(f.size())) % protocol::kRingSize;
        }
        return out;
    }

    // A chat frame as this client sends it: the text (GBK) from byte 16, the own account from
    // byte 217 when `named`, the echo bytes.
    Frame expectedFrame(std::uint8_t kind, std::uint8_t whisper, std::uint8_t number,
                        const std::string& text, bool named) const {
        foundations::FrameBuilder b;
        b.command(19).byte(6, 4).byte(9, kind).byte(11, whisper).byte(15, number);
        b.text(16, 272, text);
        if (named)
            b.text(217, 233, "li");
        b.byte(260, 0x12).byte(261, 0x34);
        return b.frame();
    }

    std::vector<std::string> history() { return c.Talk().Text1.items(); }
    std::string strip(int line) { return c.MainForm().Sysmsg[line].List(0); }
    bool blinking() const { return p.blink.g_bChatBlink && p.blink.g_ChatBlinkCount == 8; }

    const support::TempDir folder{"ravolt-chat"};
    std::string home = folder.path;
};

}  // namespace chattest
