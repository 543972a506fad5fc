/*
 * Serves one request per connection on a loopback port, driven by the runtime's fd watches. start
 * binds a nonblocking listener and watches it; each readiness accepts a connection into conns_
 * under a new id, and that connection's own watch calls onReady. onReady reads until the headers
 * end or kMaxRequest bytes arrive, asks the answer callback once for the reply, and sends it,
 * waiting on write readiness when the socket is full, then closes. Only close unwatches, closes
 * and forgets a connection.
 */
#include "http_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

namespace peer {

// Returns the listening fd or -1; with port 0 the system picks a port, and bound receives the port
// actually used.
int listenLoopback(int port, int& bound) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    int one = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<std::uint16_t>(port));
    if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd, 8) != 0) {
        ::close(fd);
        return -1;
    }
    socklen_t len = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    bound = ntohs(a.sin_port);
    return fd;
}

HttpServer::HttpServer(platform::Runtime& rt, Answer answer)
    : rt_(rt), answer_(std::move(answer)) {}

HttpServer::~HttpServer() {
    while (!conns_.empty()) close(conns_.begin()->first);
    if (listenWatch_ != 0)
        rt_.unwatchFd(listenWatch_);
    if (listen_ >= 0)
        ::close(listen_);
}

bool HttpServer::start(int port) {
    listen_ = listenLoopback(port, port_);
    if (listen_ < 0)
        return false;
    listenWatch_ = rt_.watchFd(listen_, false, [this](bool, bool) { accept(); });
    return true;
}

void HttpServer::accept() {
    const int fd = ::accept4(listen_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0)
        return;
    const int id = ++nextId_;
    Conn& conn = conns_[id];
    conn.fd = fd;
    conn.watch = rt_.watchFd(fd, false, [this, id](bool r, bool w) { onReady(id, r, w); });
}

void HttpServer::onReady(int id, bool readable, bool writable) {
    auto it = conns_.find(id);
    if (it == conns_.end())
        return;
    Conn& conn = it->second;
    // Input is read only until a reply exists.
    if (readable && conn.out.empty()) {
        char buf[2048];
        const ssize_t n = ::recv(conn.fd, buf, sizeof buf, 0);
        if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR)) {
            close(id);
            return;
        }
        if (n > 0)
            conn.in.append(buf, static_cast<std::size_t>(n));
        const bool whole = conn.in.find("\r\n\r\n") != std::string::npos ||
                           conn.in.find("\n\n") != std::string::npos;
        // Without a blank line the request waits for more, unless kMaxRequest bytes have come, in
        // which case the answer gets them as they are.
        if (!whole && conn.in.size() < kMaxRequest)
            return;
        conn.out = answer_(conn.in);
        writable = true;
    }
    if (writable && !conn.out.empty()) {
        while (conn.sent < conn.out.size()) {
            const ssize_t n = ::send(conn.fd, conn.out.data() + conn.sent,
                                     conn.out.size() - conn.sent, MSG_NOSIGNAL);
            if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
                // sent keeps the offset, so the next writable event resumes there.
                rt_.setWantWrite(conn.watch, true);
                return;
            }
            if (n <= 0) {
                close(id);
                return;
            }
            conn.sent += static_cast<std::size_t>(n);
        }
        close(id);
    }
}

void HttpServer::close(int id) {
    auto it = conns_.find(id);
    if (it == conns_.end())
        return;
    rt_.unwatchFd(it->second.watch);
    ::close(it->second.fd);
    conns_.erase(it);
}

}  // namespace peer
