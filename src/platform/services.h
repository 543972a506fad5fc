// The window-system and network services the program uses, as Qt-free interfaces. Each has a
// real implementation (host or POSIX) and a test double (tests/support).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime.h"

namespace platform {

// Modal message box with an OK button; events keep running while it is up.
class MessageBox {
  public:
    virtual ~MessageBox() = default;
    virtual void show(const std::string& text, const std::string& title) = 0;
};

struct ScreenSize {
    int width = 1024;
    int height = 768;
};

class Screen {
  public:
    virtual ~Screen() = default;
    virtual ScreenSize size() const = 0;
};

// The program's pseudo-random sequence: fractions from 0 (included) to 1 (excluded).
class Random {
  public:
    virtual ~Random() = default;
    virtual double next() = 0;
};

enum class SocketState { Closed, Connecting, Connected, Closing, Error };

// A TCP client socket with asynchronous events, delivered by the runtime.
class Socket {
  public:
    virtual ~Socket() = default;

    std::string RemoteHost;
    int RemotePort = 0;

    virtual void Connect() = 0;
    virtual SocketState State() const = 0;
    // Queues bytes for sending; bytes sent while not connected are dropped.
    virtual void SendData(const std::uint8_t* data, std::size_t size) = 0;
    virtual void Close() = 0;

    std::function<void()> onConnect;
    std::function<void(const std::uint8_t* data, std::size_t size)> onDataArrival;
    std::function<void()> onClose;
    std::function<void(int code, const std::string& text)> onError;
};

// Windows of other programs found by caption, and messages between them.
class LobbyLink {
  public:
    virtual ~LobbyLink() = default;
    // Makes the program's own window findable by caption; messages to it arrive in onMessage.
    virtual bool bindWindow(const std::string& caption) = 0;
    virtual bool windowExists(const std::string& caption) = 0;
    // Why the last windowExists could not look for the window (the folder where windows meet
    // cannot be used or reached); "" when it looked.
    virtual std::string lookProblem() const { return {}; }
    // Posts "msg wParam lParam"; false when no window has the caption.
    virtual bool post(const std::string& caption, int msg, long wParam, long lParam) = 0;
    // How a post went: out; no window has the caption; the window's queue is full (whenRoom
    // says when a post may go); or it failed otherwise, the errno in `error`.
    enum class Posting { Posted, NoWindow, Full, Failed };
    virtual Posting tryPost(const std::string& caption, int msg, long wParam, long lParam,
                            int& error) = 0;
    // Calls `ready(true)` once, from the event loop, when the window `caption` has room for a
    // message (or has gone: a post then says so), or `ready(false)` when it took none in
    // `waitMs`. A later call replaces a wait still going, whose `ready` is then never called.
    virtual void whenRoom(const std::string& caption, int waitMs,
                          std::function<void(bool room)> ready) = 0;

    std::function<void(int msg, long wParam, long lParam)> onMessage;
};

// Only one client runs at a time.
class InstanceLock {
  public:
    enum class Result {
        Acquired,       // this process holds the lock (now or already)
        HeldElsewhere,  // another client holds it
        Unusable,       // the lock cannot be used at all; problem() says why
    };
    virtual ~InstanceLock() = default;
    virtual Result acquire() = 0;
    // Whether this process holds the lock (an acquire has given Acquired).
    virtual bool held() const = 0;
    virtual std::string problem() const { return {}; }
    // The lock's name, once held: the same for every process that takes this lock, another for
    // another lock, of kTagLength lower-case hex digits; "" when it has none. What a holder
    // leaves on disk carries it, so that the next holder can tell what was made under this
    // lock (and so by no run still going) from what a run under another lock made.
    static constexpr std::size_t kTagLength = 16;
    virtual std::string tag() const { return {}; }
};

// A font as text is measured in: the face's name, its size in points and its style.
struct FontSpec {
    std::string name;
    double size = 9;
    bool bold = false;
    bool italic = false;
    bool underline = false;
};

struct TextSize {
    int width = 0;
    int height = 0;
};

// Measures text in pixels as the window system draws it, so that the program knows the size
// of an auto-sized label without drawing it.
class TextMeasure {
  public:
    virtual ~TextMeasure() = default;
    // The width of the text's longest line and the height of all its lines ("\r\n", "\r" and
    // "\n" break lines; an empty text is one empty line). With wrapWidth > 0 the lines are
    // also wrapped to fit that many pixels, and the size is that of the wrapped text.
    virtual TextSize measure(const std::string& text, const FontSpec& font,
                             int wrapWidth) const = 0;
};

// Sound output: five wav buffers (buffer 0 the effect buffer, 1..4 the seat channels 0..3) and
// four mp3 channels (0..3), each holding at most one sound; volumes in hundredths of a decibel
// (0 full, -10000 and below silent). Every operation reports whether it worked and none waits
// on the device: without one, opening fails and so does every load.
class Audio {
  public:
    static constexpr int kWavBuffers = 5;
    static constexpr int kMp3Channels = 4;

