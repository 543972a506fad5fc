#include "server.h"

#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <string_view>
#include <utility>

namespace peer {

namespace {

constexpr int kDealCommand = 1;
constexpr int kLoginCommand = 18;

// The whole text must be digits; an empty text, a sign or a value above UINT32_MAX fails, and
// `out` is left untouched.
bool toUint(std::string_view text, std::uint32_t& out) {
    std::uint32_t v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size())
        return false;
    out = v;
    return true;
}

// The range is inclusive; for example "70000" for --port fails because it is above 65535.
bool toInt(std::string_view text, int low, int high, int& out) {
    int v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size() || v < low || v > high)
        return false;
    out = v;
    return true;
}

}  // namespace

bool parseOptions(int argc, char** argv, ServerOptions& out, std::string& error) {
    bool seedGiven = false;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        // The value is the next argument, and i moves past it. When the value is missing, this
        // sets `error` itself, so the check after the chain keeps that message.
        auto value = [&](std::string_view& v) {
            if (i + 1 >= argc) {
                error = std::string(arg) + " needs a value";
                return false;
            }
            v = argv[++i];
            return true;
        };
        std::string_view v;
        // What the option takes, for the line that refuses its value.
        std::string takes;
        // `takes` is set before the value is read, so a refusal names the expected range.
        auto number = [&](int low, int high, int& to) {
            takes = "a whole number from " + std::to_string(low) + " to " + std::to_string(high);
            return value(v) && toInt(v, low, high, to);
        };
        auto file = [&](std::string& to) {
            takes = "a file name";
            const bool ok = value(v) && !v.empty();
            if (ok)
                to = std::string(v);
            return ok;
        };
        bool ok = true;
        if (arg == "--port") {
            ok = number(0, 65535, out.port);
        } else if (arg == "--login-result") {
            ok = number(0, 255, out.loginResult);
        } else if (arg == "--min-turn") {
            ok = number(0, 255, out.minTurnSeconds);
            // The flag is set even when the value is refused, but parsing stops in that case
            // anyway.
            out.minTurnGiven = true;
        } else if (arg == "--ad-url") {
            takes = "an address of at most 100 characters";
            ok = value(v) && v.size() <= 100;
            if (ok)
                out.adUrl = std::string(v);
        } else if (arg == "--reconnect-result") {
            ok = number(0, 255, out.reconnectResult);
        } else if (arg == "--drop-after-ms") {
            ok = number(0, 3'600'000, out.dropAfterMs);
        } else if (arg == "--script") {
            ok = file(out.scriptPath);
        } else if (arg == "--match") {
            ok = file(out.matchPath);
        } else if (arg == "--table") {
            out.table = true;
        } else if (arg == "--prizes") {
            out.prizes = true;
        } else if (arg == "--commands") {
            out.commands = true;
        } else if (arg == "--props") {
            out.game.props = true;
        } else if (arg == "--seed") {
            takes = "a whole number from 0 to " + std::to_string(UINT32_MAX);
            ok = value(v) && toUint(v, out.game.seed);
            seedGiven = true;
        } else if (arg == "--turn-seconds") {
            ok = number(1, 99, out.game.turnSeconds);
        } else if (arg == "--hands") {
            ok = number(1, 1'000'000, out.game.hands);
        } else if (arg == "--random-drops") {
            ok = number(1000, 3'600'000, out.randomDropsMs);
        } else if (arg == "--log") {
            ok = file(out.logPath);
        } else if (arg == "--keep-last-log") {
            out.keepLastLog = true;
        } else if (arg == "--until-closed") {
            ok = number(0, 1'000'000, out.untilClosed);
        } else if (arg == "--echo") {
            takes = "two whole numbers from 0 to 255 with a comma between them";
            int a = 0, b = 0;
            // Only the first comma splits the value, so "1,2,3" fails because "2,3" is not a
            // number.
            auto comma = std::string_view::npos;
            ok = value(v) && (comma = v.find(',')) != std::string_view::npos &&
                 toInt(v.substr(0, comma), 0, 255, a) && toInt(v.substr(comma + 1), 0, 255, b);
            out.echo[0] = static_cast<std::uint8_t>(a);
            out.echo[1] = static_cast<std::uint8_t>(b);
        } else {
            error = "unknown option " + std::string(arg) + " (try --help)";
            return false;
        }
        if (!ok) {
            // An error already set by `value` (a missing value) takes precedence over the generic
            // message.
            if (error.empty())
                error = "bad value for " + std::string(arg) + ": " + std::string(v) +
                        ": it takes " + takes;
            return false;
        }
    }
    // Options that depend on each other are checked only after every argument has been read, so
    // their order on the command line does not matter.
    if (out.table && !out.scriptPath.empty()) {
        error = "--table and --script exclude each other";
        return false;
    }
    if (!out.table && out.randomDropsMs > 0) {
        error = "--random-drops needs --table";
        return false;
    }
    if (out.keepLastLog && (out.logPath == "-" || (out.logPath.empty() && !out.table))) {
        error = "--keep-last-log needs a --log file";
        return false;
    }
    // The test is on the value of game.hands, not on whether --hands appeared.
    if (!out.table && out.game.hands > 0) {
        error = "--hands needs --table";
        return false;
    }
    // Without a seed each run deals anew; the log names the seed to deal the same again.
    if (out.table && !seedGiven)
        out.game.seed = std::random_device{}();
    // The table's countdowns include the shortest turn the login reply names.
    if (out.table && !out.minTurnGiven)
        out.minTurnSeconds = out.game.turnSeconds;
    return true;
}

