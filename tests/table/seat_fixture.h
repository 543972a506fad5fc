// A laid-out table over the fakes, with the pictures the seats show and builders of the
// seating and leaving frames.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundations/frame.h"
#include "protocol/dispatcher.h"
#include "protocol/link_fixture.h"
#include "support/pictures.h"

namespace seattest {

using foundations::Frame;
using linktest::MakeFrame;

// A player as the server seats it.
struct Player {
    std::uint8_t seat = 1;  // seat flag
    std::string account = "bob";
    std::string name = "Bob";
    std::uint8_t sex = 1;
    std::uint64_t coin = 30000;
    std::string figure = "m1";
    std::uint8_t vip = 0;
    std::string tag = "VIP";
    bool ready = false;
    std::int32_t wealth = 0;
    std::uint8_t ownSeat = 4;  // byte 6: the receiver's seat flag
    std::uint8_t props = 0;    // byte 255: 0 allows the props plug-in
};

inline void putLe(Frame& f, std::size_t at, std::uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) f[at + static_cast<std::size_t>(i)] = (v >> (8 * i)) & 0xFF;
}

inline void putBytes(Frame& f, std::size_t at, const std::string& s) {
    for (std::size_t i = 0; i < s.size(); ++i) f[at + i] = static_cast<std::uint8_t>(s[i]);
}

// The tag is written as GBK pairs, as the server writes it.
inline Frame SeatFrame(const Player& p) {
    foundations::FrameBuilder b;
    b.command(20).byte(6, p.ownSeat).byte(64, p.sex).byte(208, p.ready ? 1 : 0);
    b.byte(209, p.vip).byte(226, p.seat).byte(255, p.props);
    b.text(16, 48, p.name);
    b.text(184, 208, p.tag);
    Frame f = b.frame();
    putBytes(f, 48, p.figure);
    putBytes(f, 168, p.account);
    putLe(f, 96, p.coin, 8);
    putLe(f, 234, static_cast<std::uint32_t>(p.wealth), 4);
    return f;
}

// Command 21 for an account.
inline Frame LeftFrame(const std::string& account, std::uint8_t byte11 = 0) {
    Frame f = MakeFrame(21, {{11, byte11}});
    putBytes(f, 16, account);
    return f;
}

// Command 23 for an account.
inline Frame ReadyFrame(const std::string& account, std::uint8_t byte15 = 1) {
    Frame f = MakeFrame(23, {{15, byte15}});
    putBytes(f, 16, account);
    return f;
}

class SeatTest : public linktest::LinkFixture {
  protected:
    SeatTest() {
        auto& r = tc.resources;
        for (int id = 240; id <= 259; ++id) r.add("GIF", id, fakes::gifHeader(70, 62));
        for (int id = 280; id <= 282; ++id) r.add("GIF", id, fakes::gifHeader(70, 29));
        for (int id = 822; id <= 850; ++id) r.add("GIF", id, fakes::gifHeader(20, 20));
    }

    void decode(const Frame& f) { protocol::MsgDecode(c, f); }

    // Seats the four players of flags 1, 2, 4 (the own seat) and 8.
    void seatFour(std::uint8_t readyOthers = 0) {
        decode(SeatFrame({.seat = 1, .account = "ann", .name = "Ann", .ready = readyOthers != 0}));
        decode(SeatFrame({.seat = 2, .account = "ben", .name = "Ben", .ready = readyOthers != 0}));
        decode(SeatFrame({.seat = 8, .account = "cid", .name = "Cid", .ready = readyOthers != 0}));
        decode(SeatFrame({.seat = 4, .account = "Li", .name = "Li"}));
    }

    std::vector<std::string> sysLine() { return c.MainForm().Sysmsg[0].items(); }
    bool minimisedHall() const {
        for (const auto& m : tc.lobby.posted)
            if (m.msg == protocol::WM_SYSCOMMAND && m.wParam == protocol::SC_MINIMIZE)
                return true;
        return false;
    }
    // Runs a decoder that must end the program; returns why.
    std::string decodeEnds(const Frame& f) {
        try {
            decode(f);
        } catch (const platform::ProgramEnded& e) {
            return e.reason;
        }
        ADD_FAILURE() << "the program did not end";
        return {};
    }
};

}  // namespace seattest
