// ravolt-client: the player's client. The lobby starts it through ravolt (launcher.cpp), which
// hands over the launch fields behind a descriptor; it runs until the lobby window goes away or
// the main window is closed.
#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "app/client.h"
#include "foundations/helpers.h"
#include "foundations/numbers.h"
#include "host/application.h"
#include "host/curl_http.h"
#include "host/qt_runtime.h"
#include "host/qt_services.h"
#include "host/renderer.h"
#include "host/sdl_audio.h"
#include "platform/end_removal.h"
#include "platform/files.h"
#include "platform/instance_lock.h"
#include "platform/lobby_link_unix.h"
#include "platform/posix_socket.h"
#include "platform/toolkit_runtime.h"
#include "platform/url_opener.h"
#include "table/main_window.h"
#if __has_include("resources/embedded.h")
#include "resources/embedded.h"
#define RAVOLT_HAS_PICTURES 1
#endif

namespace {

// The program's sequence of random fractions.
class MtRandom : public platform::Random {
  public:
    MtRandom()
        : gen_(static_cast<std::uint32_t>(
              std::chrono::steady_clock::now().time_since_epoch().count())) {}
    double next() override { return std::uniform_real_distribution<double>(0.0, 1.0)(gen_); }

  private:
    std::mt19937 gen_;
};

// The launch line is at most 64 KB; one byte more tells a longer one.
constexpr std::size_t kLaunchLineCap = 64 * 1024 + 1;

// How long the launch line may take to reach its end. The launcher hands it over whole in a
// memory file; a descriptor that stays silent (a pipe or a socket whose writer neither writes
// nor closes) would otherwise hold the client for ever.
constexpr int kLaunchWaitMs = 5000;

// Reads the descriptor to its end (or to the cap) into `line` and closes it, but for standard
// input, output and error, which stay open: the client's own lines go to standard error, and a
// descriptor number closed would be taken by the next file opened. "" when it read to the end,
// else why not: a descriptor that is not open for reading (closed, write-only, a folder) or one
// that did not reach its end within the wait. One at its end at once is an empty launch line.
std::string readLaunchFd(int fd, std::string& line) {
    const auto done = [fd] {
        if (fd > STDERR_FILENO)
            ::close(fd);
    };
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0)
        return std::strerror(errno);
    if ((flags & O_ACCMODE) == O_WRONLY) {
        done();
        return std::string(std::strerror(EBADF)) + " (open for writing only)";
    }
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(kLaunchWaitMs);
    std::string why;
    char buf[4096];
    while (line.size() < kLaunchLineCap) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                              deadline - std::chrono::steady_clock::now())
                              .count();
        pollfd p{fd, POLLIN, 0};
        const int ready = left > 0 ? ::poll(&p, 1, static_cast<int>(left)) : 0;
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready < 0) {
            why = std::strerror(errno);
            break;
        }
        if (ready == 0) {
            why = "the launch line did not reach its end within " +
                  std::to_string(kLaunchWaitMs / 1000) + " s";
            break;
        }
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n > 0) {
            line.append(buf, static_cast<std::size_t>(n));
        } else if (n == 0) {
            break;
        } else if (errno != EINTR && errno != EAGAIN) {
            why = std::strerror(errno);
            break;
        }
    }
    done();
    if (!why.empty())
        line.assign(line.size(), '\0');
    return why;
}

// The lobby's launch fields: behind `--launch-fd N` as the launcher hands them over, or, when
// the client is started directly, its arguments joined with single blanks, which carry the
// password and are overwritten at once. An N that is not a descriptor number, or a descriptor
// that cannot be read to its end in time, ends the program with one line and status 2.
std::string launchLine(int argc, char** argv) {
    std::string line;
    if (argc == 3 && std::strcmp(argv[1], "--launch-fd") == 0) {
        const auto number = foundations::WholeNumber(argv[2], foundations::NumberRules::kLaunch);
        const int fd =
            number && *number >= 0 && *number <= INT_MAX ? static_cast<int>(*number) : -1;
        if (fd < 0 || fd != *number) {
            std::fprintf(stderr, "ravolt: --launch-fd takes a descriptor number, not \"%s\"\n",
                         argv[2]);
            std::exit(2);
        }
        if (const std::string why = readLaunchFd(fd, line); !why.empty()) {
            std::fprintf(stderr, "ravolt: --launch-fd %d: %s\n", fd, why.c_str());
            std::exit(2);
        }
        return line;
    }
    for (int i = 1; i < argc; ++i) {
        if (i > 1)
            line += ' ';
        line += argv[i];
    }
    for (int i = 1; i < argc; ++i) std::memset(argv[i], 0, std::strlen(argv[i]));
    return line;
}

