// The program's TCP client socket over a non-blocking POSIX socket, driven by the runtime's
// descriptor watches. Nothing here blocks: host names are resolved on a helper thread.
#pragma once

#include <memory>
#include <vector>

#include "platform/runtime.h"
#include "platform/services.h"

namespace platform {

class PosixSocket : public Socket {
  public:
    explicit PosixSocket(Runtime& rt);
    ~PosixSocket() override;
    PosixSocket(const PosixSocket&) = delete;
    PosixSocket& operator=(const PosixSocket&) = delete;

    // Starts connecting to RemoteHost:RemotePort; an open connection is closed first.
    // The outcome arrives as onConnect or onError.
    void Connect() override;
    SocketState State() const override { return state_; }
    void SendData(const std::uint8_t* data, std::size_t size) override;
    // Closes at once; unsent bytes are dropped and no close event follows.
    void Close() override;

    // Bytes queued but not yet taken by the kernel.
    std::size_t pendingBytes() const { return out_.size() - outStart_; }

  private:
    struct Lookup;

    void startConnect(std::uint32_t addressBe);
    void onLookupDone();
    void onReady(bool readable, bool writable);
    void finishConnect();
    void readAll();
    void flush();
    void fail(int err);
    void failLater(int err);
    void dropDescriptor();

    Runtime& rt_;
    SocketState state_ = SocketState::Closed;
    int fd_ = -1;
    WatchId watch_ = 0;
    std::shared_ptr<Lookup> lookup_;
    WatchId lookupWatch_ = 0;
    std::vector<std::uint8_t> out_;
    std::size_t outStart_ = 0;
    // Bumped whenever the descriptor changes, so a handler that closed or reconnected the
    // socket from inside an event ends that event's work.
    std::uint64_t generation_ = 0;
    // Cleared when the socket is destroyed, for work posted to the loop.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// The error code reported for an errno value (the window system's socket codes, which the
// program's messages and logs use).
int socketErrorCode(int err);

}  // namespace platform
