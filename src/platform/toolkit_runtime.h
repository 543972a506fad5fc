// The runtime folder a window toolkit looks into as it starts. Qt does so as its application
// starts and, where XDG_RUNTIME_DIR is not set (for root, in containers), says so on standard
// error and makes /tmp/runtime-<user>, which then stays. And whether the X display it would
// open answers: Qt aborts the program where it does not.
#pragma once

#include <signal.h>

#include <chrono>
#include <string>

namespace platform {

// While one lives, an unset or empty XDG_RUNTIME_DIR names a fresh empty folder of this user's,
// closed to others, in $TMPDIR (else, or where none can be made there, in /tmp), named
// ravolt-start-XXXXXX. At its end the variable is unset again, so that nothing the program reads
// or starts later sees it, and the folder goes (also when a signal ends the program meanwhile).
// A set XDG_RUNTIME_DIR is left alone. A toolkit that aborts its start meanwhile (SIGABRT) takes
// the folder with it: everything held for the end goes before the abort ends the program.
class ToolkitRuntimeFolder {
  public:
    ToolkitRuntimeFolder();
    ~ToolkitRuntimeFolder();
    ToolkitRuntimeFolder(const ToolkitRuntimeFolder&) = delete;
    ToolkitRuntimeFolder& operator=(const ToolkitRuntimeFolder&) = delete;

    // The folder made, "" when none was needed (or none could be made).
    const std::string& folder() const { return folder_; }
    // Why no folder was made where one was needed (neither in $TMPDIR nor in /tmp), else "".
    const std::string& why() const { return why_; }

  private:
    std::string folder_;
    std::string why_;
    int slot_ = -1;
    bool abortHandled_ = false;
    struct sigaction wasAbort_ {};
};

// Why the X display that the window toolkit would open does not answer: "the display D
// (DISPLAY) does not answer: <reason>", or "" when it answers or no X display is chosen
// (DISPLAY unset, or WAYLAND_DISPLAY or a QT_QPA_PLATFORM other than xcb set). It answers when
// the X library (libxcb) connects to it as the toolkit would, its server taking the connection
// and the login, and having the screen the name asks for. A server that takes the connection
// but does not answer within `wait` does not answer (the toolkit would wait for it forever).
inline constexpr std::chrono::milliseconds kXDisplayWait{20'000};
std::string xDisplayProblem(std::chrono::milliseconds wait = kXDisplayWait);

}  // namespace platform
