// ravolt-lobby: the stand-in lobby. Opens the lobby window, prepares the base folder, starts
// the client with its command line and relays the operator's requests typed on standard input.
// Ends when the client ends or on "quit".
#include <fcntl.h>
#include <linux/close_range.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <string_view>
#include <system_error>
#include <utility>

#include "lobby.h"
#include "pictures.h"
#include "platform/lobby_link_unix.h"
#include "platform/poll_runtime.h"
#include "sounds.h"

extern char** environ;

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto options = lobby::parseOptions(args, error);
    if (!options) {
        if (error.empty()) {
            std::cout << lobby::usage();
            return 0;
        }
        std::cerr << "ravolt-lobby: " << error << " (try --help)\n";
        return 2;
    }
    lobby::Options& o = *options;
#ifdef RAVOLT_LOBBY_PROPS
    if (o.props == "sample")
        o.props = RAVOLT_LOBBY_PROPS;
#endif
    // Everything the options name is checked before anything is made or started, in a run
    // as with --check.
    if (!lobby::checkOptions(o, error)) {
        std::cerr << "ravolt-lobby: " << error << "\n";
        return 2;
    }
    platform::PollRuntime rt;
    // So are the window folder and the caption in it. A run makes the folder here (with the
    // folders missing above it), before anything else; --check makes nothing: a folder not
    // there yet leaves the caption free and is checked for whether it could be made. Either
    // way the window's address must reach it. (Whatever is in its place, a link to nowhere
    // included, is there.)
    const std::string folder = platform::windowFolder();
    struct stat there {};
    const bool missing = ::lstat(folder.c_str(), &there) != 0;
    if (std::string why; !platform::windowFolderReady(folder, o.caption, !o.checkOnly, &why)) {
        std::cerr << "ravolt-lobby: " << why << " (RAVOLT_WINDOW_DIR may name another)\n";
        return 2;
    }
    if (!o.checkOnly || !missing) {
        platform::UnixLobbyLink probe(rt, folder);
        if (!lobby::captionFree(probe, o.caption, folder, error)) {
            std::cerr << "ravolt-lobby: " << error << "\n";
            return 1;
        }
    }
    if (o.checkOnly)
        return 0;
    // Descriptors inherited from whoever started the lobby stay with the lobby: the client
    // gets only the standard three. (A run's server ends when the last holder of such a
    // descriptor goes, and that must be the lobby, not a client it left behind.)
    if (::close_range(3, ~0U, CLOSE_RANGE_CLOEXEC) != 0)
        for (int fd = 3; fd < 1024; ++fd) ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    lobby::takePassword(o);
#ifdef RAVOLT_LOBBY_SOUNDS
    if (std::find(args.begin(), args.end(), "--sounds") == args.end())
        o.sounds = RAVOLT_LOBBY_SOUNDS;
#endif
#ifdef RAVOLT_LOBBY_PICTURES
    if (std::find(args.begin(), args.end(), "--pictures") == args.end())
        o.pictures = RAVOLT_LOBBY_PICTURES;
