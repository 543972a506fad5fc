#include "match_http.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace peer {

namespace {

// A request larger than this is refused.
constexpr std::size_t kMaxRequest = 8192;

}  // namespace

MatchHttp::MatchHttp(platform::Runtime& rt, std::function<void(const std::string&)> log)
    : rt_(rt), log_(std::move(log)) {}

MatchHttp::~MatchHttp() {
    while (!conns_.empty()) close(conns_.begin()->first);
    if (listen_ >= 0) {
        rt_.unwatchFd(listenWatch_);
        ::close(listen_);
    }
}

bool MatchHttp::start() {
    listen_ = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (listen_ < 0)
        return false;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = 0;
    if (::bind(listen_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
        ::listen(listen_, 8) != 0)
        return false;
    socklen_t len = sizeof a;
    ::getsockname(listen_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
    listenWatch_ = rt_.watchFd(listen_, false, [this](bool, bool) { accept(); });
    return true;
}

void MatchHttp::serve(const std::string& path, std::string body) {
    files_[path] = std::move(body);
}

void MatchHttp::accept() {
    const int fd = ::accept4(listen_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0)
        return;
    const int id = ++nextId_;
    Conn& conn = conns_[id];
    conn.fd = fd;
    conn.watch = rt_.watchFd(fd, false, [this, id](bool r, bool w) { onReady(id, r, w); });
}

void MatchHttp::onReady(int id, bool readable, bool writable) {
    auto it = conns_.find(id);
    if (it == conns_.end())
        return;
    if (writable) {
        flush(id);
        return;
    }
    if (!readable || it->second.answered)
        return;
    char buf[2048];
    const ssize_t n = ::recv(it->second.fd, buf, sizeof buf, 0);
    if (n <= 0) {
        close(id);
        return;
    }
    it->second.in.append(buf, static_cast<std::size_t>(n));
    if (it->second.in.find("\r\n\r\n") != std::string::npos ||
        it->second.in.find("\n\n") != std::string::npos || it->second.in.size() > kMaxRequest) {
        answer(it->second);
        flush(id);
    }
}

void MatchHttp::answer(Conn& conn) {
    conn.answered = true;
    const std::string& req = conn.in;
    const std::size_t lineEnd = req.find_first_of("\r\n");
    const std::string first = req.substr(0, lineEnd);
    std::string path;
    if (first.rfind("GET ", 0) == 0) {
        const std::size_t sp = first.find(' ', 4);
        path = first.substr(4, sp == std::string::npos ? std::string::npos : sp - 4);
    }
    auto file = files_.find(path);
    if (req.size() > kMaxRequest || file == files_.end()) {
        conn.out = "HTTP/1.0 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
        log_("http GET " + (path.empty() ? first.substr(0, 80) : path) + " 404");
        return;
    }
    conn.out = "HTTP/1.0 200 OK\r\nContent-Type: text/xml\r\nContent-Length: " +
               std::to_string(file->second.size()) + "\r\nConnection: close\r\n\r\n" + file->second;
    ++served_;
    log_("http GET " + path + " 200 bytes=" + std::to_string(file->second.size()));
}

void MatchHttp::flush(int id) {
    auto it = conns_.find(id);
    if (it == conns_.end())
        return;
    Conn& conn = it->second;
    while (!conn.out.empty()) {
        const ssize_t n = ::send(conn.fd, conn.out.data(), conn.out.size(), MSG_NOSIGNAL);
        if (n <= 0)
            break;
        conn.out.erase(0, static_cast<std::size_t>(n));
    }
    if (conn.answered && conn.out.empty()) {
        close(id);
        return;
    }
    rt_.setWantWrite(conn.watch, !conn.out.empty());
}

void MatchHttp::close(int id) {
    auto it = conns_.find(id);
    if (it == conns_.end())
        return;
    rt_.unwatchFd(it->second.watch);
    ::close(it->second.fd);
    conns_.erase(it);
}

}  // namespace peer