// The window system's libraries open descriptors as they start and abort when there are too few.
// The soft limit is raised as far as the hard one allows; a hard limit that is still too low
// ends the program with a message, before anything starts.
constexpr rlim_t kMinDescriptors = 64;

bool enoughDescriptors() {
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0)
        return true;
    if (limit.rlim_cur < kMinDescriptors && limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = std::min<rlim_t>(limit.rlim_max, 1024);
        ::setrlimit(RLIMIT_NOFILE, &limit);
    }
    if (limit.rlim_cur >= kMinDescriptors)
        return true;
    std::fprintf(stderr, "ravolt: too few file descriptors: the limit is %llu, %llu are needed\n",
                 static_cast<unsigned long long>(limit.rlim_cur),
                 static_cast<unsigned long long>(kMinDescriptors));
    return false;
}

// With RAVOLT_TRACE_SYSMSG set, every change of the two system-message lines under the table
// is printed on standard error ("sysmsg <line> <text>" for each item), so that scripted runs
// can follow what the player reads there.
void traceSystemMessages(app::Client& client, platform::Runtime& rt) {
    const char* on = std::getenv("RAVOLT_TRACE_SYSMSG");
    if (on == nullptr || *on == '\0')
        return;
    const platform::TimerId timer =
        rt.createTimer([&client, shown = std::array<std::vector<std::string>, 2>{}]() mutable {
            table::MainForm* f = client.MainForm.ifLoaded();
            if (!f)
                return;
            for (int i = 0; i < 2; ++i) {
                if (!f->Sysmsg.exists(i) || f->Sysmsg[i].items() == shown[i])
                    continue;
                shown[i] = f->Sysmsg[i].items();
                for (const auto& item : shown[i])
                    std::fprintf(stderr, "sysmsg %d %s\n", i, item.c_str());
                if (shown[i].empty())
                    std::fprintf(stderr, "sysmsg %d\n", i);
            }
        });
    rt.startTimer(timer, 50);
}

const char* const kUsage =
    "usage: ravolt FIELD$FIELD$...$   (started by the lobby)\n"
    "The player's client. The lobby starts it with one launch line of 17 fields, each ended\n"
    "by \"$\" (scripts/run.sh starts the stand-in lobby, which starts it):\n"
    "   1 account            2 password          3 server (host)      4 server port\n"
    "   5 location           6 proxy type (0 direct, 5 SOCKS5)        7 proxy host\n"
    "   8 proxy port         9 proxy user       10 proxy password\n"
    "  11 custom lobby (1: fields 12 and 13 name the windows)         12 lobby caption\n"
    "  13 game caption      14 props (1: load the props plug-in)      15 props value\n"
    "  16 site number       17 base folder (an absolute path to an existing folder)\n"
    "for example: ravolt 'player1$secret$127.0.0.1$4000$北京$0$$0$$$0$$$0$0$5$/tmp/base$'\n"
    "ravolt-client --launch-fd N (as ravolt starts it) reads the launch line from descriptor N\n"
    "to its end, within 5 s, and closes it; 0, 1 and 2 (standard input, output and error) are\n"
    "read the same way and stay open.\n"
    "The lobby window (field 12 with field 11 = 1, else the lobby's default caption) must be\n"
    "open: without it the client ends at once, saying so. It ends when the lobby window goes\n"
    "away or its own window is closed from the desktop; its close button leaves the table.\n"
    "Without arguments it prints this on standard error and ends with status 2.\n"
    "Environment:\n"
    "  RAVOLT_HOME          the program folder (default: the folder of the program), made\n"
    "                       when missing, with the folders missing above it, closed to others\n"
    "  RAVOLT_WINDOW_DIR    where the lobby's and the client's windows meet (default\n"
    "                       $XDG_RUNTIME_DIR/ravolt-windows, else /tmp/ravolt-windows-<uid>)\n"
    "  RAVOLT_WINDOW_PROC   off: windows are reached by the window folder's path only, never\n"
    "                       through /proc (as where /proc cannot be used)\n"
    "  RAVOLT_TRACE_SYSMSG  set: print each change of the lines under the table on stderr\n"
    "  RAVOLT_TRACE_START   set: print the first paint of each window on stderr\n"
    "  RAVOLT_SCREENSHOT    a PNG file to save the main window in, RAVOLT_SCREENSHOT_MS after\n"
    "                       the start (3000), or RAVOLT_SCREENSHOT_FORM, another window\n"
    "  DISPLAY, WAYLAND_DISPLAY, QT_QPA_PLATFORM   the display the window opens on\n"
    "  SDL_AUDIODRIVER      the sound driver (dummy: a device that plays nowhere)\n";

