// A loopback proxy for https addresses (the CONNECT method), answering as it is told:
//   Tunnel          "200 Connection established", then the bytes both ways between the client
//                   and the asked address, which must be 127.0.0.1 (403 for any other)
//   LongTunnel      the same, its answer carrying 100 header lines (about 4 KB) first
//   Silent          "200 Connection established", then nothing until the client goes
//   EndlessRefusal  "407 Proxy Authentication Required" announcing a body of 1 TB, then bytes
//                   without a pause until the client goes (or for 20 s, so that a client that
//                   reads them all in one call gets out at last)
//   EndlessHeaders  "200 Connection established", then header lines without a pause until the
//                   client goes (or for 20 s)
// Every CONNECT's address ("host:port") is recorded. ProxyInEnvironment points the requests
// at it (https_proxy).
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "support/loopback_server.h"
#include "support/waits.h"

namespace testsupport {

class ConnectProxy : public LoopbackServer {
  public:
    enum class Answer { Tunnel, LongTunnel, Silent, EndlessRefusal, EndlessHeaders };

    explicit ConnectProxy(Answer answer) : answer_(answer) { start(); }
    ~ConnectProxy() override { stop(); }

    // The proxy's address, as https_proxy takes it.
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port()); }
    std::vector<std::string> connects() const {
        std::lock_guard lock(mutex_);
        return connects_;
    }

  private:
    void answer(int fd) override {
        std::string pending;
        const std::size_t end = readUntil(fd, pending, "\r\n\r\n", 64 << 10);
        if (end == 0 || pending.rfind("CONNECT ", 0) != 0)
            return;
        const std::size_t sp = pending.find(' ', 8);
        const std::string target = pending.substr(8, sp == std::string::npos ? 0 : sp - 8);
        {
            std::lock_guard lock(mutex_);
            connects_.push_back(target);
        }
        std::uint64_t sent = 0;
        switch (answer_) {
            case Answer::Tunnel:
            case Answer::LongTunnel:
                return tunnel(fd, target, pending.substr(end));
            case Answer::Silent:
                if (send(fd, "HTTP/1.1 200 Connection established\r\n\r\n", sent))
                    drainUntilClosed(fd);
                return;
            case Answer::EndlessRefusal:
                return endless(fd,
                               "HTTP/1.1 407 Proxy Authentication Required\r\n"
                               "Proxy-Authenticate: Basic realm=\"proxy\"\r\n"
                               "Content-Length: 1000000000000\r\n\r\n",
                               std::string(16384, 'p'));
            case Answer::EndlessHeaders: {
                std::string lines;
                for (int i = 0; i < 512; ++i) lines += "X-Proxy-" + std::to_string(i) + ": p\r\n";
                return endless(fd, "HTTP/1.1 200 Connection established\r\n", lines);
            }
        }
    }

    // Sends `head`, then `block` over and over without a pause.
    void endless(int fd, const std::string& head, const std::string& block) {
        std::uint64_t sent = 0;
        const auto end =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(support::kOutcomeWaitMs);
        if (send(fd, head, sent))
            while (std::chrono::steady_clock::now() < end && send(fd, block, sent)) {
            }
    }

    // Carries the bytes between the client and 127.0.0.1:port until either side closes.
    void tunnel(int fd, const std::string& target, const std::string& early) {
        std::uint64_t sent = 0;
        const std::string host = "127.0.0.1:";
        const int port = target.rfind(host, 0) == 0 ? std::atoi(target.c_str() + host.size()) : 0;
        const int up = port > 0 ? ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0) : -1;
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(static_cast<std::uint16_t>(port));
        if (up < 0 || ::connect(up, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
            send(fd, "HTTP/1.1 403 Forbidden\r\nContent-Length: 0\r\n\r\n", sent);
            if (up >= 0)
                ::close(up);
            return;
        }
        std::string established = "HTTP/1.1 200 Connection established\r\n";
        if (answer_ == Answer::LongTunnel)
            for (int i = 0; i < 100; ++i)
                established += "X-Proxy-Note-" + std::to_string(i) + ": a line of the proxy's\r\n";
        if (send(fd, established + "\r\n", sent) && send(up, early, sent))
            relay(fd, up);
        ::close(up);
    }

    void relay(int a, int b) {
        char buf[16384];
        std::uint64_t sent = 0;
        while (!stopping()) {
            pollfd p[2] = {{a, POLLIN, 0}, {b, POLLIN, 0}};
            if (::poll(p, 2, 50) <= 0)
                continue;
            for (int i = 0; i < 2; ++i) {
                if (!(p[i].revents & (POLLIN | POLLHUP | POLLERR)))
                    continue;
                const ssize_t n = ::recv(p[i].fd, buf, sizeof buf, 0);
                if (n <= 0 || !send(p[1 - i].fd, {buf, static_cast<std::size_t>(n)}, sent))
                    return;
            }
        }
    }

    const Answer answer_;
    mutable std::mutex mutex_;
    std::vector<std::string> connects_;
};

// https_proxy set to `proxy` (and no address exempt from it) while it lives.
class ProxyInEnvironment {
  public:
    explicit ProxyInEnvironment(const std::string& proxy) {
        for (const char* name : {"https_proxy", "no_proxy", "NO_PROXY"}) {
            const char* value = std::getenv(name);
            saved_.push_back({name, value ? std::optional<std::string>(value) : std::nullopt});
            ::unsetenv(name);
        }
        ::setenv("https_proxy", proxy.c_str(), 1);
    }
    ~ProxyInEnvironment() {
        for (const auto& [name, value] : saved_) {
            if (value)
                ::setenv(name, value->c_str(), 1);
            else
                ::unsetenv(name);
        }
    }
    ProxyInEnvironment(const ProxyInEnvironment&) = delete;
    ProxyInEnvironment& operator=(const ProxyInEnvironment&) = delete;

  private:
    std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

}  // namespace testsupport
