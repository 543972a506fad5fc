// Small, honest doubles of the platform services.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/gbk.h"
#include "platform/services.h"
#include "platform/url_opener.h"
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
        int error = 0;
        return tryPost(caption, msg, wParam, lParam, error) == Posting::Posted;
    }
    // Posts found the window's queue full, as many as this, before the next goes out.
    int fullFor = 0;
    Posting tryPost(const std::string& caption, int msg, long wParam, long lParam,
                    int& error) override {
        error = 0;
        if (!windowExists(caption))
            return Posting::NoWindow;
        if (fullFor > 0) {
            --fullFor;
            return Posting::Full;
        }
        posted.push_back({caption, msg, wParam, lParam});
        return Posting::Posted;
    }
    // The wait for room going, which a test ends: room(true) or room(false).
    std::function<void(bool)> roomWait;
    void whenRoom(const std::string&, int, std::function<void(bool)> ready) override {
        roomWait = std::move(ready);
    }
    void room(bool there = true) {
        if (auto ready = std::exchange(roomWait, nullptr))
            ready(there);
    }
    // The lobby sends the program's window a message.
    void receive(int msg, long wParam = 0, long lParam = 0) {
        if (onMessage)
            onMessage(msg, wParam, lParam);
    }
};

struct InstanceLock : platform::InstanceLock {
    Result result = Result::Acquired;
    bool acquired = false;
    Result acquire() override {
        acquired = acquired || result == Result::Acquired;
        return result;
    }
    bool held() const override { return acquired; }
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

// A sound output that records every request in order ("loadWav 0 /x.wav", "playWav 0 loop",
// "setWavVolume 0 -800", "stopMusic", ...) and keeps what each buffer and channel holds. The
// device opens unless told otherwise; loads need it open, as a real device does. Any operation
// named in `failing` ("openDevice", "loadWav", "stopWav", ...) fails, recorded all the same.
struct Audio : platform::Audio {
    struct Sound {
        std::string file;  // empty: nothing loaded
        bool playing = false;
        bool loop = false;
        int volume = 0;  // hundredths of a dB
    };
    std::vector<std::string> calls;
    std::set<std::string> failing;
    bool hasDevice = true;
    bool deviceOpen = false;
    bool musicOpen = false;
    std::array<Sound, kWavBuffers> wav;
    std::array<Sound, kMp3Channels> mp3;
    // Also records into this list when set, to put the calls in order with others'.
    std::vector<std::string>* echo = nullptr;

    // The files loaded into a wav buffer (0 the effect buffer), in order.
    std::vector<std::string> loaded(int buffer) const { return argumentsOf("loadWav", buffer); }
    // The volumes set on a wav buffer, in order.
    std::vector<int> volumes(int buffer) const {
        std::vector<int> out;
        for (const auto& v : argumentsOf("setWavVolume", buffer)) out.push_back(std::stoi(v));
        return out;
    }
    std::vector<std::string> argumentsOf(const std::string& op, int index) const {
        const std::string head = op + " " + std::to_string(index) + " ";
        std::vector<std::string> out;
        for (const auto& c : calls)
            if (c.rfind(head, 0) == 0)
                out.push_back(c.substr(head.size()));
        return out;
    }

    bool openDevice() override {
        deviceOpen = deviceOpen || (ok("openDevice") && hasDevice);
        return deviceOpen;
    }
    bool loadWav(int buffer, const std::string& path) override {
        return load(wav, buffer, "loadWav " + std::to_string(buffer) + " " + path, path);
    }
    bool playWav(int buffer, bool loop) override {
        return play(wav, buffer, "playWav " + std::to_string(buffer) + (loop ? " loop" : " once"),
                    loop);
    }
    bool stopWav(int buffer) override {
        if (!ok("stopWav " + std::to_string(buffer)) || !valid(wav, buffer))
            return false;
        wav[static_cast<std::size_t>(buffer)].playing = false;
        return true;
    }
    bool releaseWav(int buffer) override {
        return release(wav, buffer, "releaseWav " + std::to_string(buffer));
    }
    bool setWavVolume(int buffer, int v) override {
        return volume(wav, buffer, "setWavVolume " + std::to_string(buffer) + " ", v);
    }
    bool loadMp3(int channel, const std::string& path) override {
        return load(mp3, channel, "loadMp3 " + std::to_string(channel) + " " + path, path);
    }
    bool playMp3(int channel) override {
        return play(mp3, channel, "playMp3 " + std::to_string(channel), false);
    }
    bool releaseMp3(int channel) override {
        return release(mp3, channel, "releaseMp3 " + std::to_string(channel));
    }
    bool setMp3Volume(int channel, int v) override {
        return volume(mp3, channel, "setMp3Volume " + std::to_string(channel) + " ", v);
    }
    bool openMusic() override {
        musicOpen = ok("openMusic");
        return musicOpen;
    }
    void stopMusic() override { ok("stopMusic"); }
    void closeMusic() override {
        ok("closeMusic");
        musicOpen = false;
    }

  private:
    // Records the call; false when its operation (the first word) is to fail.
    bool ok(const std::string& call) {
        calls.push_back(call);
        if (echo)
            echo->push_back(call);
        return failing.count(call.substr(0, call.find(' '))) == 0;
    }
    template <std::size_t N>
    static bool valid(const std::array<Sound, N>&, int i) {
        return i >= 0 && static_cast<std::size_t>(i) < N;
    }
    template <std::size_t N>
    bool load(std::array<Sound, N>& a, int i, const std::string& call, const std::string& path) {
        const bool good = ok(call) && valid(a, i) && deviceOpen;
        if (valid(a, i))
            a[static_cast<std::size_t>(i)] = good ? Sound{path} : Sound{};
        return good;
    }
    template <std::size_t N>
    bool play(std::array<Sound, N>& a, int i, const std::string& call, bool loop) {
        if (!ok(call) || !valid(a, i) || a[static_cast<std::size_t>(i)].file.empty())
            return false;
        a[static_cast<std::size_t>(i)].playing = true;
        a[static_cast<std::size_t>(i)].loop = loop;
        return true;
    }
    template <std::size_t N>
    bool release(std::array<Sound, N>& a, int i, const std::string& call) {
        if (!ok(call) || !valid(a, i))
            return false;
        a[static_cast<std::size_t>(i)] = {};
        return true;
    }
    template <std::size_t N>
    bool volume(std::array<Sound, N>& a, int i, const std::string& call, int v) {
        if (!ok(call + std::to_string(v)) || !valid(a, i) ||
            a[static_cast<std::size_t>(i)].file.empty())
            return false;
        a[static_cast<std::size_t>(i)].volume = v;
        return true;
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
// Records the addresses handed to the browser; those handed as secrets also in `secret`.
struct UrlOpener : platform::UrlOpener {
    std::vector<std::string> opened;
    std::vector<std::string> secret;
    // The leftover clearings asked for, each with whether the lock was held then.
    std::vector<bool> leftoversRemoved;
    bool open(const std::string& url) override {
        opened.push_back(url);
        return true;
    }
    bool openSecret(const std::string& url) override {
        opened.push_back(url);
        secret.push_back(url);
        return true;
    }
    void removeLeftovers(const platform::InstanceLock& lock) override {
        leftoversRemoved.push_back(lock.held());
    }
};

}  // namespace fakes
