// The stand-in server's HTTP/1.0 service on loopback: it serves the match configuration file
// by GET at one path, answers every other request with 404, and closes each connection after
// its answer.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "peers/common/http_server.h"
#include "platform/runtime.h"

namespace peer {

class MatchHttp {
  public:
    MatchHttp(platform::Runtime& rt, std::function<void(const std::string&)> log);

    // Listens on 127.0.0.1 at a free port; false when it cannot.
    bool start() { return http_.start(0); }
    int port() const { return http_.port(); }
    // Serves `body` at `path` ("/name.xml").
    void serve(const std::string& path, std::string body);
    // Requests answered so far.
    int served() const { return served_; }

  private:
    std::string answer(const std::string& request);

    std::function<void(const std::string&)> log_;
    int served_ = 0;
    std::map<std::string, std::string> files_;
    HttpServer http_;
};

}  // namespace peer
