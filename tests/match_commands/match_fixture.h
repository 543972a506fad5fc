// A client with matches on and a list of current matches, frames of the match commands, and
// economy calls that record what they were asked.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "app/client.h"
#include "foundations/frame.h"
#include "matches/match_commands.h"
#include "matches/matches.h"
#include "support/test_client.h"

namespace matchtest {

using foundations::Frame;
using foundations::FrameBuilder;

// A frame of command `cmd`, all other bytes 0.
inline FrameBuilder frameOf(std::uint8_t cmd) {
    FrameBuilder b;
    b.command(cmd);
    return b;
}

// GBK text written from `at` with its zero byte after it.
inline void text(FrameBuilder& b, std::size_t at, const std::string& utf8,
                 std::size_t end = foundations::kFrameSize) {
    const std::size_t stop = b.text(at, end, utf8);
    if (stop < foundations::kFrameSize)
        b.byte(stop, 0);
}

inline void le16(FrameBuilder& b, std::size_t at, std::uint16_t v) {
    b.byte(at, static_cast<std::uint8_t>(v & 0xFF));
    b.byte(at + 1, static_cast<std::uint8_t>(v >> 8));
}

// What the economy was asked, in order.
inline std::vector<std::string>& economyCalls() {
    static std::vector<std::string> calls;
    return calls;
}
inline std::int32_t& fakeOwned(std::int32_t id) {
    static std::int32_t owned[8] = {};
    return owned[id & 7];
}
inline std::int16_t& fakeSavedChip() {
    static std::int16_t saved = 0;
    return saved;
}

class MatchTest : public ::testing::Test {
  protected:
    void SetUp() override {
        economyCalls().clear();
        for (int i = 0; i < 8; ++i) fakeOwned(i) = 0;
        fakeSavedChip() = 0;
        auto& h = m().hooks;
        h.splitGoodsInfo = [](app::Client&) { economyCalls().push_back("splitGoodsInfo"); };
        h.ShowMyGoodsPage = [](app::Client&, std::int16_t& page) {
            economyCalls().push_back("ShowMyGoodsPage " + std::to_string(page));
        };
        h.GetMyItemNum = [](app::Client&, std::int32_t id) { return fakeOwned(id); };
        h.LoadUserChip = [](app::Client&) { return fakeSavedChip(); };
        h.ApplyStake = [](app::Client&, bool flag) {
            economyCalls().push_back(std::string("ApplyStake ") + (flag ? "true" : "false"));
        };
        h.Send95 = [](app::Client&) { economyCalls().push_back("Send95"); };
        h.SetPrizePool = [](app::Client&, double amount) {
            economyCalls().push_back("SetPrizePool " + std::to_string(std::llround(amount)));
        };
        h.SetOwnPrize = [](app::Client&, double amount, const std::string& jade, bool jadeWon) {
            economyCalls().push_back("SetOwnPrize " + std::to_string(std::llround(amount)) + " " +
                                     jade + (jadeWon ? " jade" : ""));
        };
        // Command 94 goes from the dispatcher to the economy.
        c().protocol.hooks.decode[94] = [](app::Client&, const Frame& f) {
            economyCalls().push_back("MsgDecode_94 " + std::to_string(f[20]));
        };
        c().MainForm();
    }

    app::Client& c() { return t.client; }
    matches::State& m() { return t.client.matches; }
    table::MainForm& f() { return t.client.MainForm(); }

    // Matches on with the list ready, and current matches with these ids, each with a current
    // round starting at `start` (the client's own text of it).
    void matchesOn(std::vector<std::int32_t> ids, std::int64_t start = kStart) {
        m().g_bMatchOn = true;
        m().g_bMatchListReady = true;
        m().g_bMatchConfigOK = true;
        m().Md5_Server = "0123456789abcdef0123456789abcdef";
        m().MatchFileUrl = "http://127.0.0.1/match.xml";
        m().CurMatch.assign(1, matches::CurMatchRec{});
        for (std::int32_t id : ids) {
            matches::CurMatchRec r;
            r.CId = id;
            r.StartText = startText(start);
            r.PrizeLines = matches::EmptyPrizeTable();
            m().CurMatch.push_back(r);
        }
        m().CurMatchNum = static_cast<std::int16_t>(ids.size());
    }
    // The configuration file's record of every current match, as loading the file leaves it:
    // match <id> is named "赛<id>".
    void configured() {
        m().AllMatch.assign(1, matches::AllMatchRec{});
        for (std::size_t i = 1; i < m().CurMatch.size(); ++i) {
            matches::AllMatchRec a;
            a.id = m().CurMatch[i].CId;
            a.na = "赛" + std::to_string(a.id);
            a.utl = 2;
            a.ut = 8;
            m().AllMatch.push_back(a);
        }
        m().AllMatchNum = static_cast<std::int16_t>(m().AllMatch.size() - 1);
    }
    std::string titleOf(std::int32_t id) { return "Ravolt赛" + std::to_string(id); }
    matches::CurMatchRec& rec(int i) { return m().CurMatch[static_cast<std::size_t>(i)]; }

    std::string startText(std::int64_t t) { return matches::TimeNumToStr(c(), t, true); }
    void decode(const FrameBuilder& b) { matches::MatchMsgDecode(c(), b.frame()); }

    // The lines of the system-message history.
    std::vector<std::string> history() { return c().Talk().Text1.items(); }
    std::string lastMessage() {
        auto h = history();
        return h.empty() ? std::string() : h.back();
    }

    // A round's start, in the day of the virtual clock.
    static constexpr std::int64_t kStart = 1'700'000'000;

    TestClient t;
};

}  // namespace matchtest
