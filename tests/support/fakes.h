// Small, honest doubles of the platform services.
#pragma once

#include <algorithm>
#include <cmath>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "platform/gbk.h"
#include "platform/services.h"
#include "platform/virtual_runtime.h"

namespace fakes {

struct MessageBox : platform::MessageBox {
    struct Shown {
        std::string text, title;
    };
    std::vector<Shown> shown;
    // Runs while the box is up, as the player would read it (events keep running).
    std::function<void()> whileShown;
    void show(const std::string& text, const std::string& title) override {
        shown.push_back({text, title});
        if (whileShown)
            whileShown();
    }
};

struct Screen : platform::Screen {
    platform::ScreenSize value{1024, 768};
    platform::ScreenSize size() const override { return value; }
};

// A repeatable sequence: the scripted values in turn, then a fixed stride.
struct Random : platform::Random {
    std::deque<double> scripted;
    double seed = 0.123;
    double next() override {
        if (!scripted.empty()) {
            double v = scripted.front();
            scripted.pop_front();
            return v;
        }
        seed += 0.618034;
        if (seed >= 1.0)
            seed -= 1.0;
        return seed;
    }
};

// Delivers exactly the chunks a test gives it and records what was sent.
struct Socket : platform::Socket {
    explicit Socket(platform::VirtualRuntime& rt) : rt(rt) {}
    platform::VirtualRuntime& rt;
    platform::SocketState state = platform::SocketState::Closed;
    enum class OnConnect { Succeed, Fail, Hang } onConnectDo = OnConnect::Succeed;
    int connectDelayMs = 0;
    int connects = 0;
    std::vector<std::pair<std::string, int>> connectTargets;
    std::vector<std::vector<std::uint8_t>> sent;

    void Connect() override {
        ++connects;
        connectTargets.emplace_back(RemoteHost, RemotePort);
        state = platform::SocketState::Connecting;
        if (onConnectDo == OnConnect::Hang)
            return;
        int attempt = connects;
        rt.after(connectDelayMs, [this, attempt] {
            if (attempt != connects || state != platform::SocketState::Connecting)
                return;
            if (onConnectDo == OnConnect::Succeed) {
                state = platform::SocketState::Connected;
                if (onConnect)
                    onConnect();
            } else {
                state = platform::SocketState::Error;
                if (onError)
                    onError(10061, "connection refused");
            }
        });
    }
    platform::SocketState State() const override { return state; }
    void SendData(const std::uint8_t* data, std::size_t size) override {
        if (state != platform::SocketState::Connected)
            return;
        sent.emplace_back(data, data + size);
    }
    void Close() override { state = platform::SocketState::Closed; }

    // The server's bytes arrive now.
    void deliver(const std::vector<std::uint8_t>& bytes) {
        if (onDataArrival)
            onDataArrival(bytes.data(), bytes.size());
    }
    void peerClose() {
        state = platform::SocketState::Closed;
        if (onClose)
            onClose();
    }
};

struct LobbyLink : platform::LobbyLink {
    std::vector<std::string> windows;  // captions that exist
    std::string bound;
    struct Posted {
        std::string caption;
        int msg;
        long wParam, lParam;
    };
    std::vector<Posted> posted;
    bool bindWindow(const std::string& caption) override {
        bound = caption;
        return true;
    }
    bool windowExists(const std::string& caption) override {
        for (auto& w : windows)
            if (w == caption)
                return true;
        return false;
    }
    bool post(const std::string& caption, int msg, long wParam, long lParam) override {
        if (!windowExists(caption))
            return false;
        posted.push_back({caption, msg, wParam, lParam});
        return true;
    }
    // The lobby sends the program's window a message.
    void receive(int msg, long wParam = 0, long lParam = 0) {
        if (onMessage)
            onMessage(msg, wParam, lParam);
    }
};

struct InstanceLock : platform::InstanceLock {
    Result result = Result::Acquired;
    Result acquire() override { return result; }
    std::string problem() const override { return "the window folder is open to others"; }
};

// Fixed-width text in a font of `size` points: a character below U+0080 is 0.6 x size pixels
// wide rounded up, any other 1.2 x size; a line is 1.4 x size rounded up. "\r\n", "\r" and
// "\n" break lines; with a wrap width a line also breaks before the character that would pass
// it (whole characters, at least one on a line). The font's name and style do not matter.
struct TextMeasure : platform::TextMeasure {
    platform::TextSize measure(const std::string& text, const platform::FontSpec& font,
                               int wrapWidth) const override {
        // Times 6 then divided by 10 (not times 0.6), so whole results stay whole.
        const int narrow = static_cast<int>(std::ceil(font.size * 6 / 10));
        const int wide = static_cast<int>(std::ceil(font.size * 12 / 10));
        const int line = static_cast<int>(std::ceil(font.size * 14 / 10));
        const std::u32string cps = platform::toCodePoints(text);
        int width = 0, lines = 1, x = 0;
        for (std::size_t i = 0; i < cps.size(); ++i) {
            if (cps[i] == U'\r' || cps[i] == U'\n') {
                if (cps[i] == U'\r' && i + 1 < cps.size() && cps[i + 1] == U'\n')
                    ++i;
                ++lines;
                x = 0;
                continue;
            }
            const int w = cps[i] < 0x80 ? narrow : wide;
            if (wrapWidth > 0 && x > 0 && x + w > wrapWidth) {
                ++lines;
                x = 0;
            }
            x += w;
            width = std::max(width, x);
        }
        return {width, lines * line};
    }
};

// HTTP with scripted answers: records every request; a test answers one, and the answer
// arrives from the event loop (the next pump), as the real service's does.
struct HttpClient : platform::HttpClient {
    explicit HttpClient(platform::VirtualRuntime& rt) : rt(rt) {}
    platform::VirtualRuntime& rt;
    struct Call {
        Request id = 0;
        std::string url;
        platform::HttpLimits limits;
        Done done;
        bool cancelled = false;
        bool answered = false;
    };
    std::vector<Call> calls;  // every request started, in order
    bool offline = false;     // nothing starts
    Request get(const std::string& url, const platform::HttpLimits& limits, Done done) override {
        if (offline || !platform::isHttpUrl(url))
            return 0;
        calls.push_back({static_cast<Request>(calls.size() + 1), url, limits, std::move(done)});
        return calls.back().id;
    }
    void cancel(Request id) override {
        if (id >= 1 && id <= calls.size())
            calls[id - 1].cancelled = true;
    }
    // Answers request `id` (default: the latest) from the event loop. A body over the
    // request's cap is a failure, as the real service makes it.
    void answer(platform::HttpResult r, Request id = 0) {
        if (id == 0)
            id = calls.size();
        if (r.ok && r.body.size() > calls[id - 1].limits.maxBytes)
            r = {false, r.status, {}, "too large"};
        rt.post([this, id, r] {
            Call& c = calls[id - 1];
            if (c.cancelled || c.answered)
                return;
            c.answered = true;
            c.done(r);
        });
    }
    void succeed(std::vector<std::uint8_t> body, Request id = 0) {
        answer({true, 200, std::move(body), {}}, id);
    }
    void fail(std::string error, int status = 0, Request id = 0) {
        answer({false, status, {}, std::move(error)}, id);
    }
};

// Keeps every call recorded, in order.
struct Probe : platform::Probe {
    std::vector<std::string> calls;
    void record(std::string_view call) override { calls.emplace_back(call); }
};

}  // namespace fakes
