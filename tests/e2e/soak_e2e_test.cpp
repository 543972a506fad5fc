// Hand after hand at the stand-in server's table with the client left to its countdowns alone:
// it passes, buries, plays its hint and gets ready by itself. No frame of it is refused,
// nothing crashes, and its memory does not grow from hand to hand: the heap in use after the
// last hand is compared with the heap after the first (after the fifth in the long runs, once
// the first hands have filled what is filled once). The same again with the server dropping
// the connection at random moments: the client reconnects every time and the hands go on.
//
// RAVOLT_SOAK_HANDS sets the number of hands (2 by default), RAVOLT_SOAK_LOG a file that
// keeps the server's frame log. The long runs (CTest label
// soak-long) play 50 and run only when RAVOLT_SOAK_LONG is set; see the README.
#include <gtest/gtest.h>
#include <malloc.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "server_table.h"
#include "support/waits.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define RAVOLT_SOAK_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define RAVOLT_SOAK_ASAN 1
#endif
#ifdef RAVOLT_SOAK_ASAN
// The sanitizer's runtime: the bytes its allocator has handed out and not taken back.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace {

// The longest one hand may take, on a loaded machine.
constexpr std::int64_t kHandMs = 300'000;
// The hand after which the client's memory is first read when the run has enough hands; a
// shorter run reads it after its first hand. It is read again after the last hand.
constexpr int kEarlyHand = 5;
// The growth allowed between the two readings: a tenth, and a little for what the table keeps
// per hand (the hero list's rows, the history file's sections).
constexpr long kSlackKb = 1024;

int envNumber(const char* name, int fallback) {
    const char* v = std::getenv(name);
    return v != nullptr && std::atoi(v) > 0 ? std::atoi(v) : fallback;
}

// The heap this process (the client runs in it) has in use, in kB: what the allocator hands
// out, without the freed memory that the sanitizer keeps in quarantine or the allocator keeps
// for later, so a reading only grows with what is really kept.
long heapInUseKb() {
#ifdef RAVOLT_SOAK_ASAN
    return static_cast<long>(__sanitizer_get_current_allocated_bytes() / 1024);
#else
    return static_cast<long>(mallinfo2().uordblks / 1024);
#endif
}

// The resident memory of this process, in kB; printed beside the heap.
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

    // The hand after which the memory is first read: the fifth, or the first of a run too short
    // for it; none in a run of one hand.
    int earlyHand() const { return hands_ > kEarlyHand ? kEarlyHand : (hands_ > 1 ? 1 : 0); }

    // Plays the hands, reading the client's heap after the early and the last hand.
    void playHands() {
        sit();
        for (int h = 1; h <= hands_; ++h) {
            const std::string line = "hand " + std::to_string(h) + ": banker ";
            ASSERT_TRUE(waitFor([&] { return server.hasLine(line); }, kHandMs))
                << "hand " << h << " did not end";
            // The result's display, which the line above only announces, has run.
            waitFor([&] { return c.table.g_JuNum >= h && !c.result.g_bResultShowing; },
                    support::kOutcomeWaitMs);
            const long heap = heapInUseKb();
            if (h == earlyHand())
                early_ = heap;
            if (h == hands_ && h != earlyHand())
                late_ = heap;
            std::printf("hand %d done, heap %ld kB, VmRSS %ld kB\n", h, heap, residentKb());
        }
    }

    void expectCleanRun() {
        expectMainTimerRested();
        EXPECT_FALSE(server.hasLine("refused:")) << server.output;
        EXPECT_FALSE(server.hasLine("AddressSanitizer")) << server.output;
        EXPECT_FALSE(server.hasLine("runtime error")) << server.output;
        const std::string l = log();
        EXPECT_EQ(occurrences(l, "finds no play"), 0);
        EXPECT_EQ(occurrences(l, "no play found"), 0);
        if (hands_ > 1) {
            ASSERT_GT(early_, 0);
            ASSERT_GT(late_, 0);
            std::printf("heap after hand %d: %ld kB, after hand %d: %ld kB\n", earlyHand(), early_,
                        hands_, late_);
            // Memory that shrinks is no fault; only growth is.
            EXPECT_LE(late_, early_ + early_ / 10 + kSlackKb)
                << "the client's heap grew by more than a tenth";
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
        support::kOutcomeWaitMs))
        << logTail();
    EXPECT_GE(drops, hands_) << "too few drops to tell";
    EXPECT_EQ(occurrences(log(), "no table for its account"), 0);
    EXPECT_EQ(occurrences(server.output, "cmd=29 result=1"), 0) << "the frame log is in the file";
    EXPECT_GE(occurrences(log(), "cmd=29 result=1"), drops);
}

}  // namespace