// The command is big-endian in bytes 2 and 3: bytes 0x00 0x12 give 18.
int frameCommand(const std::uint8_t* frame) {
    return frame[2] << 8 | frame[3];
}

std::string describeFrame(const std::uint8_t* frame) {
    const int cmd = frameCommand(frame);
    // In login (18) and reconnect (28) frames, bytes 16..259 print as "**"; every other byte
    // prints as two lowercase hex digits.
    const bool secret = cmd == 18 || cmd == 28;
    char head[64];
    std::snprintf(head, sizeof head, "cmd=%d seat=%d echo=%d,%d bytes=", cmd, frame[6], frame[260],
                  frame[261]);
    std::string line = head;
    line.reserve(line.size() + kFrameSize * 2);
    static const char* digits = "0123456789abcdef";
    for (std::size_t i = 0; i < kFrameSize; ++i) {
        if (secret && i >= 16 && i <= 259) {
            line += "**";
        } else {
            line += digits[frame[i] >> 4];
            line += digits[frame[i] & 15];
        }
    }
    if (secret) {
        // The account (bytes 16..31, up to the first zero) is no secret; the password behind it
        // stays masked.
        line += " account=";
        // Printable ASCII is kept and anything else, a space included, prints as \xNN. Printing
        // stops at the first zero or after byte 31.
        for (std::size_t i = 16; i < 32 && frame[i] != 0; ++i) {
            if (frame[i] > 0x20 && frame[i] < 0x7F) {
                line += static_cast<char>(frame[i]);
            } else {
                line += "\\x";
                line += digits[frame[i] >> 4];
                line += digits[frame[i] & 15];
            }
        }
    }
    return line;
}

// Byte 2 stays zero, so the command reads as 18. The advert text fills bytes 16..115 without a
// terminator when it is 100 bytes long; parseOptions limits the byte options to 0..255, so the
// casts keep their values.
Frame loginReply(const ServerOptions& options) {
    Frame f{};
    f[3] = 18;
    f[11] = static_cast<std::uint8_t>(options.minTurnSeconds);
    f[15] = static_cast<std::uint8_t>(options.loginResult);
    for (std::size_t i = 0; i < options.adUrl.size() && i < 100; ++i)
        f[16 + i] = static_cast<std::uint8_t>(options.adUrl[i]);
    f[260] = options.echo[0];
    f[261] = options.echo[1];
    return f;
}

Frame reconnectReply(const ServerOptions& options) {
    Frame f{};
    f[3] = 29;
    f[15] = static_cast<std::uint8_t>(options.reconnectResult);
    f[260] = options.echo[0];
    f[261] = options.echo[1];
    return f;
}

Server::Server(platform::Runtime& rt, ServerOptions options,
               std::function<void(const std::string&)> log)
    : rt_(rt), options_(std::move(options)), log_(std::move(log)) {}

// Passing a null reason closes each connection without a log line. Each pass takes the first entry
// again because close erases it.
Server::~Server() {
    while (!conns_.empty()) close(conns_.begin()->first, nullptr);
    if (dropTimer_ != 0)
        rt_.destroyTimer(dropTimer_);
    if (randomDrop_ != 0)
        rt_.destroyTimer(randomDrop_);
    if (listenWatch_ != 0)
        rt_.unwatchFd(listenWatch_);
    if (listen_ >= 0)
        ::close(listen_);
}