// The window system aborts without a display: say so first and end with a plain failure.
bool haveDisplay() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        if (const char* v = std::getenv(name); v != nullptr && *v != '\0')
            return true;
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    // No arguments at all: started by hand rather than by the lobby, which always hands over
    // its launch line. The usage says how the client is started, and nothing else happens.
    if (argc < 2) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    std::string line = launchLine(argc, argv);
    if (line == "--help" || line == "-h") {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (!haveDisplay()) {
        std::fputs(
            "ravolt: no display (DISPLAY is not set): the client opens a window; run it on "
            "a desktop or under xvfb-run\n",
            stderr);
        return 1;
    }
    // A display that does not answer would abort the window toolkit's start.
    if (const std::string why = platform::xDisplayProblem(); !why.empty()) {
        std::fprintf(stderr,
                     "ravolt: %s: the client opens a window; run it on a desktop or under "
                     "xvfb-run\n",
                     why.c_str());
        return 1;
    }
    if (!enoughDescriptors())
        return 1;
    // The program folder holds the settings, the match configurations and the props plug-in,
    // which is loaded with the player's account: it is used only when nobody but the player (or
    // root) can change it, checked before anything in it is read. One that RAVOLT_HOME names is
    // made when it is not there, as the window folder is.
    {
        const char* home = std::getenv("RAVOLT_HOME");
        const bool named = home != nullptr && *home != '\0';
        const std::string folder = platform::programFolder();
        if (const std::string why = platform::programFolderProblem(folder, named); !why.empty()) {
            std::fprintf(stderr, "ravolt: the program folder %s (%s) %s\n", folder.c_str(),
                         named ? "RAVOLT_HOME" : "the client's own folder", why.c_str());
            return 1;
        }
    }
    // Before any thread starts: an ending signal takes what is held for the end with it (the
    // browser's redirect pages, the window's name).
    platform::removeHeldOnEndSignals();

    host::Application application(argv[0]);

    host::QtRuntime rt;
    // Every end on an error path says why on standard error (once: a refusal said it already);
    // a normal end says nothing. The exit runs no destructors: what is held for the end is
    // removed here.
    rt.beforeEnd = [](int code, const std::string& why) {
        platform::removeHeldForEnd();
        if (code != 0)
            foundations::sayWhyAtTheEnd(why);
    };
    host::QtMessageBox msgbox;
    host::QtScreen screen;
    host::QtTextMeasure measure;
    MtRandom random;
    platform::PosixSocket socket(rt);
    platform::UnixLobbyLink lobby(rt);
    platform::FileInstanceLock instanceLock;
    ui::ResourceStore resources;
#ifdef RAVOLT_HAS_PICTURES
    resources::registerAll(resources);
#endif
    // Sound: silent, as without a device, when none can be opened. SDL starts (and the device
    // opens) on a thread while the window is being made.
    host::SdlAudio audio(&rt);
    audio.openInBackground();
    host::CurlHttpClient http;
    // What killed runs left for the browser goes once the start holds the instance lock.
    platform::XdgUrlOpener urls(rt);
    app::Client client{app::Services{rt, msgbox, screen, random, socket, lobby, instanceLock,
                                     resources, measure, audio, http, urls,
                                     platform::PropsPluginLoader::system()}};

    host::Renderer renderer(client.desktop);
    renderer.follow(rt);
    msgbox.parent = [&] {
        table::MainForm* f = client.MainForm.ifLoaded();
        return f ? renderer.window(*f) : nullptr;
    };

    client.table.CommandLine = std::move(line);
    table::Form_Load(client);
    // The lobby's messages come to the window bound at the start; when it could not be bound
    // the client still runs (its own messages to the lobby go), and says why the lobby cannot
    // reach it.
    if (!lobby.bindProblem().empty())
        std::fprintf(stderr, "ravolt: the lobby cannot reach this window: %s\n",
                     lobby.bindProblem().c_str());

    renderer.sync();
    traceSystemMessages(client, rt);
    return application.exec();
}
