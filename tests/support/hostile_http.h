// A loopback HTTP server that misbehaves on request, on raw sockets in threads of its own.
//
// Listens on 127.0.0.1 at a free port. Each connection reads one request and answers by the
// request path's first word:
//   /ok...        200, a 1000-byte body starting with "GIF89a", its length announced
//   /chunked      200, an endless chunked body
//   /close        200, no length, "Connection: close", an endless body
//   /huge         200, "Content-Length: 5000000000", then bytes without end
//   /headers      200, then header lines without end
//   /location     302 with a 1 MB Location
//   /drip         200, then a header line every 20 ms without end
//   /drip-body    200 with no length, then a byte every 20 ms without end
//   /continue     "HTTP/1.1 100 Continue" interim answers without end
//   /chunks       200, a well-formed chunked body (chunkedBody()) with an extension and a trailer
//   any other     200 with the bytes set with serve(path), their length announced; 404 without
// The endless answers go on until the client closes its end or the server stops. Every
// request's path is recorded, and the bytes each answer put on the wire.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

class HostileHttpServer {
  public:
    HostileHttpServer() {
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
        acceptor_ = std::thread([this] { acceptLoop(); });
    }
    ~HostileHttpServer() {
        stop_ = true;
        if (acceptor_.joinable())
            acceptor_.join();
        for (auto& t : workers_) t.join();
        if (listen_ >= 0)
            ::close(listen_);
    }
    HostileHttpServer(const HostileHttpServer&) = delete;
    HostileHttpServer& operator=(const HostileHttpServer&) = delete;

    int port() const { return port_; }
    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    void serve(const std::string& path, std::vector<std::uint8_t> bytes) {
        std::lock_guard lock(mutex_);
        files_[path] = std::move(bytes);
    }
    // The body /chunks sends, as its chunks carry it.
    static std::string chunkedBody() { return "GIF8" + std::string(4096, 'c') + "0123456789"; }
    // The paths requested so far, in order.
    std::vector<std::string> requests() const {
        std::lock_guard lock(mutex_);
        return requests_;
    }
    // The most bytes any one answer put on the wire so far.
    std::uint64_t mostBytesSent() const { return mostSent_; }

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

    // Sends all of `data` unless the peer goes or the server stops; false then.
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

    // Answers the requests of one connection until the client closes it or the server stops.
    void answer(int fd) {
        std::string pending;
        while (answerOne(fd, pending)) {
        }
    }

    // Reads one request and answers it; false when the connection is done.
    bool answerOne(int fd, std::string& pending) {
        char buf[4096];
        std::size_t end;
        while ((end = pending.find("\r\n\r\n")) == std::string::npos) {
            if (stop_ || pending.size() > (8u << 20))
                return false;
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 50) <= 0)
                continue;
            const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
            if (n <= 0)
                return false;
            pending.append(buf, static_cast<std::size_t>(n));
        }
        const std::string request = pending.substr(0, end + 4);
        pending.erase(0, end + 4);
        const std::size_t sp = request.find(' ');
        const std::size_t sp2 = request.find(' ', sp + 1);
        const std::string path = sp == std::string::npos || sp2 == std::string::npos
                                     ? ""
                                     : request.substr(sp + 1, sp2 - sp - 1);
        {
            std::lock_guard lock(mutex_);
            requests_.push_back(path.size() > 200 ? path.substr(0, 200) : path);
        }
        std::uint64_t sent = 0;
        const std::string block(16384, 'z');
        auto starts = [&](const char* p) { return path.rfind(p, 0) == 0; };
        if (starts("/ok")) {
            std::string body = "GIF89a" + std::string(994, 'g');
            send(fd, "HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\n" + body, sent);
        } else if (starts("/chunked")) {
            if (send(fd, "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n", sent)) {
                const std::string chunk = "4000\r\n" + block + "\r\n";
                while (send(fd, chunk, sent)) {
                }
            }
            return false;
        } else if (starts("/close") || starts("/huge")) {
            const char* head = starts("/close")
                                   ? "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n"
                                   : "HTTP/1.1 200 OK\r\nContent-Length: 5000000000\r\n\r\n";
            if (send(fd, head, sent))
                while (send(fd, block, sent)) {
                }
            return false;
        } else if (starts("/headers")) {
            if (send(fd, "HTTP/1.1 200 OK\r\n", sent)) {
                std::string lines;
                for (int i = 0; i < 256; ++i) lines += "X-Flood-" + std::to_string(i) + ": z\r\n";
                while (send(fd, lines, sent)) {
                }
            }
            return false;
        } else if (starts("/drip")) {
            const bool body = starts("/drip-body");
            if (send(fd, body ? "HTTP/1.1 200 OK\r\n\r\n" : "HTTP/1.1 200 OK\r\n", sent))
                while (send(fd, body ? "z" : "X-Drip: z\r\n", sent))
                    std::this_thread::sleep_for(std::chrono::milliseconds(20));
            return false;
        } else if (starts("/chunks")) {
            const std::string body = chunkedBody();
            return send(fd,
                        "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n"
                        "4;name=value\r\n" +
                            body.substr(0, 4) + "\r\n1000\r\n" + body.substr(4, 4096) +
                            "\r\nA\r\n" + body.substr(4100) +
                            "\r\n0\r\nX-Trailer: after the body\r\n\r\n",
                        sent);
        } else if (starts("/continue")) {
            std::string interims;
            for (int i = 0; i < 512; ++i) interims += "HTTP/1.1 100 Continue\r\n\r\n";
            while (send(fd, interims, sent)) {
            }
            return false;
        } else if (starts("/location")) {
            return send(fd,
                        "HTTP/1.1 302 Found\r\nLocation: /" + std::string(1u << 20, 'L') +
                            "\r\nContent-Length: 0\r\n\r\n",
                        sent);
        } else {
            std::vector<std::uint8_t> bytes;
            bool found = false;
            {
                std::lock_guard lock(mutex_);
                auto it = files_.find(path);
                if (it != files_.end()) {
                    bytes = it->second;
                    found = true;
                }
            }
            if (!found)
                return send(fd, "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n", sent);
            return send(fd,
                        "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(bytes.size()) +
                            "\r\n\r\n" + std::string(bytes.begin(), bytes.end()),
                        sent);
        }
        return true;
    }

    int listen_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<std::uint64_t> mostSent_{0};
    std::thread acceptor_;
    std::vector<std::thread> workers_;
    mutable std::mutex mutex_;
    std::vector<std::string> requests_;
    std::map<std::string, std::vector<std::uint8_t>> files_;
};

}  // namespace testsupport