bool Server::start() {
    listen_ = listenLoopback(options_.port, port_);
    if (listen_ < 0)
        return false;
    // Each time the listening socket becomes readable, one connection is accepted.
    listenWatch_ = rt_.watchFd(listen_, false, [this](bool, bool) { accept(); });
    // When listening fails, the match service is not started.
    return startMatchService();
}

void Server::accept() {
    int fd = ::accept4(listen_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    // A failed accept is ignored; the next readiness tries again.
    if (fd < 0)
        return;
    // Ids start at 1 and are never reused, so a callback holding the id of a closed connection
    // finds nothing.
    int id = ++nextId_;
    Conn& conn = conns_[id];
    conn.fd = fd;
    conn.watch = rt_.watchFd(fd, false, [this, id](bool r, bool w) { onReady(id, r, w); });
    log_("accept client=" + std::to_string(id));
}

void Server::onReady(int id, bool readable, bool writable) {
    auto it = conns_.find(id);
    if (it == conns_.end())
        return;
    // Pending output is flushed before reading, so replies still queued go out first.
    if (writable)
        flush(it->second);
    if (!readable)
        return;
    std::uint8_t buf[16384];
    ssize_t n = ::recv(it->second.fd, buf, sizeof buf, 0);
    if (n == 0) {
        close(id, "peer closed");
        return;
    }
    if (n < 0) {
        if (errno != EAGAIN && errno != EINTR)
            close(id, std::strerror(errno));
        return;
    }
    // Bytes left over from the last read come first in `in`, so a frame split across reads is
    // rebuilt.
    it->second.in.insert(it->second.in.end(), buf, buf + n);
    // Frames are cut every 272 bytes from the first byte of the connection.
    std::size_t at = 0;
    while (it->second.in.size() - at >= kFrameSize) {
        Frame f;
        // The frame is copied out because handling it can close the connection and destroy `in`.
        std::memcpy(f.data(), it->second.in.data() + at, kFrameSize);
        at += kFrameSize;
        handle(id, f.data());
        // The connection is looked up again after each frame, since handling it may have closed
        // this connection.
        it = conns_.find(id);
        if (it == conns_.end())
            return;
    }
    // Only whole frames are removed. For example, 600 buffered bytes with 272-byte frames give two
    // frames, and the last 56 bytes wait for more.
    it->second.in.erase(it->second.in.begin(),
                        it->second.in.begin() + static_cast<std::ptrdiff_t>(at));
}

void Server::handle(int id, const std::uint8_t* frame) {
    log_("recv client=" + std::to_string(id) + " " + describeFrame(frame));
    switch (frameCommand(frame)) {
        case kLoginCommand:
            send(id, loginReply(options_));
            // The drop is armed once per server, on the first login seen. The timer stops itself,
            // so it fires only once.
            if (options_.dropAfterMs >= 0 && !dropScheduled_) {
                dropScheduled_ = true;
                dropTimer_ = rt_.createTimer([this] {
                    rt_.stopTimer(dropTimer_);
                    log_("drop on schedule");
                    dropClients();
                });
                rt_.startTimer(dropTimer_, options_.dropAfterMs);
            }
            // Each of these runs only after a successful login (result 1), and several can run for
            // the same login.
            if (options_.loginResult == 1 && options_.prizes)
                for (const DeskFrame& f : desk_.welcome()) send(id, f);
            if (options_.loginResult == 1 && options_.script)
                startTable(id, frame);
            if (options_.loginResult == 1 && options_.table)
                startGame(id, frame);
            if (options_.loginResult == 1 && options_.match)
                startMatch(id, frame);
            break;
        case 28:
            send(id, reconnectReply(options_));
            if (options_.reconnectResult == 1 && options_.table)
                resumeGame(id, frame);
            break;
        default: {
            // A frame the prize desk recognises goes no further; anything else is handed to every
            // table, match and game attached to the connection.
            if (answerPrizes(id, frame))
                break;
            // Keep-alive and everything else: logged only, unless the client sits at a table.
            auto it = conns_.find(id);
            if (it != conns_.end() && it->second.table)
                it->second.table->onFrame(frame);
            if (it != conns_.end() && it->second.match)
                it->second.match->onFrame(frame);
            if (it != conns_.end() && !it->second.game.empty())
                if (auto game = games_.find(it->second.game); game != games_.end())
                    game->second->onFrame(frame);
            break;
        }
    }
}

bool Server::answerPrizes(int id, const std::uint8_t* frame) {
    if (!options_.prizes)
        return false;
    desk_.echo[0] = options_.echo[0];
    desk_.echo[1] = options_.echo[1];
    std::string note;
    const std::vector<DeskFrame> replies = desk_.answer(frame, note);
    if (note.empty())
        return false;
    log_("prizes client=" + std::to_string(id) + " " + note);
    for (const DeskFrame& f : replies) send(id, f);
    return true;
}

void Server::startTable(int id, const std::uint8_t* login) {
    auto it = conns_.find(id);
    if (it == conns_.end() || it->second.table)
        return;  // one table per connection: a second login changes nothing
    std::string account;
    // The account is bytes 16..31 of the login up to the first zero, the same field describeFrame
    // prints.
    for (std::size_t i = 16; i < 32 && login[i] != 0; ++i) account += static_cast<char>(login[i]);
    Echo echo = {options_.echo[0], options_.echo[1]};
    // The callbacks capture the id, not the connection, so frames sent after the client has gone
    // are dropped by send's lookup.
    it->second.table = std::make_unique<TableRun>(
        rt_, options_.script, account, echo, [this, id](const TableFrame& f) { send(id, f); },
        [this, id](const std::string& line) {
            log_("table client=" + std::to_string(id) + " " + line);
        });
    it->second.table->start();
}

void Server::send(int id, const Frame& frame) {
    auto it = conns_.find(id);
    if (it == conns_.end())
        return;
    // The logs have moved before the client sees its game start.
    if (gameStart_ && startsTheGame(frame))
        std::exchange(gameStart_, nullptr)();
    it->second.out.insert(it->second.out.end(), frame.begin(), frame.end());
    flush(it->second);
    log_("sent client=" + std::to_string(id) + " " + describeSent(frame.data()));
}

// With dealing (table mode, or a script that has a Deal step) the deal frame starts the game. A
// script without a deal counts its first non-login frame, and otherwise a successful login reply
// counts.
bool Server::startsTheGame(const Frame& frame) const {
    const int command = frameCommand(frame.data());
    const bool deals =
        options_.table || (options_.script &&
                           std::any_of(options_.script->steps.begin(), options_.script->steps.end(),
                                       [](const Step& s) { return s.kind == StepKind::Deal; }));
    if (deals)
        return command == kDealCommand;
    if (options_.script)
        return command != kLoginCommand;
    return command == kLoginCommand && options_.loginResult == 1;
}

void Server::flush(Conn& conn) {
    while (!conn.out.empty()) {
        // MSG_NOSIGNAL keeps a closed peer from raising SIGPIPE. A would-block or an error leaves
        // the rest queued, and write interest stays on while anything is queued.
        ssize_t n = ::send(conn.fd, conn.out.data(), conn.out.size(), MSG_NOSIGNAL);
        if (n <= 0)
            break;
        conn.out.erase(conn.out.begin(), conn.out.begin() + n);
    }
    rt_.setWantWrite(conn.watch, !conn.out.empty());
    // A connection being dropped ends its sending once all it was given has gone.
    if (conn.closing && conn.out.empty() && !conn.shut) {
        ::shutdown(conn.fd, SHUT_WR);
        // `shut` makes the shutdown happen once, however often flush runs afterwards.
        conn.shut = true;
    }
}

void Server::close(int id, const char* why) {
    auto it = conns_.find(id);
    if (it == conns_.end())
        return;
    rt_.unwatchFd(it->second.watch);
    ::close(it->second.fd);
    // The game name is copied because erasing destroys the connection. Detaching comes after the
    // erase, so anything the game sends while detaching finds no connection.
    const std::string game = it->second.game;
    conns_.erase(it);
    if (auto g = games_.find(game); g != games_.end())
        g->second->detach(id);
    if (why != nullptr)
        log_("close client=" + std::to_string(id) + " " + why);
}

void Server::dropClients() {
    while (!conns_.empty()) close(conns_.begin()->first, "dropped");
}

// Only "drop" is known; false tells the caller the line was not a command.
bool Server::command(const std::string& line) {
    if (line == "drop") {
        dropClients();
        return true;
    }
    return false;
}

}  // namespace peer
