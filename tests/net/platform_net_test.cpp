// The real platform services on loopback: the poll runtime, the TCP socket and the instance
// lock.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "net/net_support.h"
#include "platform/instance_lock.h"
#include "platform/poll_runtime.h"
#include "platform/posix_socket.h"
#include "support/waits.h"

using platform::PollRuntime;
using platform::PosixSocket;
using platform::SocketState;

namespace {

using support::kOutcomeWaitMs;

// Runs the real PollRuntime, PosixSocket and FileInstanceLock on loopback and on temporary
// folders. Runtime tests check that posted work and timers run only from pump() or run(), and that
// the time of day falls within a day. Socket tests use SocketRig, which counts each socket
// callback and collects the delivered bytes, to connect a PosixSocket to nettest::LoopbackServer.
// One runtime drives both ends through runUntil and its timeout. Lock tests check exclusion, the
// tag and the Unusable result for unsafe paths. A death test checks endProgram.
TEST(PollRuntime, PostedWorkRunsFromTheLoopNotFromPost) {
    PollRuntime rt;
    std::vector<int> order;
    rt.post([&] {
        order.push_back(1);
        // Work posted while the loop runs waits for the next pump, which is why 2 lands between 1
        // and 3.
        rt.post([&] { order.push_back(3); });
    });
    order.push_back(0);
    rt.pump();
    order.push_back(2);
    rt.pump();
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3}));
}

TEST(PollRuntime, TimersTickUntilStoppedAndRunEndsOnQuit) {
    PollRuntime rt;
    int fast = 0, slow = 0;
    // A timer does nothing until startTimer is called on its id.
    platform::TimerId a = rt.createTimer([&] { ++fast; });
    platform::TimerId b = 0;
    // b is captured by reference and assigned before the timer can fire, so the callback sees its
    // real id.
    b = rt.createTimer([&] {
        ++slow;
        // Stopping a, destroying b and quitting from inside b's own callback must still let run()
        // return.
        rt.stopTimer(a);
        rt.destroyTimer(b);
        rt.quit();
    });
    rt.startTimer(a, 1);  // ticks at the 16 ms granularity
    rt.startTimer(b, 100);
    std::int64_t start = rt.nowMs();
    rt.run();
    EXPECT_GE(rt.nowMs() - start, 100);
    EXPECT_EQ(slow, 1);
    EXPECT_GE(fast, 1);
    // a can tick at most once per granularity period in the 100 ms before b ends the run, so 100 /
    // kTimerGranularityMs bounds the count.
    EXPECT_LE(fast, 100 / platform::kTimerGranularityMs);
    // Nothing is scheduled any more: pumping runs nothing.
    int before = fast;
    rt.pump();
    EXPECT_EQ(fast, before);
}

TEST(PollRuntime, TimeOfDayIsWithinADay) {
    PollRuntime rt;
    double s = rt.secondsSinceMidnight();
    EXPECT_GE(s, 0.0);
    EXPECT_LT(s, 86400.0);
}

// Members are built in declaration order, so the server and the socket are created after the
// runtime they register with and destroyed before it.
struct SocketRig {
    PollRuntime rt;
    nettest::LoopbackServer server{rt};
    PosixSocket sock{rt};
    std::vector<std::uint8_t> got;
    std::vector<std::size_t> chunks;
    int connects = 0, closes = 0, errors = 0, lastError = 0;

    SocketRig() {
        sock.onConnect = [this] { ++connects; };
        sock.onDataArrival = [this](const std::uint8_t* d, std::size_t n) {
            got.insert(got.end(), d, d + n);
            chunks.push_back(n);
        };
        sock.onClose = [this] { ++closes; };
        sock.onError = [this](int code, const std::string&) {
            ++errors;
            lastError = code;
        };
    }
    bool connect(const std::string& host = "127.0.0.1") {
        sock.RemoteHost = host;
        sock.RemotePort = server.port;
        sock.Connect();
        EXPECT_EQ(sock.State(), SocketState::Connecting);
        // Connect only starts the attempt; success needs both onConnect and the server's accept,
        // which both happen inside the loop.
        return rt.runUntil([&] { return connects == 1 && server.client >= 0; }, kOutcomeWaitMs);
    }
};

