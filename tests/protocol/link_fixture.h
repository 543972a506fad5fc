// A client on the virtual clock with the fake socket and lobby, wired to the server link.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "foundations/frame.h"
#include "foundations/pictures.h"
#include "protocol/dispatcher.h"
#include "protocol/lobby_link.h"
#include "protocol/rings.h"
#include "support/test_client.h"
#include "table/main_window.h"

namespace linktest {

using foundations::Frame;

inline constexpr const char* kHall = "Ossberg山庄";
inline constexpr int kTickMs = 50;

// A frame of `command` with the given (position, value) bytes.
inline Frame MakeFrame(std::uint8_t command,
                       std::initializer_list<std::pair<std::size_t, std::uint8_t>> bytes = {}) {
    Frame f{};
    f[3] = command;
    for (auto [at, v] : bytes) f[at] = v;
    return f;
}

// Compares two frames; a failure shows both through DumpFrame, which masks passwords.
inline ::testing::AssertionResult SameFrame(const Frame& actual, const Frame& expected) {
    if (actual == expected)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "frames differ\nactual:\n"
                                         << foundations::DumpFrame(actual) << "\nexpected:\n"
                                         << foundations::DumpFrame(expected);
}

// Records the command number of every frame the dispatcher hands on, then lets it go on to
// its decoder as before.
inline void RecordDispatch(app::Client& c, std::vector<int>& dispatched) {
    auto record = [&dispatched](protocol::Decoder inner) {
        return [&dispatched, inner](app::Client& client, const Frame& f) {
            dispatched.push_back(f[3]);
            if (inner)
                inner(client, f);
        };
    };
    auto& hooks = c.protocol.hooks;
    for (auto& decoder : hooks.decode)
        if (decoder)
            decoder = record(decoder);
    hooks.decodeOther = record(hooks.decodeOther);
}

inline std::vector<std::uint8_t> Bytes(const std::vector<Frame>& frames) {
    std::vector<std::uint8_t> out;
    for (const Frame& f : frames) out.insert(out.end(), f.begin(), f.end());
    return out;
}

// How a server fails to answer a login or reconnect frame: silent, or part of a frame and then
// holding or closing.
struct Unanswered {
    const char* name;
    std::size_t partBytes;
    bool close;
};
inline constexpr Unanswered kUnansweredCases[] = {
    {"silent", 0, false}, {"a part, then holds", 100, false}, {"a part, then closes", 100, true}};

class LinkFixture : public ::testing::Test {
  protected:
    LinkFixture() {
        tc.lobby.windows = {kHall};
        p.link.g_HallCaption = kHall;
        c.protocol.route.g_ServerHost = "127.0.0.1";
        c.protocol.route.g_ServerPort = 7000;
        c.cards.custom[0].seat = 4;
        c.cards.custom[0].name = "Li";
        // The stored login frame as start-up builds it: account "li", password "pw".
        p.link.check = MakeFrame(18, {{14, 1}, {16, 'l'}, {17, 'i'}, {32, 'p'}, {33, 'w'}});
        // The table laid out as at the main window's load.
        foundations::InitPicIds(c);
        table::LayoutSeatControls(c);
        table::LayoutPlayControls(c);
        protocol::WireLink(c);
        RecordDispatch(c, dispatched);
    }

    // Game frames flow and the main timer runs, without a login.
    void startPump() {
        p.link.g_bLinked = true;
        c.MainForm().TimerBong.setEnabled(true);
    }
    void ticks(int n) { tc.rt.advance(static_cast<std::int64_t>(n) * kTickMs); }
    void deliver(const std::vector<Frame>& frames) { tc.socket.deliver(Bytes(frames)); }

    // The lobby asks to connect; the login frame goes out on the fourth tick.
    void connect() {
        tc.lobby.receive(protocol::WM_HALL_CONNECT);
        ticks(4);
    }
    // Connects and answers the login with success.
    void login() {
        connect();
        deliver({MakeFrame(18, {{11, 8}, {15, 1}})});
        ticks(2);
    }

    // Frames the socket sent, split at 272 bytes.
    std::vector<Frame> sentFrames() const {
        std::vector<Frame> out;
        for (const auto& chunk : tc.socket.sent) {
            for (std::size_t at = 0; at + foundations::kFrameSize <= chunk.size();
                 at += foundations::kFrameSize) {
                Frame f;
                std::copy_n(chunk.begin() + static_cast<std::ptrdiff_t>(at), f.size(), f.begin());
                out.push_back(f);
            }
        }
        return out;
    }
    std::vector<int> postedMessages() const {
        std::vector<int> out;
        for (const auto& m : tc.lobby.posted) out.push_back(m.msg);
        return out;
    }
    bool restoredHall() const {
        for (const auto& m : tc.lobby.posted)
            if (m.msg == protocol::WM_SYSCOMMAND && m.wParam == protocol::SC_RESTORE)
                return true;
        return false;
    }
    // The calls the props double received (while it is the loaded plug-in: tc.loadPlugIn()).
    std::vector<std::string>& calls() { return tc.plugInCalls(); }

    RestingClient tc;
    app::Client& c = tc.client;
    protocol::State& p = tc.client.protocol;
    // Command numbers of the frames dispatched, in order.
    std::vector<int> dispatched;
};

}  // namespace linktest
