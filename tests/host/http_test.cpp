// The HTTP service on libcurl against a loopback server started by the test.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>
#include <chrono>
#include <memory>
#include <optional>
#include <string_view>
#include <thread>

#include "host/curl_http.h"
#include "support/connect_proxy.h"
#include "support/hostile_http.h"
#include "support/python_server.h"
#include "support/stalling_resolver.h"
#include "support/temp_dir.h"
#include "support/waits.h"

namespace {

QCoreApplication& app() {
    static int argc = 1;
    static char name[] = "host_http_tests";
    static char* argv[] = {name, nullptr};
    static QCoreApplication instance(argc, argv);
    return instance;
}

// Runs the event loop until the request's outcome arrives, or for at most the outcome wait.
std::optional<platform::HttpResult> fetchOn(host::CurlHttpClient& client,
                                            const std::string& address,
                                            platform::HttpLimits limits) {
    std::optional<platform::HttpResult> got;
    QEventLoop loop;
    const auto id = client.get(address, limits, [&](const platform::HttpResult& r) {
        got = r;
        loop.quit();
    });
    EXPECT_NE(id, 0u);
    if (id == 0)
        return std::nullopt;
    QTimer::singleShot(std::chrono::milliseconds(support::kOutcomeWaitMs), &loop,
                       &QEventLoop::quit);
    loop.exec();
    return got;
}

// Runs the event loop until `done()` holds, for at most the outcome wait; whether it held.
template <class Done>
bool waitUntil(Done done) {
    const auto giveUp =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(support::kOutcomeWaitMs);
    while (!done()) {
        if (std::chrono::steady_clock::now() > giveUp)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

bool havePython() {
    return QFileInfo(QStringLiteral(RAVOLT_PYTHON3)).isExecutable();
}

// Starts the loopback server with `args`; its port, 0 when it did not start.
int startServer(QProcess*& server, const QStringList& args) {
    if (!havePython())
        return 0;
    server = new QProcess;
    return testsupport::startPythonServer(*server, QStringLiteral(RAVOLT_PYTHON3),
                                          QStringList{QStringLiteral(RAVOLT_HTTP_SERVER)} + args);
}

void stopServer(QProcess*& server) {
    if (!server)
        return;
    server->closeWriteChannel();  // the server ends when its input closes
    if (!server->waitForFinished(5'000)) {
        server->kill();
        server->waitForFinished(5'000);
    }
    delete server;
    server = nullptr;
}

class Http : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        app();
        port_ = startServer(server_, {});
    }
    static void TearDownTestSuite() { stopServer(server_); }
    void SetUp() override {
        if (!havePython())
            GTEST_SKIP() << "no Python to run the loopback server";
        ASSERT_GT(port_, 0) << "the loopback server did not start";
    }

    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    std::optional<platform::HttpResult> fetch(const std::string& address,
                                              platform::HttpLimits limits = {}) {
        return fetchOn(client, address, limits);
    }

    host::CurlHttpClient client;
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

TEST_F(Http, AtMostFiveRedirects) {
    const auto five = fetch(url("/chain/5"));
    ASSERT_TRUE(five);
    EXPECT_TRUE(five->ok) << five->error;
    EXPECT_EQ(five->body.size(), 1000u);

    const auto six = fetch(url("/chain/6"));
    ASSERT_TRUE(six);
    EXPECT_FALSE(six->ok);
    EXPECT_EQ(six->error, "too many redirects");
    EXPECT_TRUE(six->body.empty());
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

// An option libcurl refuses (a string longer than it takes: an address or a certificates'
// path of 8 MB) starts no request, and the first refusal says why, once; the next request
// with options libcurl takes starts.
TEST_F(Http, ARefusedOptionStartsNoRequest) {
    const std::string huge(8u << 20, 'a');
    struct Row {
        std::string address;
        std::string caFile;
        const char* option;
    };
    for (const Row& r :
         {Row{url("/" + huge), "", "CURLOPT_URL"}, Row{url("/ok"), "/" + huge, "CURLOPT_CAINFO"}}) {
        SCOPED_TRACE(r.option);
        host::CurlHttpClient refusing;
        if (!r.caFile.empty())
            refusing.setCaFile(r.caFile);
        int called = 0;
        testing::internal::CaptureStderr();
        for (int i = 0; i < 2; ++i)
            EXPECT_EQ(refusing.get(r.address, {}, [&](const platform::HttpResult&) { ++called; }),
                      0u);
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(said.rfind(std::string("no download: libcurl refused ") + r.option, 0), 0u)
            << said;
        EXPECT_EQ(said.find('\n'), said.size() - 1) << "said once: " << said;
        QCoreApplication::processEvents();
        EXPECT_EQ(called, 0);
        EXPECT_EQ(refusing.pending(), 0u);
        refusing.setCaFile({});
        const auto next = fetchOn(refusing, url("/ok"), {});
        ASSERT_TRUE(next);
        EXPECT_TRUE(next->ok) << next->error;
    }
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
    QTimer::singleShot(std::chrono::milliseconds(support::kOutcomeWaitMs), &loop,
                       &QEventLoop::quit);
    loop.exec();
    EXPECT_TRUE(arrived);
}

// An https server on loopback with a certificate made for the test, which the client is told
// to trust: an answer comes through TLS, a redirect may stay on https, never go down to http.
class Https : public Http {
  protected:
    static void SetUpTestSuite() {
        Http::SetUpTestSuite();
        if (port_ <= 0 || !QFileInfo(QStringLiteral(RAVOLT_OPENSSL)).isExecutable())
            return;
        folder_ = new support::TempDir("ravolt-https");
        const QString cert = QString::fromStdString(*folder_ / "cert.pem");
        const QString key = QString::fromStdString(*folder_ / "key.pem");
        QProcess make;
        make.start(QStringLiteral(RAVOLT_OPENSSL),
                   {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
                    "-nodes", "-days", "1", "-subj", "/CN=127.0.0.1", "-addext",
                    "subjectAltName=IP:127.0.0.1", "-keyout", key, "-out", cert});
        if (!make.waitForFinished(support::kOutcomeWaitMs) || make.exitCode() != 0)
            return;
        tlsPort_ = startServer(tls_, {QStringLiteral("--tls"), cert, key});
    }
    static void TearDownTestSuite() {
        stopServer(tls_);
        delete folder_;
        folder_ = nullptr;
        Http::TearDownTestSuite();
    }
    void SetUp() override {
        Http::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        if (!QFileInfo(QStringLiteral(RAVOLT_OPENSSL)).isExecutable())
            GTEST_SKIP() << "no openssl to make the https server's certificate";
        ASSERT_GT(tlsPort_, 0) << "the https server did not start";
        client.setCaFile(*folder_ / "cert.pem");
    }
    std::string secure(const std::string& path) const {
        return "https://127.0.0.1:" + std::to_string(tlsPort_) + path;
    }

    static inline QProcess* tls_ = nullptr;
    static inline int tlsPort_ = 0;
    static inline support::TempDir* folder_ = nullptr;
};

TEST_F(Https, RedirectsNeverGoFromHttpsToHttp) {
    const std::string down = "/redirect/to/" + std::to_string(port_);
    struct Row {
        std::string address;
        bool ok;
        const char* error;
    };
    for (const Row& r : {Row{secure("/ok"), true, ""}, Row{secure("/redirect/http"), true, ""},
                         Row{secure(down), false, "a redirect from https to http"},
                         // the same redirect from http is followed: its target answers
                         Row{url(down), true, ""}}) {
        SCOPED_TRACE(r.address);
        const auto got = fetch(r.address);
        ASSERT_TRUE(got);
        EXPECT_EQ(got->ok, r.ok) << got->error;
        EXPECT_EQ(got->error, r.error);
        EXPECT_EQ(got->body.size(), r.ok ? 1000u : 0u);
    }
}

// Through a proxy's tunnel (https_proxy) the answer arrives as it does without one: the
// proxy's own answer to CONNECT is not taken for the response.
TEST_F(Https, AnAnswerComesThroughAProxyTunnel) {
    testsupport::ConnectProxy proxy(testsupport::ConnectProxy::Answer::Tunnel);
    ASSERT_GT(proxy.port(), 0);
    const testsupport::ProxyInEnvironment environment(proxy.url());
    const auto got = fetch(secure("/ok"), {1 << 20, 20'000, 5'000});
    ASSERT_TRUE(got);
    EXPECT_TRUE(got->ok) << got->error;
    EXPECT_EQ(got->status, 200);
    EXPECT_EQ(got->body.size(), 1000u);
    EXPECT_EQ(proxy.connects(), std::vector<std::string>{"127.0.0.1:" + std::to_string(tlsPort_)});
}

// Good answers arrive whole however much one call into libcurl spends on them: a big picture,
// its gzip form, each over TLS too, and through a proxy whose answer to CONNECT is long (read
// byte by byte, in the call that then sets up TLS).
TEST_F(Https, BigAndCompressedAnswersArriveWhole) {
    constexpr std::size_t kSize = 3'900'000;
    const platform::HttpLimits limits{std::size_t{4} << 20, 120'000, 60'000};
    struct Row {
        std::string address;
        bool proxied;
    };
    std::vector<std::uint8_t> picture;
    for (const Row& r :
         {Row{url("/picture/3900000"), false}, Row{url("/picture-gzip/3900000"), false},
          Row{secure("/picture/3900000"), false}, Row{secure("/picture-gzip/3900000"), false},
          Row{secure("/picture-gzip/3900000"), true}}) {
        SCOPED_TRACE(r.address + (r.proxied ? " through a proxy" : ""));
        std::optional<testsupport::ConnectProxy> proxy;
        std::optional<testsupport::ProxyInEnvironment> environment;
        if (r.proxied) {
            proxy.emplace(testsupport::ConnectProxy::Answer::LongTunnel);
            ASSERT_GT(proxy->port(), 0);
            environment.emplace(proxy->url());
        }
        host::CurlHttpClient fresh;  // each sets up its connection, TLS included
        fresh.setCaFile(*folder_ / "cert.pem");
        const auto got = fetchOn(fresh, r.address, limits);
        ASSERT_TRUE(got) << "no outcome";
        ASSERT_TRUE(got->ok) << got->error;
        EXPECT_EQ(got->status, 200);
        ASSERT_EQ(got->body.size(), kSize);
        if (picture.empty())
            picture = got->body;
        EXPECT_TRUE(got->body == picture) << "the same picture in every form";
        if (proxy) {
            EXPECT_EQ(proxy->connects(),
                      std::vector<std::string>{"127.0.0.1:" + std::to_string(tlsPort_)});
        }
    }
    EXPECT_EQ(std::string(picture.begin(), picture.begin() + 6), "GIF89a");
}

// Without the test's authority the server's certificate is not trusted.
TEST_F(Https, AnUntrustedCertificateFails) {
    host::CurlHttpClient plain;
    const auto got = fetchOn(plain, secure("/ok"), {});
    ASSERT_TRUE(got);
    EXPECT_FALSE(got->ok);
    EXPECT_FALSE(got->error.empty());
    EXPECT_TRUE(got->body.empty());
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
        return fetchOn(client, address, limits);
    }

    testsupport::HostileHttpServer server;
    host::CurlHttpClient client;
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

// A well-formed chunked body, with a chunk extension and a trailer, arrives whole, and the
// connection's next answer is read right after it.
TEST_F(HostileHttp, AGoodChunkedBodyArrivesWhole) {
    ASSERT_GT(server.port(), 0);
    const std::string expected = testsupport::HostileHttpServer::chunkedBody();
    const auto got = fetch(server.url("/chunks"), {64 << 10, 20'000});
    ASSERT_TRUE(got) << "no outcome";
    EXPECT_TRUE(got->ok) << got->error;
    EXPECT_EQ(std::string(got->body.begin(), got->body.end()), expected);
    const auto next = fetch(server.url("/ok"), {64 << 10, 20'000});
    ASSERT_TRUE(next) << "no outcome";
    EXPECT_TRUE(next->ok) << next->error;
    EXPECT_EQ(next->body.size(), 1000u);
}

// An address's query goes into the request line after the path ("/" when there is none).
TEST_F(HostileHttp, TheQueryIsAsked) {
    ASSERT_GT(server.port(), 0);
    const std::string host = "http://127.0.0.1:" + std::to_string(server.port());
    struct Row {
        std::string address;
        std::string asked;
    };
    for (const Row& r : {Row{host + "/p?x=1", "/p?x=1"}, Row{host + "?x=1", "/?x=1"},
                         Row{host + "/p?x=1&y=%20#part", "/p?x=1&y=%20"}}) {
        SCOPED_TRACE(r.address);
        server.serve(r.asked, {'q'});
        const auto got = fetch(r.address, {64 << 10, 20'000});
        ASSERT_TRUE(got) << "no outcome";
        EXPECT_TRUE(got->ok) << got->error;
        ASSERT_FALSE(server.requests().empty());
        EXPECT_EQ(server.requests().back(), r.asked);
    }
}

// An endless run of "100 Continue" answers ends after a few of them, long before the time
// limit (the error says why), and the next request is answered.
TEST_F(HostileHttp, AFloodOfInterimAnswersEndsEarly) {
    ASSERT_GT(server.port(), 0);
    const auto bad = fetch(server.url("/continue"), {64 << 10, 30'000});
    ASSERT_TRUE(bad) << "no outcome";
    EXPECT_FALSE(bad->ok);
    EXPECT_EQ(bad->error, "too many interim answers");
    EXPECT_TRUE(bad->body.empty());
    EXPECT_EQ(client.pending(), 0u);
    const auto next = fetch(server.url("/ok"), {64 << 10, 30'000});
    ASSERT_TRUE(next) << "no outcome";
    EXPECT_TRUE(next->ok) << next->error;
    EXPECT_EQ(server.requests(), (std::vector<std::string>{"/continue", "/ok"}));
}

// Each bad answer fails for its own reason, each well before a time limit of 30 s except the
// header line that keeps coming, which the headers' own deadline (2 s here) ends.
TEST_F(HostileHttp, EachBadAnswerSaysWhy) {
    ASSERT_GT(server.port(), 0);
    struct Row {
        const char* path;
        const char* error;
    };
    for (Row r : {Row{"/chunked", "the response is larger than allowed"},
                  Row{"/close", "the response is larger than allowed"},
                  Row{"/huge", "the response is larger than allowed"},
                  Row{"/headers", "the response headers are longer than allowed"},
                  Row{"/location", "the response headers are longer than allowed"},
                  Row{"/continue", "too many interim answers"},
                  Row{"/drip", "the response headers did not arrive in time"}}) {
        SCOPED_TRACE(r.path);
        const auto got = fetch(server.url(r.path), {64 << 10, 30'000, 2'000});
        ASSERT_TRUE(got) << "no outcome";
        EXPECT_FALSE(got->ok);
        EXPECT_EQ(got->error, r.error);
        EXPECT_TRUE(got->body.empty());
    }
}

// A server that sends more than the length it announced, after its answer, on a kept
// connection: the answer arrives whole, and the next request is answered all the same.
TEST_F(HostileHttp, BytesBeyondAnAnswerDoNotSpoilTheNext) {
    ASSERT_GT(server.port(), 0);
    const auto first = fetch(server.url("/excess"), {64 << 10, 20'000});
    ASSERT_TRUE(first) << "no outcome";
    EXPECT_TRUE(first->ok) << first->error;
    EXPECT_EQ(first->body.size(), 1000u);
    // The bytes wait on the kept connection before the next request goes.
    server.sendExcess();
    ASSERT_TRUE(waitUntil([&] { return server.excessSent() > 0; }));
    const auto next = fetch(server.url("/ok"), {64 << 10, 20'000});
    ASSERT_TRUE(next) << "no outcome";
    EXPECT_TRUE(next->ok) << next->error;
    EXPECT_EQ(next->body.size(), 1000u);
    EXPECT_EQ(client.pending(), 0u);
}

// Through a proxy (https_proxy) that misbehaves, each request ends within its own limits, by
// the one it reaches first; a proxy that sends without end is never read on until it stops.
// Its answer to CONNECT is read byte by byte in one call while bytes keep coming, and the
// call's CPU time ends it; a time limit shorter than that budget is reached first (a thread
// never spends more CPU time than the clock's time that passes). A short limit may pass before
// the CONNECT goes out on a busy machine: the proxy is asked once at most, then.
TEST(HttpProxy, AMisbehavingProxyEndsTheRequestWithinItsLimits) {
    app();
    using Answer = testsupport::ConnectProxy::Answer;
    constexpr int kShortLimitMs = host::CurlHttpClient::kByteLoopBudget.count() / 2;
    const char* const noPause = "the answer went on without a pause for too long";
    struct Row {
        Answer answer;
        platform::HttpLimits limits;
        const char* error;
    };
    for (const Row& r :
         {Row{Answer::EndlessRefusal, {64 << 10, 30'000}, noPause},
          Row{Answer::EndlessHeaders, {64 << 10, 30'000}, noPause},
          Row{Answer::EndlessRefusal, {64 << 10, kShortLimitMs}, "the time limit passed"},
          // A silent server behind the tunnel: the proxy's "200 Connection established" does
          // not stop the headers' deadline.
          Row{Answer::Silent,
              {64 << 10, 30'000, 300},
              "the response headers did not arrive in time"}}) {
        SCOPED_TRACE(r.error);
        testsupport::ConnectProxy proxy(r.answer);
        ASSERT_GT(proxy.port(), 0);
        const testsupport::ProxyInEnvironment environment(proxy.url());
        host::CurlHttpClient client;
        const auto got = fetchOn(client, "https://127.0.0.1:9/ok", r.limits);
        ASSERT_TRUE(got) << "no outcome";
        EXPECT_FALSE(got->ok);
        EXPECT_EQ(got->error, r.error);
        EXPECT_TRUE(got->body.empty());
        // An answer that was read was asked for, once.
        const auto connects = proxy.connects();
        if (std::string_view(r.error) == noPause || !connects.empty()) {
            EXPECT_EQ(connects, std::vector<std::string>{"127.0.0.1:9"});
        }
        EXPECT_EQ(client.pending(), 0u);
    }
}

// A host whose lookup never ends (name servers that never answer): cancelling, each limit and
// the client's end each end the request while the lookup is still blocked, without waiting for
// the resolver.
TEST(HttpResolution, GivingUpDoesNotWaitForALookupThatNeverEnds) {
    app();
    namespace resolver = testsupport::stalling_resolver;
    // A resolver's own give-up, so that a request that waits for the lookup ends at all.
    resolver::stallFor(std::chrono::seconds(30));
    enum class End { Cancel, TimeLimit, HeadDeadline, ClientGone };
    struct Row {
        End end;
        platform::HttpLimits limits;
        const char* error;  // of the outcome; none for a cancel or the client's end
    };
    for (const Row& r : {Row{End::Cancel, {}, nullptr},
                         Row{End::TimeLimit, {64 << 10, 200}, "the time limit passed"},
                         Row{End::HeadDeadline,
                             {64 << 10, 30'000, 200},
                             "the response headers did not arrive in time"},
                         Row{End::ClientGone, {}, nullptr}}) {
        SCOPED_TRACE(static_cast<int>(r.end));
        auto client = std::make_unique<host::CurlHttpClient>();
        const int before = resolver::started();
        std::optional<platform::HttpResult> got;
        int blockedAtOutcome = -1;
        const auto id = client->get(std::string("http://pictures") + resolver::kDomain + "/a.gif",
                                    r.limits, [&](const platform::HttpResult& result) {
                                        got = result;
                                        blockedAtOutcome = resolver::blocked();
                                    });
        ASSERT_NE(id, 0u);
        ASSERT_TRUE(waitUntil([&] { return resolver::started() > before; }));
        int blockedAtEnd = -1;
        if (r.end == End::Cancel || r.end == End::ClientGone) {
            if (r.end == End::Cancel)
                client->cancel(id);
            else
                client.reset();
            blockedAtEnd = resolver::blocked();
        } else {
            ASSERT_TRUE(waitUntil([&] { return got.has_value(); }));
            blockedAtEnd = blockedAtOutcome;
        }
        EXPECT_GT(blockedAtEnd, 0) << "the request waited for the lookup";
        if (r.error) {
            ASSERT_TRUE(got);
            EXPECT_FALSE(got->ok);
            EXPECT_EQ(got->error, r.error);
        } else {
            QCoreApplication::processEvents();
            EXPECT_FALSE(got);
        }
        resolver::release();
        resolver::waitUntilNoneBlocked();
    }
}