// The frames arrive whole whatever the sender's cuts: the socket hands on every byte in order.
TEST(PosixSocket, DeliversEveryByteInOrderWhateverTheChunking) {
    // Each row lists successive send sizes: {1, 1, 1, 269} totals 272 bytes, and {100, 1, 715}
    // totals 816.
    const std::vector<std::vector<std::size_t>> cuts = {
        {1, 1, 1, 269}, {271, 273}, {816}, {100, 1, 715}};
    for (const auto& row : cuts) {
        SocketRig rig;
        ASSERT_TRUE(rig.connect());
        EXPECT_EQ(rig.sock.State(), SocketState::Connected);
        std::size_t total = 0;
        for (auto n : row) total += n;
        auto bytes = nettest::pattern(total);
        std::size_t at = 0;
        for (auto n : row) {
            rig.server.send(std::vector<std::uint8_t>(bytes.begin() + at, bytes.begin() + at + n));
            at += n;
            // Pumping between sends lets the socket deliver partial data, so the receiving side
            // meets different chunk boundaries.
            rig.rt.pump();
        }
        // Waiting for at least total bytes and then comparing exactly means no byte may be
        // missing, added or reordered.
        ASSERT_TRUE(rig.rt.runUntil([&] { return rig.got.size() >= total; }, kOutcomeWaitMs));
        EXPECT_EQ(rig.got, bytes);
        EXPECT_EQ(rig.errors, 0);
    }
}

TEST(PosixSocket, ResolvesAHostName) {
    SocketRig rig;
    // The name must be resolved before connecting; the two bytes sent then reach the server.
    ASSERT_TRUE(rig.connect("localhost"));
    rig.sock.SendData(reinterpret_cast<const std::uint8_t*>("hi"), 2);
    ASSERT_TRUE(rig.rt.runUntil([&] { return rig.server.received.size() == 2; }, kOutcomeWaitMs));
}

// A reader that does not keep up: the socket keeps the rest and sends it as the kernel
// takes it, without blocking the sender.
TEST(PosixSocket, QueuesWhatTheKernelDoesNotTakeAndSendsItLater) {
    SocketRig rig;
    ASSERT_TRUE(rig.connect());
    // While paused, the server leaves data in the kernel, so the buffers fill and the socket has
    // to queue.
    rig.server.pauseReading();
    auto bytes = nettest::pattern(8 * 1024 * 1024, 3);
    rig.sock.SendData(bytes.data(), bytes.size() / 2);
    rig.sock.SendData(bytes.data() + bytes.size() / 2, bytes.size() - bytes.size() / 2);
    // SendData has returned with bytes still queued, so it did not wait for the kernel to take
    // everything.
    EXPECT_GT(rig.sock.pendingBytes(), 0u);
    rig.server.resumeReading();
    ASSERT_TRUE(rig.rt.runUntil([&] { return rig.server.received.size() == bytes.size(); },
                                support::kOutcomeWaitMs));
    EXPECT_EQ(rig.server.received, bytes);
    EXPECT_EQ(rig.sock.pendingBytes(), 0u);
}

TEST(PosixSocket, PeerCloseAfterDataDeliversTheDataThenTheClose) {
    SocketRig rig;
    ASSERT_TRUE(rig.connect());
    rig.server.send({1, 2, 3});
    rig.server.closeClient();
    // The close is reported only after the three bytes sent before it have been delivered.
    ASSERT_TRUE(rig.rt.runUntil([&] { return rig.closes == 1; }, kOutcomeWaitMs));
    EXPECT_EQ(rig.got, (std::vector<std::uint8_t>{1, 2, 3}));
    EXPECT_EQ(rig.sock.State(), SocketState::Closed);
    // Bytes sent while not connected are dropped.
    rig.sock.SendData(rig.got.data(), rig.got.size());
    EXPECT_EQ(rig.sock.pendingBytes(), 0u);
}

TEST(PosixSocket, ConnectRefusedIsReportedFromTheLoop) {
    PollRuntime rt;
    PosixSocket sock(rt);
    int code = 0;
    sock.onError = [&](int c, const std::string&) { code = c; };
    sock.RemoteHost = "127.0.0.1";
    sock.RemotePort = nettest::closedPort();
    sock.Connect();
    // Connect reports nothing by itself; the error arrives from the loop.
    EXPECT_EQ(code, 0);
    ASSERT_TRUE(rt.runUntil([&] { return code != 0; }, kOutcomeWaitMs));
    // The refused connection is reported with code 10061 and leaves the socket in Error.
    EXPECT_EQ(code, 10061);
    EXPECT_EQ(sock.State(), SocketState::Error);
}

// A handler that closes or reconnects the socket from inside an event ends that event.
TEST(PosixSocket, CloseFromInsideDataArrivalStopsDelivery) {
    SocketRig rig;
    ASSERT_TRUE(rig.connect());
    rig.sock.onDataArrival = [&](const std::uint8_t* d, std::size_t n) {
        rig.got.insert(rig.got.end(), d, d + n);
        rig.sock.Close();
    };
    rig.server.send(nettest::pattern(1000));
    ASSERT_TRUE(rig.rt.runUntil([&] { return !rig.got.empty(); }, kOutcomeWaitMs));
    // An extra pump checks that no further data or close event follows the handler's Close.
    rig.rt.pump();
    EXPECT_EQ(rig.sock.State(), SocketState::Closed);
    // Closing the socket from its own handler does not raise onClose.
    EXPECT_EQ(rig.closes, 0);
    // Connecting again works on the same object.
    rig.connects = 0;
    ASSERT_TRUE(rig.connect());
}

