#include "platform/toolkit_runtime.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/end_removal.h"

namespace platform {

ToolkitRuntimeFolder::ToolkitRuntimeFolder() {
    if (const char* set = std::getenv("XDG_RUNTIME_DIR"); set != nullptr && *set != '\0')
        return;
    // In $TMPDIR, else in /tmp. Where TMPDIR names no folder this user can make one in (none
    // there, a file, one closed to the user), the toolkit would fall back on a folder of its
    // own, which stays; as root, for a TMPDIR that is not there, at the file system's root.
    std::vector<std::string> bases;
    if (const char* tmp = std::getenv("TMPDIR"); tmp != nullptr && *tmp == '/')
        bases.emplace_back(tmp);
    if (bases.empty() || bases.front() != "/tmp")
        bases.emplace_back("/tmp");
    for (const std::string& base : bases) {
        std::string pattern = base + "/ravolt-start-XXXXXX";
        int err = 0;
        {
            // No end signal between making the folder and holding it for the end.
            const EndSignalsDeferred deferred;
            if (::mkdtemp(pattern.data()) != nullptr) {  // made 0700
                folder_ = pattern;
                slot_ = holdForEnd(AT_FDCWD, folder_, true);
            } else {
                err = errno;
            }
        }
        if (!folder_.empty())
            break;
        why_ += (why_.empty() ? "" : ", nor in ") + base + " (" + std::strerror(err) + ")";
    }
    if (folder_.empty()) {
        why_ = "no folder for the window toolkit's start can be made in " + why_;
        return;
    }
    why_.clear();
    ::setenv("XDG_RUNTIME_DIR", folder_.c_str(), 1);
    // The toolkit aborts where it cannot start (a display that does not answer, a refused
    // connection, no platform plug-in): what is held goes first, then the abort ends the
    // program as it would have.
    struct sigaction sa {};
    sa.sa_handler = [](int sig) {
        removeHeldForEnd();
        ::signal(sig, SIG_DFL);
        ::raise(sig);  // taken as this handler returns
    };
    ::sigemptyset(&sa.sa_mask);
    abortHandled_ = ::sigaction(SIGABRT, &sa, &wasAbort_) == 0;
}

ToolkitRuntimeFolder::~ToolkitRuntimeFolder() {
    if (folder_.empty())
        return;
    if (abortHandled_)
        ::sigaction(SIGABRT, &wasAbort_, nullptr);
    ::unsetenv("XDG_RUNTIME_DIR");
    const EndSignalsDeferred deferred;  // no end between giving the folder up and removing it
    if (releaseForEnd(slot_))
        ::rmdir(folder_.c_str());  // only when empty
}

namespace {

// A server's words, in one line of printable ASCII: what it sends is not trusted.
std::string plainWords(const std::string& text) {
    std::string words = text;
    while (!words.empty() && (words.back() == '\n' || words.back() == ' ')) words.pop_back();
    for (char& c : words)
        if (c < ' ' || c > '~')
            c = '?';
    return words;
}

}  // namespace

std::string xDisplayProblem(std::chrono::milliseconds wait) {
    const char* set = std::getenv("DISPLAY");
    if (set == nullptr || *set == '\0')
        return "";
    if (const char* wayland = std::getenv("WAYLAND_DISPLAY"); wayland != nullptr && *wayland)
        return "";
    if (const char* qpa = std::getenv("QT_QPA_PLATFORM");
        qpa != nullptr && *qpa != '\0' && std::strncmp(qpa, "xcb", 3) != 0)
        return "";
    const std::string display = set;
    const std::string said = "the display " + display + " (DISPLAY) does not answer: ";
    const std::string noName = "it is no display name (they read host:number, as :0)";
    int screen = 0;
    {
        char* host = nullptr;
        int number = 0;
        if (::xcb_parse_display(set, &host, &number, &screen) == 0)
            return said + noName;
        std::free(host);
    }
    // The X library connects as the toolkit would, in a child of its own: it waits for its
    // server without a bound, and writes a server's refusal on standard error, which the child
    // hands over here to be said in the one line.
    int words[2];
    if (::pipe2(words, O_CLOEXEC) != 0)
        return "";  // no try: the toolkit says what it finds
    sigset_t all, was;
    ::sigfillset(&all);
    ::pthread_sigmask(SIG_SETMASK, &all, &was);  // no handler of the caller's runs in the child
    const pid_t child = ::fork();
    if (child == 0) {
        for (const int sig : {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGABRT}) ::signal(sig, SIG_DFL);
        ::signal(SIGPIPE, SIG_IGN);
        ::dup2(words[1], STDERR_FILENO);
        ::pthread_sigmask(SIG_SETMASK, &was, nullptr);
        int chosen = 0;
        ::_exit(::xcb_connection_has_error(::xcb_connect(nullptr, &chosen)));
    }
    ::pthread_sigmask(SIG_SETMASK, &was, nullptr);
    ::close(words[1]);
    if (child < 0) {
        ::close(words[0]);
        return "";
    }
    std::string refusal;
    bool ended = false;
    const auto end = std::chrono::steady_clock::now() + wait;
    while (!ended) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            end - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            break;
        pollfd p{words[0], POLLIN, 0};
        const int ready =
            ::poll(&p, 1, static_cast<int>(std::min<std::int64_t>(left.count(), 1000)));
        if (ready < 0 && errno != EINTR)
            break;
        if (ready <= 0)
            continue;
        char buffer[512];
        const ssize_t got = ::read(words[0], buffer, sizeof buffer);
        if (got > 0 && refusal.size() < 4096)
            refusal.append(buffer, static_cast<std::size_t>(got));
        ended = got == 0 || (got < 0 && errno != EINTR && errno != EAGAIN);
    }
    ::close(words[0]);
    if (!ended)
        ::kill(child, SIGKILL);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (!ended)
        return said + "its server takes the connection but does not answer within " +
               std::to_string(std::chrono::duration_cast<std::chrono::seconds>(wait).count()) +
               " s";
    if (!WIFEXITED(status))
        return said + "the X library ended by signal " + std::to_string(WTERMSIG(status)) +
               " as it connected";
    switch (WEXITSTATUS(status)) {
        case 0:
            return "";
        case XCB_CONN_ERROR:
            // A server that refuses (as one that takes nobody without its authorization data) says
            // why; otherwise nothing took the connection there, or it broke off.
            if (const std::string why = plainWords(refusal); !why.empty())
                return said + "its server refused the connection: " + why;
            return said + "no X server takes the connection there";
        case XCB_CONN_CLOSED_PARSE_ERR:
            return said + noName;
        case XCB_CONN_CLOSED_INVALID_SCREEN:
            return said + "its server has no screen " + std::to_string(screen);
        case XCB_CONN_CLOSED_MEM_INSUFFICIENT:
            return said + "the X library ran out of memory";
        default:
            return said + "the X library failed to connect (error " +
                   std::to_string(WEXITSTATUS(status)) + ")";
    }
}

}  // namespace platform
