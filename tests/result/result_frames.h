// Hand-result frames (command 9) built from a few fields, and a table laid out to receive them.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "foundations/frame.h"
#include "protocol/link_fixture.h"
#include "result/hand_result.h"
#include "support/pictures.h"
#include "support/temp_dir.h"

namespace resulttest {

using foundations::Frame;

// One seat record of the frame.
struct Rec {
    std::uint8_t seat = 1;  // seat flag
    std::uint8_t tablePoints = 0;
    std::uint8_t kittyPoints = 0;
    std::uint8_t multiplier = 0;
    std::uint16_t total = 0;
    std::uint8_t role = 0;
    std::uint8_t throws = 0;
    std::uint64_t amount = 0;
    std::uint8_t result = 0;
    std::uint8_t level = 0;
    std::uint64_t second = 0;
};

struct Hand {
    std::uint32_t base = 200;
    std::uint8_t mode = 1;
    std::uint8_t levelState = 0;
    std::uint8_t currency = 1;
    std::uint8_t cap = 0;
    // Kitty cards as (face, suit flag); the count byte is their number unless given.
    std::vector<std::pair<std::uint8_t, std::uint8_t>> kitty;
    int kittyCount = -1;
    // With the own seat flag 4 the records below are relative seats 0, 1, 2 and 3.
    std::array<Rec, 4> recs{Rec{.seat = 4}, Rec{.seat = 8}, Rec{.seat = 1}, Rec{.seat = 2}};
};

inline void putLe64(Frame& f, std::size_t at, std::uint64_t v) {
    for (std::size_t k = 0; k < 8; ++k) f[at + k] = static_cast<std::uint8_t>(v >> (8 * k));
}

inline Frame ResultFrame(const Hand& h) {
    foundations::FrameBuilder b;
    b.command(9).byte(8, h.base >> 24).byte(9, h.base >> 16).byte(10, h.base >> 8).byte(11, h.base);
    b.byte(13, h.mode).byte(14, h.levelState).byte(15, h.currency).byte(157, h.cap);
    b.byte(16, static_cast<std::uint8_t>(h.kittyCount >= 0 ? h.kittyCount : h.kitty.size()));
    for (std::size_t j = 0; j < h.kitty.size() && j < 8; ++j)
        b.byte(20 + 2 * j, h.kitty[j].first).byte(21 + 2 * j, h.kitty[j].second);
    Frame f = b.frame();
    for (std::size_t r = 0; r < 4; ++r) {
        const Rec& x = h.recs[r];
        const std::size_t at = 36 + 30 * r;
        f[at] = x.tablePoints;
        f[at + 1] = x.kittyPoints;
        f[at + 2] = x.multiplier;
        f[at + 3] = static_cast<std::uint8_t>(x.total >> 8);
        f[at + 4] = static_cast<std::uint8_t>(x.total);
        f[at + 6] = x.role;
        f[at + 7] = x.throws;
        putLe64(f, at + 8, x.amount);
        f[at + 16] = x.result;
        f[at + 17] = x.level;
        putLe64(f, at + 18, x.second);
        f[at + 27] = x.seat;
    }
    return f;
}

// The hand as the client reads it from its frame.
inline result::HandResult ReadResult(const Hand& h) {
    return result::ReadHandResult(ResultFrame(h)).value();
}

// The eight kitty cards of most tests: the aces of the four suits, the two jokers, two threes.
inline std::vector<std::pair<std::uint8_t, std::uint8_t>> EightKittyCards() {
    return {{14, 1}, {14, 2}, {14, 4}, {14, 8}, {15, 0}, {16, 0}, {3, 1}, {2, 8}};
}

// A temporary program folder for the history file, for the length of a test.
class ProgramFolder {
  public:
    ProgramFolder() { ::setenv("RAVOLT_HOME", dir_.path.c_str(), 1); }
    ~ProgramFolder() { ::unsetenv("RAVOLT_HOME"); }
    std::string history() const { return dir_ / "info.qv"; }

  private:
    const support::TempDir dir_{"ravolt-result"};
};

// A laid-out table with the own seat flag 4, four seated players and the card and avatar
// pictures; the history file goes to a folder of its own.
class ResultTest : public linktest::LinkFixture {
  protected:
    ResultTest() {
        auto& r = tc.resources;
        for (int code = 3; code <= 63; ++code) r.add("GIF", code, fakes::gifHeader(92, 122));
        for (int id = 240; id <= 259; ++id) r.add("GIF", id, fakes::gifHeader(70, 62));
        const char* names[] = {"Li", "Ann", "Ben", "Cid"};
        for (std::size_t s = 0; s < 4; ++s) {
            c.foundations.Detail[s].username = names[s];
            c.foundations.Detail[s].coin = 1000;
            c.table.RoundSeat[s] = {names[s], std::to_string(s + 3)};
        }
    }

    // Shows a result the way the dispatcher does, with the main timer off.
    void show(const Hand& h) { protocol::MsgDecode(c, ResultFrame(h)); }

    ProgramFolder folder;
};

}  // namespace resulttest