TEST(InstanceLock, OnlyOneHolderAtATime) {
    nettest::TempDir dir;
    std::string folder = dir.path + "/w";
    auto first = std::make_unique<platform::FileInstanceLock>(folder);
    platform::FileInstanceLock second(folder);
    using Result = platform::InstanceLock::Result;
    EXPECT_EQ(first->acquire(), Result::Acquired);
    // A second acquire by the holder succeeds again.
    EXPECT_EQ(first->acquire(), Result::Acquired);
    EXPECT_EQ(second.acquire(), Result::HeldElsewhere);
    // Destroying the holder releases the lock for the other object.
    first.reset();
    EXPECT_EQ(second.acquire(), Result::Acquired);
}

// The held lock's tag names its lock file: the same however the folder is spelled and for the
// next holder, another for another folder; none before the lock is held.
TEST(InstanceLock, TheTagNamesTheLockFile) {
    nettest::TempDir dir;
    using Result = platform::InstanceLock::Result;
    const std::string folder = dir.path + "/w";
    // alias points at the temporary folder, so alias/w is the same folder spelled another way.
    ASSERT_EQ(::symlink(dir.path.c_str(), (dir.path + "/alias").c_str()), 0);
    std::string first;
    {
        platform::FileInstanceLock lock(folder), waiting(dir.path + "/alias/w");
        EXPECT_EQ(lock.tag(), "");
        ASSERT_EQ(lock.acquire(), Result::Acquired);
        first = lock.tag();
        ASSERT_EQ(first.size(), platform::InstanceLock::kTagLength);
        // The tag holds kTagLength lowercase hex digits.
        EXPECT_EQ(first.find_first_not_of("0123456789abcdef"), std::string::npos) << first;
        ASSERT_EQ(waiting.acquire(), Result::HeldElsewhere);
        EXPECT_EQ(waiting.tag(), "");
    }
    // The earlier locks went out of scope, so either spelling now acquires and gets the first tag
    // back.
    for (const std::string& same : {folder, dir.path + "/alias/w"}) {
        platform::FileInstanceLock next(same);
        ASSERT_EQ(next.acquire(), Result::Acquired);
        EXPECT_EQ(next.tag(), first) << same;
    }
    platform::FileInstanceLock other(dir.path + "/v");
    ASSERT_EQ(other.acquire(), Result::Acquired);
    EXPECT_NE(other.tag(), first);
    EXPECT_EQ(other.tag().size(), platform::InstanceLock::kTagLength);
}

// A folder that cannot be trusted, or a lock file that is a link or a folder, is a problem of
// its own, not another client running.
TEST(InstanceLock, AnUnsafeFolderOrLockFileIsNotAnotherClient) {
    nettest::TempDir dir;
    using Result = platform::InstanceLock::Result;
    struct Row {
        const char* name;
        std::function<std::string()> make;  // the folder to lock in
        std::string problemStart;
    };
    const Row rows[] = {
        {"a link in place of the folder",
         [&] {
             ::mkdir((dir.path + "/t").c_str(), 0700);
             ::symlink((dir.path + "/t").c_str(), (dir.path + "/l").c_str());
             return dir.path + "/l";
         },
         "the window folder"},
        {"a lock file that is a link",
         [&] {
             ::mkdir((dir.path + "/a").c_str(), 0700);
             ::symlink("/tmp/elsewhere", (dir.path + "/a/ravolt.lock").c_str());
             return dir.path + "/a";
         },
         "the lock file"},
        {"a lock file that is a folder",
         [&] {
             ::mkdir((dir.path + "/b").c_str(), 0700);
             ::mkdir((dir.path + "/b/ravolt.lock").c_str(), 0700);
             return dir.path + "/b";
         },
         "the lock file"},
        {"a file in place of a parent",
         [&] {
             std::ofstream(dir.path + "/file") << "x";
             return dir.path + "/file/such/folder";
         },
         "the window folder"},
    };
    for (const auto& row : rows) {
        platform::FileInstanceLock lock(row.make());
        EXPECT_EQ(lock.acquire(), Result::Unusable) << row.name;
        // rfind(start, 0) == 0 checks that problem() begins with the expected text.
        EXPECT_EQ(lock.problem().rfind(row.problemStart, 0), 0u)
            << row.name << ": " << lock.problem();
    }
}

}  // namespace

namespace {

TEST(PollRuntimeDeathTest, EndProgramRunsTheHookThenExitsWithTheCode) {
    // EXPECT_EXIT runs the block in a child process; both the hook's stderr line and exit code 3
    // must appear, so the hook runs before the exit.
    EXPECT_EXIT(
        {
            PollRuntime rt;
            rt.setEndHook([](int code, const std::string& why) {
                std::fprintf(stderr, "ending %d %s\n", code, why.c_str());
            });
            rt.endProgram(3, "refused");
        },
        ::testing::ExitedWithCode(3), "ending 3 refused");
}

}  // namespace
