// What the stand-in peers share: a listening socket on 127.0.0.1, and a small HTTP/1.0 server
// on one that reads one request a connection, hands it to its answer routine, sends the answer
// whole and closes the connection.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <string>

#include "platform/runtime.h"

namespace peer {

// A non-blocking listening socket on 127.0.0.1 at `port` (0: any free port), its port in
// `bound`; -1 when it cannot be had.
int listenLoopback(int port, int& bound);

class HttpServer {
  public:
    // A request that has not ended its headers within this many bytes is answered as it is.
    static constexpr std::size_t kMaxRequest = 8192;
    // The whole answer (status line, headers and body) to a request: its request line and
    // headers, or its first bytes when it is longer than kMaxRequest.
    using Answer = std::function<std::string(const std::string& request)>;

    HttpServer(platform::Runtime& rt, Answer answer);
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    // Listens on 127.0.0.1 at `port` (0: any free port); false when it cannot.
    bool start(int port);
    int port() const { return port_; }

  private:
    struct Conn {
        int fd = -1;
        platform::WatchId watch = 0;
        std::string in;
        std::string out;
        std::size_t sent = 0;
    };
    void accept();
    void onReady(int id, bool readable, bool writable);
    void close(int id);

    platform::Runtime& rt_;
    Answer answer_;
    int listen_ = -1;
    platform::WatchId listenWatch_ = 0;
    int port_ = 0;
    int nextId_ = 0;
    std::map<int, Conn> conns_;
};

}  // namespace peer
