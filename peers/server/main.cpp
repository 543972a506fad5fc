// ravolt-server: the stand-in game server on 127.0.0.1.
#include <fcntl.h>
#include <signal.h>
#include <sys/signalfd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "frame_log.h"
#include "platform/poll_runtime.h"
#include "server.h"

namespace {

// Printed whole for --help or -h, wherever they stand among the arguments, before any other option
// is read.
const char* const kUsage =
    "usage: ravolt-server [--port N] [--login-result 1|2|3] [--min-turn S] [--ad-url URL]\n"
    "                     [--reconnect-result N] [--echo A,B] [--drop-after-ms MS]\n"
    "                     [--script FILE] [--match FILE] [--log FILE] [--prizes] [--commands]\n"
    "       ravolt-server --table [--port N] [--seed S] [--turn-seconds T] [--hands N]\n"
    "                     [--random-drops MS] [--props] [--match FILE] [--prizes]\n"
    "                     [--log FILE] [--commands]\n"
    "       ravolt-server ... [--keep-last-log] [--until-closed FD] [--check]\n"
    "The stand-in game server on 127.0.0.1 (port 0: any free port). It answers the login\n"
    "(1 logged in, 2 start failed, 3 refused) and the reconnect frame, keeps the connection,\n"
    "and prints \"listening <port>\" and then one line per frame received, frame sent and\n"
    "event. With --script FILE, each client that logs in is seated at a table played by the\n"
    "script: three stand-in players seated and ready, a seeded deal, trump declarations,\n"
    "the kitty, the tricks, the result and the next deal, with every frame of the client\n"
    "checked against the script (the format: peers/server/README.md).\n"
    "A script line it cannot read is reported with its number, and the server does not\n"
    "start (status 2).\n"
    "With --table, each client that logs in plays whole hands with three stand-in players:\n"
    "the deal, the declarations, the kitty, the tricks with their winners, points and failed\n"
    "throws, the result, the levels and the next banker, hand after hand (--seed S the\n"
    "shuffles, --turn-seconds T every countdown it sends, default 15; --hands N stops\n"
    "dealing after N hands, the table left seated). It prints\n"
    "\"hand N: banker SEAT, points P, levels A B\" for each finished hand and \"refused: ...\"\n"
    "for each frame of the client it refuses; its frame log goes to the --log file\n"
    "(default ravolt-server.log). The table waits for a client whose connection drops, and\n"
    "--random-drops MS drops it at random moments about that often. It relays the client's\n"
    "chat; a new login of the account sits down again at its table, with the coins and\n"
    "levels as they were.\n"
    "With --match FILE, each client that logs in is also played the match script: the\n"
    "configuration file it names is served over HTTP on loopback, and the match list,\n"
    "sign-ups, starts, scores, rankings, results and champions follow as it says.\n"
    "--prizes answers cigarette purchases and stakes (93), the prize pool (95) and the\n"
    "winners list (94), and sends the player's cigarettes after the login.\n"
    "With --props its room allows the props plug-in, and each hand's result comes after a\n"
    "props settlement (46).\n"
    "--log FILE writes the frame log to FILE instead of standard output (\"-\": standard\n"
    "output in table mode too): a file of yours, or a character device (/dev/null) written as\n"
    "it is; a link, a folder, a pipe or another user's file there is refused, never written\n"
    "through or moved. A write that fails is said once; the log ends there.\n"
    "--keep-last-log writes it as FILE.new until the game starts (the first hand dealt; for a\n"
    "script that deals none, its first frame after the login; with no table, the login's\n"
    "answer): then FILE, the last game's log, becomes FILE.1 and FILE.new becomes FILE. A\n"
    "server that ends before (quit, SIGINT, SIGTERM, SIGHUP, --until-closed) removes FILE.new\n"
    "and leaves FILE and FILE.1 as they were; a FILE.new an earlier server left is kept as\n"
    "FILE.new.N, and said. FILE's folder and every folder on the way to it can be changed by\n"
    "nobody but you or root (a link on the way is followed only when it is yours or root's, or\n"
    "stands in such a folder); the server holds FILE.lock while it runs, and a second server\n"
    "on FILE ends at once (status 1).\n"
    "Lines on standard input, read when it is a terminal (or with --commands): \"drop\"\n"
    "closes every client connection, \"quit\" ends the server.\n"
    "--until-closed FD ends the server once no process holds the write end of the pipe\n"
    "whose read end is its descriptor FD: whoever holds it keeps the server, however that\n"
    "holder ends.\n"
    "--check only reads the options, the script files and what is at the log's name and its\n"
    "folder: status 0 when they are good, 1 when another server holds the log, else 2 with the\n"
    "line that says why; nothing starts and no file is written.\n"
    "The numbers are whole numbers: --port 0-65535 (default 0), --seed 0-4294967295,\n"
    "--turn-seconds 1-99 (default 15), --hands 1-1000000, --random-drops 1000-3600000,\n"
    "--login-result, --min-turn, --reconnect-result and each of --echo's two 0-255,\n"
    "--drop-after-ms 0-3600000, --until-closed 0-1000000; --ad-url is at most 100\n"
    "characters.\n";

// SIGINT, SIGTERM and SIGHUP end the server as "quit" does, its log left as a server that ends
// leaves it, and then as the signal ends a program; a signal ignored when it started stays so.
class EndSignals {
  public:
    // Only the signals that were not ignored at start join the set. They are blocked so that they
    // queue for the signalfd instead of running their default action.
    explicit EndSignals(platform::PollRuntime& rt) : rt_(rt) {
        ::sigemptyset(&set_);
        for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
            struct sigaction was {};
            if (::sigaction(signal, nullptr, &was) == 0 && was.sa_handler != SIG_IGN)
                ::sigaddset(&set_, signal);
        }
        ::sigprocmask(SIG_BLOCK, &set_, nullptr);
        // Non-blocking, so a read in the watcher never stalls the loop; close-on-exec, so
        // processes the server starts do not inherit it.
        fd_ = ::signalfd(-1, &set_, SFD_NONBLOCK | SFD_CLOEXEC);
        if (fd_ < 0) {
            // Without one the signals are let through again, and end the server at once.
            std::fprintf(stderr,
                         "ravolt-server: signalfd: %s: SIGINT, SIGTERM and SIGHUP end the server "
                         "at once, its log as it is\n",
                         std::strerror(errno));
            ::sigprocmask(SIG_UNBLOCK, &set_, nullptr);
            return;
        }
        // Each wake reads one record, and a complete one stores its signal number and stops the
        // runtime, which lets main close the log before the process ends.
        watch_ = rt.watchFd(fd_, false, [this, &rt](bool, bool) {
            signalfd_siginfo info{};
            if (::read(fd_, &info, sizeof info) == static_cast<ssize_t>(sizeof info)) {
                caught_ = static_cast<int>(info.ssi_signo);
                rt.quit();
            }
        });
    }
    // main declares the runtime before this object, so rt_ is still valid here when the watch is
    // dropped.
    ~EndSignals() {
        if (watch_ != 0)
            rt_.unwatchFd(watch_);
        if (fd_ >= 0)
            ::close(fd_);
    }
    EndSignals(const EndSignals&) = delete;
    EndSignals& operator=(const EndSignals&) = delete;
    // Ends the program as the signal caught would have, if one was.
    void endAsSignalled() const {
        if (caught_ == 0)
            return;
        ::signal(caught_, SIG_DFL);
        ::sigprocmask(SIG_UNBLOCK, &set_, nullptr);
        ::raise(caught_);
    }

