// The stand-in server's HTTP/1.0 service on loopback: it serves the match configuration file
// by GET at one path, answers every other request with 404, and closes each connection after
// its answer.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/runtime.h"

namespace peer {

class MatchHttp {
  public:
    MatchHttp(platform::Runtime& rt, std::function<void(const std::string&)> log);
    ~MatchHttp();
    MatchHttp(const MatchHttp&) = delete;
    MatchHttp& operator=(const MatchHttp&) = delete;

    // Listens on 127.0.0.1 at a free port; false when it cannot.
    bool start();
    int port() const { return port_; }
    // Serves `body` at `path` ("/name.xml").
    void serve(const std::string& path, std::string body);
    // Requests answered so far.
    int served() const { return served_; }

  private:
    struct Conn {
        int fd = -1;
        platform::WatchId watch = 0;
        std::string in;
        std::string out;
        bool answered = false;
    };
    void accept();
    void onReady(int id, bool readable, bool writable);
    void answer(Conn& conn);
    void flush(int id);
    void close(int id);

    platform::Runtime& rt_;
    std::function<void(const std::string&)> log_;
    int listen_ = -1;
    int port_ = 0;
    platform::WatchId listenWatch_ = 0;
    int nextId_ = 0;
    int served_ = 0;
    std::map<int, Conn> conns_;
    std::map<std::string, std::string> files_;
};

}  // namespace peer
