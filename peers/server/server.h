// The stand-in game server: accepts clients on loopback, answers the login and the
// reconnection, logs every frame it receives and sends, and drops connections on request.
// With a table script, each client that logs in is seated at a scripted table (table_run.h).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "match_http.h"
#include "match_run.h"
#include "match_script.h"
#include "platform/runtime.h"
#include "prize_desk.h"
#include "script.h"
#include "table_game.h"
#include "table_run.h"

namespace peer {

inline constexpr std::size_t kFrameSize = 272;
using Frame = std::array<std::uint8_t, kFrameSize>;

struct ServerOptions {
    int port = 0;                   // 0: any free port
    int loginResult = 1;            // 1 logged in, 2 start failed, other: refused
    int minTurnSeconds = 15;        // byte 11 of the login reply
    std::string adUrl;              // bytes 16.. of the login reply, at most 100 characters
    int reconnectResult = 1;        // byte 15 of the reconnect reply
    std::uint8_t echo[2] = {0, 0};  // bytes 260..261 of every frame the server sends
    int dropAfterMs = -1;           // after the first login reply, drop the client this much later
    std::string scriptPath;         // --script: the table script to read before starting
    std::shared_ptr<const Script> script;  // the table played after each login; none: no table
    // Table mode: each client that logs in plays whole hands with three stand-ins.
    bool table = false;
    bool minTurnGiven = false;  // --min-turn was given: it is not taken from --turn-seconds
    GameOptions game;
    int randomDropsMs = 0;  // table mode: drops the client about this often (0 never)
    std::string logPath;    // the frame log's file; "" standard output
    // --keep-last-log: the log is <log>.new until the game starts, then the last game's log
    // becomes <log>.1 and this one the log (frame_log.h).
    bool keepLastLog = false;
    // --match: the match script played after each login, its configuration file served over
    // HTTP on loopback.
    std::string matchPath;
    std::shared_ptr<const MatchScript> match;
    bool prizes = false;    // --prizes: the prize desk serves cigarettes, stakes and prizes
    bool commands = false;  // --commands: read commands from standard input, terminal or not
    // --until-closed: the read end of a pipe; the server ends once no process holds its write
    // end any more (-1: none).
    int untilClosed = -1;
};

// Parses the command line; on a bad option returns false with a message in `error`.
bool parseOptions(int argc, char** argv, ServerOptions& out, std::string& error);

// The command number of a frame: bytes 2..3, big-endian.
int frameCommand(const std::uint8_t* frame);

// One log line for a received frame: command, seat, echo bytes and the bytes in hex. The
// password area (bytes 16..259) of the login and reconnect frames is masked; their account
// (bytes 16..31 up to the first zero) follows as " account=<text>", other bytes as \xNN.
std::string describeFrame(const std::uint8_t* frame);

Frame loginReply(const ServerOptions& options);
Frame reconnectReply(const ServerOptions& options);

class Server {
  public:
    Server(platform::Runtime& rt, ServerOptions options,
           std::function<void(const std::string&)> log);
    ~Server();
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    // Listens on 127.0.0.1; false when the port cannot be bound.
    bool start();
    int port() const { return port_; }
    // Closes every client connection.
    void dropClients();
    // Runs one line of the control input ("drop"); false for an unknown line.
    bool command(const std::string& line);
    // Where the table mode reports finished hands and refused frames, besides the log.
    void setReport(std::function<void(const std::string&)> report) { report_ = std::move(report); }
    // Called once, as the frame that starts the game goes out (startsTheGame).
    void setGameStart(std::function<void()> gameStart) { gameStart_ = std::move(gameStart); }

  private:
    struct Conn {
        int fd = -1;
        platform::WatchId watch = 0;
        std::vector<std::uint8_t> in;
        std::vector<std::uint8_t> out;
        std::unique_ptr<TableRun> table;
        std::unique_ptr<MatchRun> match;
        std::string game;      // table mode: the account whose table this connection serves
        bool closing = false;  // table mode: the connection is being dropped
        bool shut = false;     // ..and its sending has ended
    };

    void accept();
    void onReady(int id, bool readable, bool writable);
    void handle(int id, const std::uint8_t* frame);
    // Seats the client that logged in with `login` at a table of the script.
    void startTable(int id, const std::uint8_t* login);
    // Plays the match script for the client that logged in with `login` (server_match.cpp).
    void startMatch(int id, const std::uint8_t* login);
    bool startMatchService();
    // Table mode: a new table for the client that logged in with `login`, or its table again
    // for its reconnect frame.
    void startGame(int id, const std::uint8_t* login);
    void resumeGame(int id, const std::uint8_t* frame);
    // Table mode: the connection's table sends elsewhere from now on; the connection is closed
    // once what was sent has gone (its frames still reach the table until then).
    void dropGracefully(int id);
    void scheduleRandomDrop(const std::string& account);
    // Queues the frame and logs it as "sent client=<id> " and its main fields.
    void send(int id, const Frame& frame);
    // The frame that starts a game: the first deal; for a script that deals no hand, the first
    // frame after the login's answer; with no table at all, the successful login's answer.
    bool startsTheGame(const Frame& frame) const;
    void flush(Conn& conn);
    void close(int id, const char* why);

    platform::Runtime& rt_;
    ServerOptions options_;
    std::function<void(const std::string&)> log_;
    int listen_ = -1;
    int port_ = 0;
    platform::WatchId listenWatch_ = 0;
    int nextId_ = 0;
    std::map<int, Conn> conns_;
    bool dropScheduled_ = false;
    platform::TimerId dropTimer_ = 0;
    std::function<void(const std::string&)> report_;
    std::function<void()> gameStart_;
    std::map<std::string, std::unique_ptr<TableGame>> games_;  // table mode, by account
    platform::TimerId randomDrop_ = 0;
    std::string randomDropAccount_;
    std::uint32_t dropRandom_ = 1;
    std::unique_ptr<MatchHttp> http_;
    PrizeDesk desk_;
    // The prize desk's answer to a frame; false when the desk does not serve it.
    bool answerPrizes(int id, const std::uint8_t* frame);
};

}  // namespace peer
