// A TCP server on 127.0.0.1 at a free port for the tests' misbehaving peers: each connection
// is answered by the subclass in a thread of its own, until the peer goes or the server stops.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace testsupport {

class LoopbackServer {
  public:
    LoopbackServer() {
        listen_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        if (listen_ < 0 || ::bind(listen_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
            ::listen(listen_, 16) != 0 ||
            ::getsockname(listen_, reinterpret_cast<sockaddr*>(&a), &len) != 0)
            return;
        port_ = ntohs(a.sin_port);
    }
    virtual ~LoopbackServer() {
        stop();
        if (listen_ >= 0)
            ::close(listen_);
    }
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    // 0 when the server could not listen.
    int port() const { return port_; }
    // The most bytes any one answer put on the wire so far.
    std::uint64_t mostBytesSent() const { return mostSent_; }

  protected:
    // Starts taking connections; last in the subclass's constructor, once answer() may run.
    void start() {
        if (port_ > 0)
            acceptor_ = std::thread([this] { acceptLoop(); });
    }
    // Ends every connection and waits for their threads; first in the subclass's destructor.
    void stop() {
        stop_ = true;
        if (acceptor_.joinable())
            acceptor_.join();
        for (auto& t : workers_) t.join();
        workers_.clear();
    }
    bool stopping() const { return stop_; }

    // Answers the connection `fd` (closed after it).
    virtual void answer(int fd) = 0;

    // Sends all of `data` unless the peer goes or the server stops; false then. `sent` counts
    // the bytes of one answer.
    bool send(int fd, std::string_view data, std::uint64_t& sent) {
        while (!data.empty()) {
            if (stop_)
                return false;
            pollfd p{fd, POLLOUT, 0};
            if (::poll(&p, 1, 50) <= 0)
                continue;
            if (p.revents & (POLLERR | POLLHUP))
                return false;
            const ssize_t n = ::send(fd, data.data(), data.size(), MSG_NOSIGNAL);
            if (n <= 0)
                return false;
            data.remove_prefix(static_cast<std::size_t>(n));
            sent += static_cast<std::uint64_t>(n);
            std::uint64_t most = mostSent_;
            while (sent > most && !mostSent_.compare_exchange_weak(most, sent)) {
            }
        }
        return true;
    }

    // Reads into `pending` until it holds `end`; the offset just past it, 0 when the peer went,
    // the server stopped or `limit` bytes came without it.
    std::size_t readUntil(int fd, std::string& pending, std::string_view end,
                          std::size_t limit = std::size_t{8} << 20) {
        char buf[4096];
        std::size_t at;
        while ((at = pending.find(end)) == std::string::npos) {
            if (stop_ || pending.size() > limit)
                return 0;
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 50) <= 0)
                continue;
            const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
            if (n <= 0)
                return 0;
            pending.append(buf, static_cast<std::size_t>(n));
        }
        return at + end.size();
    }

    // Waits until the peer closes its end or the server stops, reading and dropping what comes.
    void drainUntilClosed(int fd) {
        char buf[4096];
        while (!stop_) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 50) <= 0)
                continue;
            if (::recv(fd, buf, sizeof buf, 0) <= 0)
                return;
        }
    }

  private:
    void acceptLoop() {
        while (!stop_) {
            pollfd p{listen_, POLLIN, 0};
            if (::poll(&p, 1, 50) <= 0)
                continue;
            const int fd = ::accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0)
                continue;
            workers_.emplace_back([this, fd] {
                answer(fd);
                ::close(fd);
            });
        }
    }

    int listen_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<std::uint64_t> mostSent_{0};
    std::thread acceptor_;
    std::vector<std::thread> workers_;
};

}  // namespace testsupport
