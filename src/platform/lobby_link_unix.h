// The lobby link over Unix datagram sockets. Every findable window binds a socket named by
// the MD5 hex digest of its UTF-8 caption in the window folder; a message is one datagram of
// ASCII text "<msg> <wParam> <lParam>" in decimal.
#pragma once

#include <sys/types.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/runtime.h"
#include "platform/services.h"

namespace platform {

// The window folder: $RAVOLT_WINDOW_DIR, else $XDG_RUNTIME_DIR/ravolt-windows, else
// /tmp/ravolt-windows-<uid>. Its windows are reached through /proc/self/fd where /proc names
// the folder open, else by its path; RAVOLT_WINDOW_PROC=off uses the path only, as where /proc
// cannot be used.
std::string windowFolder();

// The window folder, open. The checks are made on the descriptor, and the windows are bound
// and reached through it, so they are the checks of the folder in use whatever its path turns
// into (renamed, it is still the one in use), and a folder of any path length holds windows
// (a socket's address holds 107 bytes).
class WindowFolder {
  public:
    // Opens `path`, made with mode 0700 when missing (and `make`), as are the folders missing
    // above it, as `mkdir -p` makes them: a name at a time, each made and opened through the
    // descriptor of the one above it. A link on the way is followed only when it is this
    // user's or root's. Refused (open() false, why() says why, naming the path at fault) when
    // it or a folder on its way cannot be made or opened, a link on the way is another user's,
    // it is not a folder (a link in its place included), it or a folder made for it belongs
    // to another user or is open to group or others, or it is not there and not to be made.
    explicit WindowFolder(std::string path, bool make = true);
    ~WindowFolder();
    WindowFolder(const WindowFolder&) = delete;
    WindowFolder& operator=(const WindowFolder&) = delete;

    bool open() const { return fd_ >= 0; }
    int fd() const { return fd_; }
    const std::string& path() const { return path_; }
    const std::string& why() const { return why_; }
    // The errno of a failed opening (0 when refused for what the folder is).
    int error() const { return error_; }
    // The socket address of the entry `name`; "" with `why` set when it has none (by the path
    // only, when the path no longer names this folder).
    std::string address(const std::string& name, std::string* why = nullptr) const;

  private:
    // Opens and checks the folder; "" when it can be used, else what is wrong with it.
    std::string openChecked(bool make);

    std::string path_;
    std::string why_;
    int error_ = 0;
    int fd_ = -1;
    dev_t dev_ = 0;
    ino_t ino_ = 0;
    bool proc_ = false;  // /proc/self/fd/<fd> names this folder
};

// The socket address of `name` in the folder open as `fd` at `path`: through /proc/self/fd
// when `proc` (the descriptor can be reached there), else the path itself when it fits. ""
// with `why` set when neither can be used.
std::string windowAddress(const std::string& path, int fd, bool proc, const std::string& name,
                          std::string* why = nullptr);

// Whether a window of `caption` can be opened in the window folder `folder`, as far as the
// folder goes: it can be used (made first, with the folders missing above it, when `make`), or
// it is not there and could be made; and a socket's address reaches the window in it. Nothing
// is made without `make`. False with `why` set, in the words a failed opening has, when not.
bool windowFolderReady(const std::string& folder, const std::string& caption, bool make,
                       std::string* why = nullptr);

// The name of the window with this caption inside the window folder.
std::string windowName(std::string_view caption);

struct WindowMessage {
    int msg = 0;
    long wParam = 0;
    long lParam = 0;
};
// Reads "<msg> <wParam> <lParam>": three decimal numbers separated by single spaces.
std::optional<WindowMessage> parseWindowMessage(std::string_view text);
std::string formatWindowMessage(int msg, long wParam, long lParam);

class UnixLobbyLink : public LobbyLink {
  public:
    // `folder` empty: the window folder of the environment.
    explicit UnixLobbyLink(Runtime& rt, std::string folder = {});
    ~UnixLobbyLink() override;
    UnixLobbyLink(const UnixLobbyLink&) = delete;
    UnixLobbyLink& operator=(const UnixLobbyLink&) = delete;

    // Binds the caption's socket; false when the folder is refused, a live window holds the
    // caption or the socket cannot be had or bound: bindProblem() then says which. A stale
    // socket left by an ended process is replaced.
    bool bindWindow(const std::string& caption) override;
    bool windowExists(const std::string& caption) override;
    std::string lookProblem() const override { return lookProblem_; }
    // Sent from the own window's socket when one is bound, so the receiver can answer.
    bool post(const std::string& caption, int msg, long wParam, long lParam) override;
    // A name with nothing bound at it (none, or left by a window that ended) is no window.
    Posting tryPost(const std::string& caption, int msg, long wParam, long lParam,
                    int& error) override;
    void whenRoom(const std::string& caption, int waitMs,
                  std::function<void(bool room)> ready) override;

    const std::string& folder() const { return folderPath_; }
    // What stopped the last bindWindow, and why in a line; None and "" after one that bound.
    enum class BindFailure {
        None,
        Folder,        // the window folder cannot be made, opened or used
        CaptionTaken,  // a live window holds the caption
        Socket,        // the socket cannot be had or bound, or its name is held otherwise
    };
    BindFailure bindFailure() const { return failure_; }
    const std::string& bindProblem() const { return problem_; }

  private:
    void unbind();
    void receive();
    // Ends the wait for room, calling its `ready` with `room`, or (stopRoomWait) without.
    void endRoomWait(bool room);
    void stopRoomWait();
    // The window folder, opened (and made when missing) at the first use and kept from then
    // on, whatever its path turns into; until one opening succeeds, each use tries again
    // without making anything. Null with `why` set when refused (`error` then has the errno of
    // a failed opening, else 0).
    std::shared_ptr<WindowFolder> usableFolder(std::string* why = nullptr, int* error = nullptr);

    Runtime& rt_;
    std::string folderPath_;
    std::shared_ptr<WindowFolder> folder_;
    bool triedFolder_ = false;
    int fd_ = -1;
    WatchId watch_ = 0;
    // Where the bound window's name is, the name, and the address the socket is bound to.
    std::shared_ptr<WindowFolder> boundFolder_;
    std::string boundName_;
    std::string boundAddress_;
    dev_t boundDev_ = 0;  // the bound socket's file
    ino_t boundIno_ = 0;
    int endSlot_ = -1;  // the bound name held for the program's end
    BindFailure failure_ = BindFailure::None;
    std::string problem_;
    std::string lookProblem_;
    // The wait for room in a window's queue: a socket connected to the window, which polls
    // writable once the queue has room, and the timer that ends the wait.
    int roomFd_ = -1;
    WatchId roomWatch_ = 0;
    TimerId roomTimer_ = 0;
    std::function<void(bool room)> roomReady_;
};

}  // namespace platform