#endif
    // The picture server first: the catalogue names its port.
    std::unique_ptr<lobby::PictureServer> pictures;
    if (!o.pictures.empty()) {
        pictures = std::make_unique<lobby::PictureServer>(rt, o.pictures, std::cout);
        if (pictures->start(o.picturePort)) {
            o.picturePort = pictures->port();
            std::cout << "goods pictures on http://127.0.0.1:" << o.picturePort << "/res/ from "
                      << o.pictures << std::endl;
        } else {
            std::cout << "no picture server: port " << o.picturePort << " is taken" << std::endl;
            pictures.reset();
        }
    }
    // Ctrl+C, a termination or the terminal going away end the lobby as "quit" does: the
    // client is stopped and the lobby's own base folder removed. Set up before that folder is
    // made, so that no way of ending leaves it behind; the handler only notes the signal and
    // writes a byte the loop watches.
    static volatile std::sig_atomic_t stopSignal = 0;
    static int stopPipe[2] = {-1, -1};
    if (::pipe2(stopPipe, O_CLOEXEC | O_NONBLOCK) == 0) {
        struct sigaction sa {};
        sa.sa_handler = [](int sig) {
            stopSignal = sig;
            (void)!::write(stopPipe[1], "x", 1);
        };
        for (int sig : {SIGINT, SIGTERM, SIGHUP}) ::sigaction(sig, &sa, nullptr);
    }
    // A closed standard output ends no process: the lines are lost, the lobby goes on.
    ::signal(SIGPIPE, SIG_IGN);

    // The window first: a lobby that cannot open it (its name taken since the checks, the
    // folder gone) stops before the base folder is made or changed.
    platform::UnixLobbyLink link(rt);
    lobby::Lobby lobbyWindow(link, o, std::cout);
    if (!lobbyWindow.open()) {
        // Why, as the link found it: another lobby holds the caption or the window folder
        // cannot be used (either may have come about since the checks above, and is said as
        // they say it, with their status), or the window's socket cannot be had or bound.
        using Failure = platform::UnixLobbyLink::BindFailure;
        if (link.bindFailure() == Failure::CaptionTaken) {
            std::cerr << "ravolt-lobby: " << lobby::captionTaken(o.caption, link.folder()) << "\n";
            return 1;
        }
        if (link.bindFailure() == Failure::Folder) {
            std::cerr << "ravolt-lobby: " << link.bindProblem()
                      << " (RAVOLT_WINDOW_DIR may name another)\n";
            return 2;
        }
        std::cerr << "ravolt-lobby: " << link.bindProblem() << "\n";
        return 1;
    }

    // A base folder made here is the lobby's own: it goes when the lobby ends.
    std::string ownBase;
    if (o.base.empty()) {
        char tmpl[] = "/tmp/ravolt-lobby-XXXXXX";
        if (!::mkdtemp(tmpl)) {
            std::cerr << "ravolt-lobby: cannot create a base folder\n";
            return 1;
        }
        o.base = ownBase = tmpl;
    }
    struct RemoveOwnBase {
        const std::string& path;
        ~RemoveOwnBase() {
            std::error_code ec;
            if (!path.empty())
                std::filesystem::remove_all(path, ec);
        }
    } removeOwnBase{ownBase};
    if (!lobby::prepareBaseFolder(o, error)) {
        std::cerr << "ravolt-lobby: " << error << "\n";
        return 1;
    }
    std::cout << "base folder " << o.base << std::endl;

    // The sounds go beside the game folder, which the client takes as its program folder.
    if (!o.sounds.empty()) {
        if (lobby::copyCommonSounds(o.sounds, o.base, error))
            std::cout << "sounds in " << o.base << "/common" << std::endl;
        else
            std::cout << "no sounds: " << error << std::endl;
    }
    const std::string home = lobby::programFolder(o);
    ::setenv("RAVOLT_HOME", home.c_str(), 1);
    // The props plug-in goes where the client looks for it: its program folder's plugin/tools/.
    if (!o.props.empty()) {
        if (lobby::installProps(o.props, home, error)) {
            std::cout << "props plug-in in " << home << "/plugin/tools" << std::endl;
        } else {
            std::cerr << "ravolt-lobby: " << error << "\n";
            return 1;
        }
    }

    pid_t child = -1;
    if (stopSignal != 0)
        return 128 + stopSignal;  // stopped while preparing: no client is started
    if (!o.client.empty()) {
        std::string line = lobby::commandLine(o);
        std::vector<char*> childArgs = {o.client.data(), line.data(), nullptr};
        // The client starts with SIGPIPE as usual, not ignored as here.
        posix_spawnattr_t attr;
        ::posix_spawnattr_init(&attr);
        sigset_t defaults;
        ::sigemptyset(&defaults);
        ::sigaddset(&defaults, SIGPIPE);
        ::posix_spawnattr_setsigdefault(&attr, &defaults);
        ::posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF);
        int rc = ::posix_spawn(&child, o.client.c_str(), nullptr, &attr, childArgs.data(), environ);
        ::posix_spawnattr_destroy(&attr);
        if (rc != 0) {
            std::cerr << "ravolt-lobby: cannot start " << o.client << "\n";
            return 1;
        }
        std::cout << "started client " << child << ": " << lobby::maskedCommandLine(o) << std::endl;
    } else {
        std::cout << lobby::kNoClient << std::endl;
    }
    std::cout << lobby::commandsHelp() << std::flush;

    if (stopPipe[0] >= 0)
        rt.watchFd(stopPipe[0], false, [&](bool, bool) { rt.quit(); });

    // Operator lines on standard input, taken in order; a post that waits for room in the
    // client window's queue holds the lines after it while the loop goes on. Meanwhile no more
    // is read: what was typed after those lines waits in the pipe or the terminal.
    lobbyWindow.onQuit = [&] { rt.quit(); };
    platform::WatchId input = 0;  // 0 while not read
    bool inputOpen = true;
    std::function<void()> watchInput = [&] {
        input = rt.watchFd(STDIN_FILENO, false, [&](bool, bool) {
            char buf[4096];
            const ssize_t n = ::read(STDIN_FILENO, buf, sizeof buf);
            if (n < 0 && (errno == EINTR || errno == EAGAIN))
                return;
            if (n <= 0) {
                rt.unwatchFd(std::exchange(input, 0));
                inputOpen = false;  // no more input; keep serving the client
                lobbyWindow.inputEnded();
                return;
            }
            lobbyWindow.input(std::string_view(buf, static_cast<std::size_t>(n)));
            if (lobbyWindow.waiting() && input != 0)
                rt.unwatchFd(std::exchange(input, 0));
        });
    };
    lobbyWindow.onWaitOver = [&] {
        if (inputOpen && input == 0)
            watchInput();
    };
    watchInput();

    // The lobby lives as long as its client, and ends with the client's status.
    int clientStatus = 0;
    platform::TimerId reaper = rt.createTimer([&] {
        if (child <= 0)
            return;
        int status = 0;
        if (::waitpid(child, &status, WNOHANG) == child) {
            if (WIFEXITED(status)) {
                clientStatus = WEXITSTATUS(status);
                std::cout << "client ended with code " << clientStatus << std::endl;
            } else {
                clientStatus = 128 + WTERMSIG(status);
                std::cout << "client ended by signal " << WTERMSIG(status) << std::endl;
            }
            child = -1;
            rt.quit();
        }
    });
    rt.startTimer(reaper, 200);
    rt.run();
    // Ended by "quit": the client goes with its lobby.
    if (child > 0) {
        ::kill(child, SIGTERM);
        int status = 0;
        ::waitpid(child, &status, 0);
        std::cout << "client stopped" << std::endl;
    }
    return clientStatus;
}
