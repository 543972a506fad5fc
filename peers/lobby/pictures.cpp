#include "pictures.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

#include "platform/files.h"

namespace lobby {

namespace {

// A request that has not ended its headers within this many bytes is answered as bad.
constexpr std::size_t kMaxRequest = 8192;

std::string answer(int status, const char* reason, const std::string& type,
                   const std::string& body) {
    return "HTTP/1.0 " + std::to_string(status) + " " + reason + "\r\nContent-Type: " + type +
           "\r\nContent-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" +
           body;
}

}  // namespace

const std::vector<GoodsItem>& siteGoods() {
    static const std::vector<GoodsItem> goods = {
        {1, "金币", "游戏中通用的金币", "枚", "jinbi", 1, 0, 1, 1},
        {3, "香烟", "可作为赌注的香烟", "包", "xiangyan", 1, 0, 100, 2},
        {7, "玉石", "在奖励中赢得的玉石", "块", "yushi", 2, 1, 500, 3},
        {12, "宝箱钥匙", "打开宝箱的钥匙", "把", "yaoshi", 2, 0, 200, 4},
        {20, "手机充值卡", "可兑换的充值卡", "张", "chongzhika", 3, 1, 10000, 5},
    };
    return goods;
}

std::string pictureAnswer(const std::string& folder, const std::string& request) {
    const std::string line = request.substr(0, request.find("\r\n"));
    const std::string prefix = "GET /res/";
    if (line.compare(0, prefix.size(), prefix) != 0)
        return answer(400, "Bad Request", "text/plain", "bad request\n");
    const std::size_t end = line.find(' ', prefix.size());
    const std::string name = line.substr(
        prefix.size(), end == std::string::npos ? std::string::npos : end - prefix.size());
    for (const GoodsItem& g : siteGoods()) {
        if (g.picture <= 0 || name != std::string(g.sid1) + ".gif")
            continue;
        auto bytes = platform::readFile(
            platform::joinPath(folder, std::to_string(g.picture) + ".gif"), 1 << 20);
        if (!bytes)
            break;
        return answer(200, "OK", "image/gif", std::string(bytes->begin(), bytes->end()));
    }
    return answer(404, "Not Found", "text/plain", "no such picture\n");
}

PictureServer::PictureServer(platform::Runtime& rt, std::string folder, std::ostream& log)
    : rt_(rt), folder_(std::move(folder)), log_(log) {}

PictureServer::~PictureServer() {
    while (!conns_.empty()) close(conns_.begin()->first);
    if (listenWatch_ != 0)
        rt_.unwatchFd(listenWatch_);
    if (listen_ >= 0)
        ::close(listen_);
}

bool PictureServer::start(int port) {
    listen_ = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (listen_ < 0)
        return false;
    int one = 1;
    ::setsockopt(listen_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<std::uint16_t>(port));
    if (::bind(listen_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
        ::listen(listen_, 8) != 0) {
        ::close(listen_);
        listen_ = -1;
        return false;
    }
    socklen_t len = sizeof a;
    ::getsockname(listen_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
    listenWatch_ = rt_.watchFd(listen_, false, [this](bool, bool) { accept(); });
    return true;
}

void PictureServer::accept() {
    const int fd = ::accept4(listen_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0)
        return;
    const int id = ++nextId_;
    Conn& conn = conns_[id];
    conn.fd = fd;
    conn.watch = rt_.watchFd(fd, false, [this, id](bool r, bool w) { onReady(id, r, w); });
}

void PictureServer::onReady(int id, bool readable, bool writable) {
    auto it = conns_.find(id);
    if (it == conns_.end())
        return;
    Conn& conn = it->second;
    if (readable && conn.out.empty()) {
        char buf[2048];
        const ssize_t n = ::recv(conn.fd, buf, sizeof buf, 0);
        if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR)) {
            close(id);
            return;
        }
        if (n > 0)
            conn.in.append(buf, static_cast<std::size_t>(n));
        const bool whole = conn.in.find("\r\n\r\n") != std::string::npos;
        if (!whole && conn.in.size() < kMaxRequest)
            return;
        conn.out = pictureAnswer(folder_, conn.in);
        log_ << "picture " << conn.in.substr(0, conn.in.find("\r\n")) << " -> "
             << conn.out.substr(9, 3) << std::endl;
        writable = true;
    }
    if (writable && !conn.out.empty()) {
        while (conn.sent < conn.out.size()) {
            const ssize_t n = ::send(conn.fd, conn.out.data() + conn.sent,
                                     conn.out.size() - conn.sent, MSG_NOSIGNAL);
            if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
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

void PictureServer::close(int id) {
    auto it = conns_.find(id);
    if (it == conns_.end())
        return;
    rt_.unwatchFd(it->second.watch);
    ::close(it->second.fd);
    conns_.erase(it);
}

}  // namespace lobby
