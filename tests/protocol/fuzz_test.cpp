#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "link_fixture.h"
#include "support/temp_dir.h"

namespace {

using namespace linktest;

// Random frames, with the command byte drawn mostly from the handled range, straight into the
// dispatcher and through the rings and the main timer. The only acceptable end is one the
// program means; a fault while handling a frame is not.
const char* const kMeantEnds[] = {"the server refused the login", "the server could not start",
                                  "the server refused the reconnection",
                                  "the receive ring is full"};

::testing::AssertionResult MeantEnd(const platform::ProgramEnded& e) {
    for (const char* meant : kMeantEnds)
        if (e.reason.rfind(meant, 0) == 0)
            return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the program ended: " << e.reason;
}

class Fuzz : public LinkFixture {
  protected:
    Fuzz() { ::setenv("RAVOLT_HOME", home.path.c_str(), 1); }
    ~Fuzz() override { ::unsetenv("RAVOLT_HOME"); }
    Frame randomFrame() {
        Frame f;
        for (auto& b : f) b = static_cast<std::uint8_t>(rng());
        if (rng() % 4 != 0)
            f[3] = static_cast<std::uint8_t>(rng() % 101);
        if (rng() % 2)
            f[2] = 0;
        return f;
    }
    const support::TempDir home{"ravolt-fuzz"};
    std::mt19937 rng{20261213};
};

TEST_F(Fuzz, DispatcherSurvivesRandomFrames) {
    int ended = 0;
    for (int i = 0; i < 20'000; ++i) {
        c.economy.g_PropState = static_cast<std::int16_t>(rng() % 3);
        p.link.message = randomFrame();
        try {
            protocol::MsgDecode(c, p.link.message);
        } catch (const platform::ProgramEnded& e) {
            EXPECT_TRUE(MeantEnd(e));
            ++ended;
        }
        calls().clear();
        dispatched.clear();
    }
    EXPECT_GT(ended, 0);
    EXPECT_LT(ended, 20'000);
}

TEST_F(Fuzz, RingsAndTimerSurviveRandomChunks) {
    login();
    std::vector<std::uint8_t> bytes;
    for (int i = 0; i < 2'000; ++i) {
        const Frame f = randomFrame();
        bytes.assign(f.begin(), f.end());
        bytes.resize(rng() % 400);
        try {
            tc.socket.deliver(bytes);
            ticks(static_cast<int>(rng() % 3));
        } catch (const platform::ProgramEnded& e) {
            EXPECT_TRUE(MeantEnd(e));
            // The tick that ended stays stopped; a new connection starts it again.
            c.MainForm().TimerBong.setEnabled(true);
        }
        if (tc.socket.state != platform::SocketState::Connected) {
            tc.socket.state = platform::SocketState::Connected;
        }
        p.link.g_bLinked = true;
        // A kick-out or a lobby-less leave stops the timer; keep the frames flowing.
        if (!c.MainForm().TimerBong.Enabled())
            c.MainForm().TimerBong.setEnabled(true);
    }
    EXPECT_LE(protocol::RecvWaiting(p), protocol::kRingSize - 1);
}

}  // namespace