  private:
    platform::PollRuntime& rt_;
    // Stays 0 when signalfd failed and no watch was made.
    platform::WatchId watch_ = 0;
    sigset_t set_{};
    int fd_ = -1;
    // The signal read from the signalfd; 0 until one arrives.
    int caught_ = 0;
};

}  // namespace

// The order of steps matters: options and scripts are read before any socket or file is touched,
// the port is taken before the log is opened, and the log is closed before a caught signal ends
// the process.
int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(kUsage, stdout);
            return 0;
        }
    // --check stops after the options and the scripts are read.
    std::vector<char*> args(argv, argv + argc);
    // --check is taken out before parsing, so parseOptions never sees it and checks every other
    // option as it would for a real run.
    const auto check = std::find_if(args.begin() + 1, args.end(),
                                    [](const char* a) { return std::strcmp(a, "--check") == 0; });
    const bool checkOnly = check != args.end();
    if (checkOnly)
        args.erase(check);
    peer::ServerOptions options;
    std::string error;
    if (!peer::parseOptions(static_cast<int>(args.size()), args.data(), options, error)) {
        std::fprintf(stderr, "ravolt-server: %s\n", error.c_str());
        return 2;
    }
    // A script is read whole before anything starts. An error with a line number gives path:line,
    // one without gives just the path, and either way the status is 2.
    if (!options.scriptPath.empty()) {
        auto script = std::make_shared<peer::Script>();
        peer::ScriptError bad;
        if (!peer::loadScriptFile(options.scriptPath, *script, bad)) {
            if (bad.line > 0)
                std::fprintf(stderr, "ravolt-server: %s:%d: %s\n", options.scriptPath.c_str(),
                             bad.line, bad.message.c_str());
            else
                std::fprintf(stderr, "ravolt-server: %s: %s\n", options.scriptPath.c_str(),
                             bad.message.c_str());
            return 2;
        }
        options.script = std::move(script);
    }
    if (!options.matchPath.empty()) {
        auto match = std::make_shared<peer::MatchScript>();
        peer::ScriptError bad;
        // Errors in the match script are always printed with a line number.
        if (!peer::loadMatchScriptFile(options.matchPath, *match, bad)) {
            std::fprintf(stderr, "ravolt-server: %s:%d: %s\n", options.matchPath.c_str(), bad.line,
                         bad.message.c_str());
            return 2;
        }
        options.match = std::move(match);
    }
    if (options.untilClosed >= 0) {
        struct stat st {};
        // --until-closed must name a descriptor whose fstat succeeds and shows a FIFO; anything
        // else ends with status 2.
        if (::fstat(options.untilClosed, &st) != 0 || !S_ISFIFO(st.st_mode)) {
            std::fprintf(stderr, "ravolt-server: --until-closed %d: not a pipe's end\n",
                         options.untilClosed);
            return 2;
        }
    }
    // Table mode writes its frame log to a file by default, which leaves standard output to its
    // report lines.
    if (options.table && options.logPath.empty())
        options.logPath = "ravolt-server.log";
    // Frames go to standard output when the log path is "-" or when no path is set.
    const bool toFile = !options.logPath.empty() && options.logPath != "-";
    if (checkOnly && toFile) {
        // With --check only the log's place is inspected: Busy, another server holding it, gives
        // status 1, and any other failure gives 2.
        const auto looked = peer::FrameLog::check(options.logPath, options.keepLastLog, error);
        if (looked != peer::FrameLog::Opened::Yes) {
            std::fprintf(stderr, "ravolt-server: %s\n", error.c_str());
            return looked == peer::FrameLog::Opened::Busy ? 1 : 2;
        }
    }
    if (checkOnly)
        return 0;
    // Line buffering sends each printed line, such as the listening line, out at its newline even
    // when standard output is a pipe.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    // A log file beyond the size limit is a write that fails (and is said), not the server's end.
    ::signal(SIGXFSZ, SIG_IGN);
    // The log file is opened once the port is ours: a second server on a taken port leaves
    // the first one's log alone.
    peer::FrameLog frameLog;
    // Frames go through toLog when a log file is named, otherwise through toStdout.
    auto toStdout = [](const std::string& line) { std::printf("%s\n", line.c_str()); };
    auto toLog = [&frameLog](const std::string& line) { frameLog.write(line); };
    platform::PollRuntime rt;
    // Made after the runtime and before the server, so it is destroyed after the server and before
    // the runtime.
    const EndSignals ends(rt);
    peer::Server server(rt, options,
                        toFile ? std::function<void(const std::string&)>(toLog)
                               : std::function<void(const std::string&)>(toStdout));
    // In table mode the hand summaries and refusals always go to standard output, even when frames
    // go to a file.
    if (options.table)
        server.setReport(toStdout);
    // A port that cannot be taken ends with status 1 before any log file is opened.
    if (!server.start()) {
        std::fprintf(stderr, "ravolt-server: cannot listen on port %d\n", options.port);
        return 1;
    }
    if (toFile &&
        frameLog.open(options.logPath, options.keepLastLog, error) != peer::FrameLog::Opened::Yes) {
        std::fprintf(stderr, "ravolt-server: %s\n", error.c_str());
        return 1;
    }
    // When the game starts the log is moved into place; any message gameStarts returns is printed
    // to standard error.
    server.setGameStart([&frameLog] {
        const std::string unmoved = frameLog.gameStarts();
        if (!unmoved.empty())
            std::fprintf(stderr, "ravolt-server: %s\n", unmoved.c_str());
    });
    // Printed only once both the listen and the log open have succeeded, so a reader of this line
    // can connect at once.
    std::printf("listening %d\n", server.port());

    // Commands come from a terminal (or, with --commands, from whatever standard input is).
    // A server put in the background of its terminal must not stop on reading it: the read
    // then fails instead, and the commands end.
    std::string pending;
    platform::WatchId input = 0;
    // Commands are read when standard input is a terminal or when --commands is given.
    const bool readCommands = options.commands || ::isatty(STDIN_FILENO) == 1;
    if (readCommands) {
        ::signal(SIGTTIN, SIG_IGN);
        // Bytes gather in pending until a newline. Each full line is handled and then removed, and
        // a partial line at the end waits for the next read.
        input = rt.watchFd(STDIN_FILENO, false, [&](bool, bool) {
            char buf[256];
            ssize_t n = ::read(STDIN_FILENO, buf, sizeof buf);
            // End of input or a read error stops only the command watch; the server keeps running.
            if (n <= 0) {
                rt.unwatchFd(input);  // no more control input; keep serving
                return;
            }
            pending.append(buf, static_cast<std::size_t>(n));
            std::size_t nl;
            while ((nl = pending.find('\n')) != std::string::npos) {
                std::string line = pending.substr(0, nl);
                pending.erase(0, nl + 1);
                // "quit" is handled here. Every other line goes to server.command, and a line it
                // does not know is printed back.
                if (line == "quit")
                    rt.quit();
                else if (!server.command(line))
                    std::printf("unknown command %s\n", line.c_str());
            }
        });
    }
    // The pipe's end: its last writer gone, the server goes too.
    platform::WatchId holder = 0;
    // The descriptor is made close-on-exec, so processes the server starts do not inherit it. It
    // is also made non-blocking, so the read below returns at once when there is nothing to read.
    if (options.untilClosed >= 0) {
        const int fd = options.untilClosed;
        ::fcntl(fd, F_SETFD, FD_CLOEXEC);
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
        holder = rt.watchFd(fd, false, [&rt, &holder, fd](bool, bool) {
            char buf[64];
            // Anything written to the pipe is read and dropped. Only end of file, or a read error
            // other than EAGAIN or EINTR, counts as the last writer gone.
            const ssize_t n = ::read(fd, buf, sizeof buf);
            if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR)) {
                rt.unwatchFd(holder);
                std::printf(
                    "no process holds the write end of --until-closed any more: the server ends\n");
                rt.quit();
            }
        });
    }
    // Runs until quit is called: by the "quit" command, a caught signal or the pipe's end.
    rt.run();
    frameLog.close();
    // Once the log is closed, a caught signal ends the process here with that signal; otherwise
    // main returns 0.
    ends.endAsSignalled();
    return 0;
}
