// The lobby link over Unix datagram sockets. Every findable window binds a socket named by
// the MD5 hex digest of its UTF-8 caption in the window folder; a message is one datagram of
// ASCII text "<msg> <wParam> <lParam>" in decimal.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/runtime.h"
#include "platform/services.h"

namespace platform {

// The window folder: $RAVOLT_WINDOW_DIR, else $XDG_RUNTIME_DIR/ravolt-windows, else
// /tmp/ravolt-windows-<uid>.
std::string windowFolder();

// Creates the folder (mode 0700) when missing. False when it cannot be created, is not a
// directory, belongs to another user or is open to group or others.
bool prepareWindowFolder(const std::string& folder, std::string* why = nullptr);

// The socket path of the window with this caption inside `folder`.
std::string windowSocketPath(const std::string& folder, std::string_view caption);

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

    // Binds the caption's socket; false when the folder is refused or a live window holds
    // the caption. A stale socket left by an ended process is replaced.
    bool bindWindow(const std::string& caption) override;
    bool windowExists(const std::string& caption) override;
    // Sent from the own window's socket when one is bound, so the receiver can answer.
    bool post(const std::string& caption, int msg, long wParam, long lParam) override;

    const std::string& folder() const { return folder_; }

  private:
    void unbind();
    void receive();
    bool folderUsable();

    Runtime& rt_;
    std::string folder_;
    int fd_ = -1;
    WatchId watch_ = 0;
    std::string boundPath_;
};

}  // namespace platform
