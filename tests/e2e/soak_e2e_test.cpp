// Hand after hand at the stand-in server's table with the client left to its countdowns alone:
// it passes, buries, plays its hint and gets ready by itself. No frame of it is refused,
// nothing crashes, and its memory stays flat across the hands. The same again with the server
// dropping the connection at random moments: the client reconnects every time and the hands
// go on.
//
// RAVOLT_SOAK_HANDS sets the number of hands (2 by default), RAVOLT_SOAK_LOG a file that
// keeps the server's frame log. The long runs (CTest label
// soak-long) play 50 and run only when RAVOLT_SOAK_LONG is set; see the README.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "server_table.h"

namespace {

// The longest one hand may take, on a loaded machine.
constexpr std::int64_t kHandMs = 300'000;
// Hands after which the client's memory is compared.
constexpr int kEarlyHand = 5;
constexpr int kLateHand = 50;

int envNumber(const char* name, int fallback) {
    const char* v = std::getenv(name);
    return v != nullptr && std::atoi(v) > 0 ? std::atoi(v) : fallback;
}

// The resident memory of this process (the client runs in it), in kB.
long residentKb() {
    std::ifstream in("/proc/self/status");
    for (std::string line; std::getline(in, line);)
        if (line.rfind("VmRSS:", 0) == 0)
            return std::atol(line.c_str() + 6);
    return 0;
}

int occurrences(const std::string& text, const std::string& part) {
    int n = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

class Soak : public ::testing::Test, protected ServerTable {
  protected:
    void SetUp() override {
        if (std::getenv("RAVOLT_SOAK_ONLY_LONG") != nullptr &&
            std::getenv("RAVOLT_SOAK_LONG") == nullptr)
            GTEST_SKIP() << "the long soak runs only with RAVOLT_SOAK_LONG set";
        hands_ = envNumber("RAVOLT_SOAK_HANDS", 2);
    }
    void TearDown() override {
        // RAVOLT_SOAK_LOG keeps the server's frame log.
        if (const char* keep = std::getenv("RAVOLT_SOAK_LOG"); keep != nullptr && *keep != 0) {
            std::error_code ignored;
            std::filesystem::copy_file(logPath(), keep,
                                       std::filesystem::copy_options::overwrite_existing, ignored);
        }
        if (HasFailure())
            std::printf("--- server log (end)\n%s\n", logTail().c_str());
        printServerOnFailure();
    }

    std::filesystem::path logPath() const { return folder / "server.log"; }
    std::string log() const {
        std::ifstream in(logPath());
        return {std::istreambuf_iterator<char>(in), {}};
    }
    std::string logTail() const {
        const std::string all = log();
        return all.size() > 20000 ? all.substr(all.size() - 20000) : all;
    }

    void startTable(const std::vector<std::string>& extra) {
        std::vector<std::string> args = {"--table", "--seed", "20250611",        "--turn-seconds",
                                         "1",       "--log",  logPath().string()};
        args.insert(args.end(), extra.begin(), extra.end());
        startServer(args, 1024, 768);
    }

    // Plays the hands, reading the client's memory after the early and the late hand.
    void playHands() {
        sit();
        for (int h = 1; h <= hands_; ++h) {
            const std::string line = "hand " + std::to_string(h) + ": banker ";
            ASSERT_TRUE(waitFor([&] { return server.hasLine(line); }, kHandMs))
                << "hand " << h << " did not end";
            if (h == kEarlyHand)
                early_ = residentKb();
            if (h == kLateHand)
                late_ = residentKb();
            std::printf("hand %d done, VmRSS %ld kB\n", h, residentKb());
        }
    }

    void expectCleanRun() {
        EXPECT_FALSE(server.hasLine("refused:")) << server.output;
        EXPECT_FALSE(server.hasLine("AddressSanitizer")) << server.output;
        EXPECT_FALSE(server.hasLine("runtime error")) << server.output;
        const std::string l = log();
        EXPECT_EQ(occurrences(l, "finds no play"), 0);
        EXPECT_EQ(occurrences(l, "no play found"), 0);
        if (early_ > 0 && late_ > 0) {
            std::printf("VmRSS after hand %d: %ld kB, after hand %d: %ld kB\n", kEarlyHand, early_,
                        kLateHand, late_);
            EXPECT_LE(late_, early_ + early_ / 10) << "the client's memory grew by more than 10 %";
            EXPECT_GE(late_, early_ - early_ / 10);
        }
    }

    int hands_ = 2;
    long early_ = 0;
    long late_ = 0;
};

TEST_F(Soak, HandsLeftToTheCountdowns) {
    startTable({});
    playHands();
    expectCleanRun();
    // The client did everything itself, in time: the table never acted for it.
    const std::string l = log();
    EXPECT_EQ(occurrences(l, "ran out"), 0) << logTail();
    EXPECT_EQ(occurrences(l, "did not get ready"), 0) << logTail();
    // It got ready after every hand but the last, whose ready may still be on its way.
    EXPECT_GE(occurrences(l, "table client ready\n"), hands_ - 1) << logTail();
}

TEST_F(Soak, HandsThroughDroppedConnections) {
    startTable({"--random-drops", "15000"});
    playHands();
    expectCleanRun();
    // Every drop was followed by the client's reconnection at its table.
    int drops = 0;
    ASSERT_TRUE(waitFor(
        [&] {
            const std::string l = log();
            drops = occurrences(l, "drop client=");
            return occurrences(l, ": back at its table") >= drops;
        },
        30'000))
        << logTail();
    EXPECT_GE(drops, hands_) << "too few drops to tell";
    EXPECT_EQ(occurrences(log(), "no table for its account"), 0);
    EXPECT_EQ(occurrences(server.output, "cmd=29 result=1"), 0) << "the frame log is in the file";
    EXPECT_GE(occurrences(log(), "cmd=29 result=1"), drops);
}

}  // namespace
