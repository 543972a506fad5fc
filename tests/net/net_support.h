// Helpers of the network tests: a temporary folder and a loopback TCP listener driven by the
// runtime, standing in for a server.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/runtime.h"
#include "platform/services.h"
#include "support/temp_dir.h"
#include "support/waits.h"

namespace nettest {

struct TempDir : support::TempDir {
    TempDir() : support::TempDir("ravolt-net") {}
};

// Connects `sock` to 127.0.0.1:`port` and runs the loop until it is connected; false when it is
// not within 5 s.
template <class Loop, class Socket>
bool connectLoopback(Loop& rt, Socket& sock, int port) {
    sock.RemoteHost = "127.0.0.1";
    sock.RemotePort = port;
    sock.Connect();
    return rt.runUntil([&] { return sock.State() == platform::SocketState::Connected; },
                       support::kOutcomeWaitMs);
}

// A listening socket on 127.0.0.1 with an ephemeral port; accepted connections are kept and
// read by the runtime into `received`.
class LoopbackServer {
  public:
    explicit LoopbackServer(platform::Runtime& rt) : rt_(rt) {
        listen_ = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(listen_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(listen_, 8);
        socklen_t len = sizeof a;
        ::getsockname(listen_, reinterpret_cast<sockaddr*>(&a), &len);
        port = ntohs(a.sin_port);
        watch_ = rt_.watchFd(listen_, false, [this](bool, bool) { accept(); });
    }
    ~LoopbackServer() {
        closeClient();
        rt_.unwatchFd(watch_);
        ::close(listen_);
    }

    int port = 0;
    int client = -1;
    bool peerClosed = false;
    std::vector<std::uint8_t> received;

    // Writes every byte, in a blocking-free loop (the loopback buffer takes small amounts).
    void send(const std::vector<std::uint8_t>& bytes) {
        std::size_t done = 0;
        while (done < bytes.size()) {
            ssize_t n = ::send(client, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
            if (n > 0)
                done += static_cast<std::size_t>(n);
            else if (n < 0 && errno != EAGAIN && errno != EINTR)
                return;
        }
    }
    // A slow reader: the bytes stay in the kernel until reading resumes.
    void pauseReading() {
        if (clientWatch_ != 0)
            rt_.unwatchFd(clientWatch_);
        clientWatch_ = 0;
    }
    void resumeReading() {
        if (clientWatch_ == 0 && client >= 0 && !peerClosed)
            clientWatch_ = rt_.watchFd(client, false, [this](bool, bool) { readNow(); });
    }
    void closeClient() {
        pauseReading();
        if (client >= 0)
            ::close(client);
        client = -1;
    }
    void readNow() {
        std::uint8_t buf[65536];
        for (;;) {
            ssize_t n = ::recv(client, buf, sizeof buf, 0);
            if (n > 0) {
                received.insert(received.end(), buf, buf + n);
                continue;
            }
            if (n == 0) {
                peerClosed = true;
                pauseReading();
            }
            return;
        }
    }

  private:
    void accept() {
        int fd = ::accept4(listen_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0)
            return;
        closeClient();
        client = fd;
        peerClosed = false;
        resumeReading();
    }

    platform::Runtime& rt_;
    int listen_ = -1;
    platform::WatchId watch_ = 0;
    platform::WatchId clientWatch_ = 0;
};

// A loopback port with nothing listening on it.
inline int closedPort() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    ::close(fd);
    return ntohs(a.sin_port);
}

inline std::vector<std::uint8_t> pattern(std::size_t n, unsigned seed = 7) {
    std::vector<std::uint8_t> v(n);
    for (std::size_t i = 0; i < n; ++i) v[i] = static_cast<std::uint8_t>((i * 131 + seed) >> 3);
    return v;
}

}  // namespace nettest
