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
//   /excess       200, a 1000-byte body, its length announced; then, once sendExcess() is
//                 called, 1 MB more on the same connection, which goes on to the next request
//   any other     200 with the bytes set with serve(path), their length announced; 404 without
// The endless answers go on until the client closes its end or the server stops. Every
// request's path is recorded, and the bytes each answer put on the wire.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "support/loopback_server.h"

namespace testsupport {

class HostileHttpServer : public LoopbackServer {
  public:
    HostileHttpServer() { start(); }
    ~HostileHttpServer() override {
        {
            std::lock_guard lock(mutex_);
            excessGo_ = true;
        }
        excess_.notify_all();
        stop();
    }

    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port()) + path;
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
    // Lets /excess send its bytes beyond the body.
    void sendExcess() {
        {
            std::lock_guard lock(mutex_);
            excessGo_ = true;
        }
        excess_.notify_all();
    }
    // The bytes /excess sent beyond its body so far.
    std::uint64_t excessSent() const { return excessSent_; }

  private:
    // Answers the requests of one connection until the client closes it or the server stops.
    void answer(int fd) override {
        std::string pending;
        while (answerOne(fd, pending)) {
        }
    }

    // Reads one request and answers it; false when the connection is done.
    bool answerOne(int fd, std::string& pending) {
        const std::size_t end = readUntil(fd, pending, "\r\n\r\n");
        if (end == 0)
            return false;
        const std::string request = pending.substr(0, end);
        pending.erase(0, end);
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
        } else if (starts("/excess")) {
            std::string body = "GIF89a" + std::string(994, 'e');
            if (!send(fd, "HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\n" + body, sent))
                return false;
            {
                std::unique_lock lock(mutex_);
                excess_.wait(lock, [this] { return excessGo_ || stopping(); });
            }
            std::uint64_t beyond = 0;
            for (int i = 0; i < 64 && send(fd, block, beyond); ++i) excessSent_ = beyond;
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

    mutable std::mutex mutex_;
    std::condition_variable excess_;
    bool excessGo_ = false;
    std::atomic<std::uint64_t> excessSent_{0};
    std::vector<std::string> requests_;
    std::map<std::string, std::vector<std::uint8_t>> files_;
};

}  // namespace testsupport