    virtual ~Audio() = default;
    // Opens the output device for the program (again: true at once).
    virtual bool openDevice() = 0;
    // Loads a wav file into the buffer, ending and replacing what it held; false (and the
    // buffer empty) when there is no device or the file is missing, too large or known to be
    // no sound. A file may be decoded after the load returned: one that is no sound then plays
    // nothing. Every call fails once the device is lost.
    virtual bool loadWav(int buffer, const std::string& path) = 0;
    // Plays the buffer's sound from its start, looped or once.
    virtual bool playWav(int buffer, bool loop) = 0;
    // Stops the buffer and rewinds it; the sound stays loaded.
    virtual bool stopWav(int buffer) = 0;
    // Stops the buffer and empties it.
    virtual bool releaseWav(int buffer) = 0;
    virtual bool setWavVolume(int buffer, int hundredthsDb) = 0;
    // The same for the mp3 channels: a load renders the file for playing at full volume.
    virtual bool loadMp3(int channel, const std::string& path) = 0;
    virtual bool playMp3(int channel) = 0;
    virtual bool releaseMp3(int channel) = 0;
    virtual bool setMp3Volume(int channel, int hundredthsDb) = 0;
    // The music performance: set up, stopped and closed; it is never given anything to play.
    virtual bool openMusic() = 0;
    virtual void stopMusic() = 0;
    virtual void closeMusic() = 0;

    // An output with no device: every operation fails.
    static Audio& none();
};

// HTTP downloads.
//
// A GET of an http or https address, asynchronous: the outcome comes later from the event
// loop, once, unless the request is cancelled first. Redirects are followed only to http and
// https addresses. Each request has a size cap, a time limit and a deadline for its headers;
// going past any is a failure, as are network errors and statuses other than 2xx.
struct HttpLimits {
    std::size_t maxBytes = std::size_t{4} << 20;
    int timeoutMs = 30'000;      // the whole request, redirects included
    int headTimeoutMs = 10'000;  // each response's headers, from its start to its last line
};

struct HttpResult {
    bool ok = false;  // a 2xx response arrived whole within the limits
    int status = 0;   // the HTTP status of the last response, 0 when none came
    std::vector<std::uint8_t> body;
    std::string error;  // why it failed; empty when ok
};

class HttpClient {
  public:
    using Request = std::uint64_t;
    using Done = std::function<void(const HttpResult& result)>;
    virtual ~HttpClient() = default;
    // Starts the GET; 0 when it cannot start (not an http or https address, no network
    // service), and then `done` is never called.
    virtual Request get(const std::string& url, const HttpLimits& limits, Done done) = 0;
    // Drops a request that has not finished: its `done` is not called.
    virtual void cancel(Request request) = 0;

    // The service of a program without a network: no request starts.
    static HttpClient& none();
};

// Whether `url` is an http or https address with a host ("http://host...", the scheme in any
// letter case).
bool isHttpUrl(std::string_view url);

}  // namespace platform
