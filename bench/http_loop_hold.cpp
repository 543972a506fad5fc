// The longest time the Qt loop is held while a download meets a hostile network. Each case
// runs its requests on the HTTP client with a timer ticking every 20 ms; the longest gap
// between two ticks (or from the last tick to the outcome), less the period, is the longest
// time the loop was held. Prints per case that hold, when the outcome came and what it was.
// A whole program, no Google Benchmark, on loopback only:
//   http_loop_hold [--real-resolver]
//   http_loop_hold --downloads CA_FILE ADDRESS...
// The slow lookups are those of the stand-in resolver (a name under stalls.invalid, blocked
// 10 s as by two silent name servers); with --real-resolver they are the system's own, for a
// run in a network namespace whose resolv.conf names silent servers (bench/http_loop_hold.sh).
// With --downloads it fetches each good address instead, on a client of its own (so each https
// one sets up TLS, trusting CA_FILE), with the usual limits, and ends with how many arrived.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "host/curl_http.h"
#include "support/connect_proxy.h"
#include "support/hostile_http.h"
#include "support/stalling_resolver.h"

namespace {

constexpr int kTickMs = 20;

struct Outcome {
    qint64 longestHoldMs = 0;
    qint64 outcomeAfterMs = -1;  // -1: none (cancelled)
    std::string what;
};

// Runs the loop with the ticking timer until `finished` holds (checked at every tick and
// event), after `start` was called from the loop; the longest gap between ticks, less the
// period.
qint64 longestHold(const std::function<void()>& start, const std::function<bool()>& finished) {
    QEventLoop loop;
    QElapsedTimer clock;
    clock.start();
    qint64 last = 0;
    qint64 longest = 0;
    auto tick = [&] {
        const qint64 now = clock.elapsed();
        longest = std::max(longest, now - last - kTickMs);
        last = now;
        if (finished())
            loop.quit();
    };
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer, &QTimer::timeout, &loop, tick);
    timer.start(kTickMs);
    QTimer::singleShot(0, &loop, start);
    loop.exec();
    tick();
    return std::max<qint64>(longest, 0);
}

// One request to `url`; with `cancelAfterMs` >= 0 it is cancelled that long after it started,
// and the loop runs on for 300 ms.
Outcome request(host::CurlHttpClient& client, const std::string& url,
                const platform::HttpLimits& limits, int cancelAfterMs = -1) {
    Outcome o;
    QObject scope;  // ends a cancel still to come with the request
    QElapsedTimer since;
    bool done = false;
    bool cancelled = false;
    o.longestHoldMs = longestHold(
        [&] {
            since.start();
            const auto id = client.get(url, limits, [&](const platform::HttpResult& r) {
                o.outcomeAfterMs = since.elapsed();
                o.what = r.ok ? "ok, " + std::to_string(r.body.size()) + " bytes" : r.error;
                done = true;
            });
            if (id == 0) {
                o.what = "did not start";
                done = true;
            } else if (cancelAfterMs >= 0) {
                QTimer::singleShot(cancelAfterMs, &scope, [&client, id, &cancelled, &o] {
                    client.cancel(id);
                    cancelled = true;
                    o.what = "cancelled";
                });
            }
        },
        [&] { return done || (cancelled && since.elapsed() > cancelAfterMs + 300); });
    return o;
}

void print(const char* name, const Outcome& o) {
    std::printf("%-46s %8lld ms %8lld ms  %s\n", name, static_cast<long long>(o.longestHoldMs),
                static_cast<long long>(o.outcomeAfterMs), o.what.c_str());
    std::fflush(stdout);
}

}  // namespace

// Each address on a client of its own; how many arrived whole.
int downloads(const std::string& caFile, const std::vector<std::string>& addresses) {
    int stored = 0;
    for (const std::string& address : addresses) {
        host::CurlHttpClient client;
        client.setCaFile(caFile);
        const Outcome o = request(client, address, {});
        stored += o.what.rfind("ok", 0) == 0 ? 1 : 0;
        print(address.c_str(), o);
    }
    std::printf("stored %d of %zu\n", stored, addresses.size());
    return stored == static_cast<int>(addresses.size()) ? 0 : 1;
}

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc > 2 && std::strcmp(argv[1], "--downloads") == 0) {
        std::printf("%-46s %11s %11s  %s\n", "address", "longest hold", "outcome at", "outcome");
        return downloads(argv[2], std::vector<std::string>(argv + 3, argv + argc));
    }
    namespace resolver = testsupport::stalling_resolver;
    const bool realResolver = argc > 1 && std::strcmp(argv[1], "--real-resolver") == 0;
    resolver::stallFor(std::chrono::seconds(10));
    const std::string slowHost = realResolver ? std::string("pictures.ravolt.test")
                                              : std::string("pictures") + resolver::kDomain;
    std::printf("%-46s %11s %11s  %s\n", "case", "longest hold", "outcome at", "outcome");

    {
        host::CurlHttpClient client;
        print("slow lookup, given up at the time limit (2 s)",
              request(client, "http://" + slowHost + "/a.gif", {std::size_t{4} << 20, 2'000}));
        print("slow lookup, cancelled after 500 ms",
              request(client, "http://" + slowHost + "/b.gif", {}, 500));
    }
    if (realResolver)
        return 0;
    resolver::release();

    {
        testsupport::ConnectProxy proxy(testsupport::ConnectProxy::Answer::EndlessRefusal);
        const testsupport::ProxyInEnvironment environment(proxy.url());
        host::CurlHttpClient client;
        print("proxy: 407 with a body without end",
              request(client, "https://127.0.0.1:9/c.gif", {}));
    }
    {
        testsupport::ConnectProxy proxy(testsupport::ConnectProxy::Answer::EndlessHeaders);
        const testsupport::ProxyInEnvironment environment(proxy.url());
        host::CurlHttpClient client;
        print("proxy: header lines without end", request(client, "https://127.0.0.1:9/c.gif", {}));
    }
    {
        testsupport::ConnectProxy proxy(testsupport::ConnectProxy::Answer::Silent);
        const testsupport::ProxyInEnvironment environment(proxy.url());
        host::CurlHttpClient client;
        print("silent server behind an https proxy",
              request(client, "https://127.0.0.1:9/d.gif", {}));
    }
    {
        testsupport::HostileHttpServer server;
        host::CurlHttpClient client;
        print("a body without end, to the 4 MB cap", request(client, server.url("/close"), {}));
        print("1 MB beyond an answer: the answer", request(client, server.url("/excess"), {}));
        server.sendExcess();
        while (server.excessSent() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        print("1 MB beyond an answer: the next request", request(client, server.url("/ok"), {}));
    }
    resolver::release();
    resolver::waitUntilNoneBlocked();
    return 0;
}
