// The Qt HTTP service against a loopback server started by the test.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>
#include <optional>

#include "host/qt_http.h"
#include "support/hostile_http.h"

namespace {

QCoreApplication& app() {
    static int argc = 1;
    static char name[] = "host_http_tests";
    static char* argv[] = {name, nullptr};
    static QCoreApplication instance(argc, argv);
    return instance;
}

// Runs the event loop until the request's outcome arrives, or for at most deadlineMs.
std::optional<platform::HttpResult> fetchOn(host::QtHttpClient& client, const std::string& address,
                                            platform::HttpLimits limits, int deadlineMs) {
    std::optional<platform::HttpResult> got;
    QEventLoop loop;
    const auto id = client.get(address, limits, [&](const platform::HttpResult& r) {
        got = r;
        loop.quit();
    });
    EXPECT_NE(id, 0u);
    if (id == 0)
        return std::nullopt;
    QTimer::singleShot(deadlineMs, &loop, &QEventLoop::quit);
    loop.exec();
    return got;
}

class Http : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        app();
        if (!QFileInfo(QStringLiteral(RAVOLT_PYTHON3)).isExecutable())
            return;
        server_ = new QProcess;
        server_->start(QStringLiteral(RAVOLT_PYTHON3), {QStringLiteral(RAVOLT_HTTP_SERVER)});
        if (!server_->waitForStarted(10'000))
            return;
        // The server prints its port first.
        QByteArray line;
        while (!line.contains('\n') && server_->waitForReadyRead(10'000))
            line += server_->readAllStandardOutput();
        port_ = line.trimmed().toInt();
    }
    static void TearDownTestSuite() {
        if (!server_)
            return;
        server_->closeWriteChannel();  // the server ends when its input closes
        if (!server_->waitForFinished(5'000)) {
            server_->kill();
            server_->waitForFinished(5'000);
        }
        delete server_;
        server_ = nullptr;
    }
    void SetUp() override {
        if (port_ <= 0)
            GTEST_SKIP() << "no Python to run the loopback server";
    }

    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    std::optional<platform::HttpResult> fetch(const std::string& address,
                                              platform::HttpLimits limits = {}) {
        return fetchOn(client, address, limits, 20'000);
    }

    host::QtHttpClient client;
    static inline QProcess* server_ = nullptr;
    static inline int port_ = 0;
};

TEST_F(Http, AnAnswerArrivesWhole) {
    const auto r = fetch(url("/ok"));
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->ok) << r->error;
    EXPECT_EQ(r->status, 200);
    ASSERT_EQ(r->body.size(), 1000u);
    EXPECT_EQ(std::string(r->body.begin(), r->body.begin() + 6), "GIF89a");
    EXPECT_EQ(client.pending(), 0u);
}

TEST_F(Http, RedirectsOnlyToHttp) {
    struct Row {
        const char* path;
        bool ok;
    };
    for (Row r :
         {Row{"/redirect/http", true}, Row{"/redirect/abs", true}, Row{"/redirect/ftp", false},
          Row{"/redirect/file", false}, Row{"/redirect/loop", false}}) {
        SCOPED_TRACE(r.path);
        const auto got = fetch(url(r.path));
        ASSERT_TRUE(got);
        EXPECT_EQ(got->ok, r.ok) << got->error;
        if (r.ok) {
            EXPECT_EQ(got->body.size(), 1000u);
        } else {
            EXPECT_TRUE(got->body.empty());
            EXPECT_FALSE(got->error.empty());
        }
    }
}

TEST_F(Http, TheSizeCap) {
    struct Row {
        const char* path;
        std::size_t cap;
        bool ok;
    };
    for (Row r : {Row{"/sized/1000", 1000, true}, Row{"/sized/1001", 1000, false},
                  Row{"/stream/1000", 1000, true}, Row{"/stream/300000", 1000, false},
                  Row{"/sized/5000000", 4 << 20, false}}) {
        SCOPED_TRACE(r.path);
        const auto got = fetch(url(r.path), {r.cap, 20'000});
        ASSERT_TRUE(got);
        EXPECT_EQ(got->ok, r.ok) << got->error;
        EXPECT_LE(got->body.size(), r.cap);
    }
}

TEST_F(Http, FailuresAreFailures) {
    const auto missing = fetch(url("/missing"));
    ASSERT_TRUE(missing);
    EXPECT_FALSE(missing->ok);
    EXPECT_EQ(missing->status, 404);
    EXPECT_TRUE(missing->body.empty());

    const auto slow = fetch(url("/slow"), {1 << 20, 300});
    ASSERT_TRUE(slow);
    EXPECT_FALSE(slow->ok);
    EXPECT_FALSE(slow->error.empty());

    // Nothing listens on port 1.
    const auto refused = fetch("http://127.0.0.1:1/ok");
    ASSERT_TRUE(refused);
    EXPECT_FALSE(refused->ok);
}

TEST_F(Http, OnlyHttpAndHttpsStart) {
    int called = 0;
    for (const char* bad : {"ftp://127.0.0.1/x", "file:///etc/passwd", "/etc/passwd", "", "http://",
                            "http:///ok", "javascript:alert(1)", "http://a b/"}) {
        EXPECT_EQ(client.get(bad, {}, [&](const platform::HttpResult&) { ++called; }), 0u) << bad;
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(called, 0);
    EXPECT_EQ(client.pending(), 0u);
}

TEST_F(Http, ACancelledRequestNeverAnswers) {
    int cancelledCalls = 0;
    const auto id =
        client.get(url("/slow"), {}, [&](const platform::HttpResult&) { ++cancelledCalls; });
    ASSERT_NE(id, 0u);
    client.cancel(id);
    EXPECT_EQ(client.pending(), 0u);
    const auto after = fetch(url("/ok"));
    ASSERT_TRUE(after);
    EXPECT_TRUE(after->ok);
    EXPECT_EQ(cancelledCalls, 0);
}

// The outcome is delivered from the event loop, never from inside get().
TEST_F(Http, NothingArrivesFromInsideGet) {
    bool arrived = false;
    QEventLoop loop;
    client.get(url("/ok"), {}, [&](const platform::HttpResult&) {
        arrived = true;
        loop.quit();
    });
    EXPECT_FALSE(arrived);
    QTimer::singleShot(20'000, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_TRUE(arrived);
}

}  // namespace

// Against a server that misbehaves on purpose: whatever it sends, the request ends within its
// limits, the client stops reading (the server cannot push much more than the cap through),
// and the next request to the same server is answered.
class HostileHttp : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { app(); }

    std::optional<platform::HttpResult> fetch(const std::string& address,
                                              platform::HttpLimits limits) {
        return fetchOn(client, address, limits, 60'000);
    }

    testsupport::HostileHttpServer server;
    host::QtHttpClient client;
};

TEST_F(HostileHttp, EveryAnswerEndsWithinTheLimitsAndTheNextOneIsAsked) {
    ASSERT_GT(server.port(), 0);
    constexpr std::size_t kCap = 64 << 10;
    for (const char* path : {"/chunked", "/close", "/huge", "/headers", "/location", "/drip"}) {
        SCOPED_TRACE(path);
        const auto bad = fetch(server.url(path), {kCap, 2'000});
        ASSERT_TRUE(bad) << "no outcome";
        EXPECT_FALSE(bad->ok);
        EXPECT_FALSE(bad->error.empty());
        EXPECT_TRUE(bad->body.empty());
        EXPECT_EQ(client.pending(), 0u);
        const auto next = fetch(server.url("/ok"), {kCap, 2'000});
        ASSERT_TRUE(next) << "no outcome";
        EXPECT_TRUE(next->ok) << next->error;
        EXPECT_EQ(next->body.size(), 1000u);
    }
    // Each bad answer was asked for once, then the good one after it.
    EXPECT_EQ(server.requests().size(), 12u);
    // What the system's socket buffers take in, and no more: nothing read the rest.
    EXPECT_LT(server.mostBytesSent(), std::uint64_t{32} << 20);
}

// The time limit holds while the server keeps sending, however slowly.
TEST_F(HostileHttp, TheTimeLimitHoldsWhileBytesKeepComing) {
    ASSERT_GT(server.port(), 0);
    for (const char* path : {"/drip", "/drip-body"}) {
        SCOPED_TRACE(path);
        const auto got = fetch(server.url(path), {64 << 10, 500});
        ASSERT_TRUE(got) << "no outcome";
        EXPECT_FALSE(got->ok);
        EXPECT_EQ(got->error, "the time limit passed");
    }
}
