/*
 * Answers loopback HTTP requests from an in-memory map of path to body: the HttpServer built in
 * the constructor hands each raw request to answer, and answer's reply string is what the server
 * sends back.
 */
#include "match_http.h"

namespace peer {

MatchHttp::MatchHttp(platform::Runtime& rt, std::function<void(const std::string&)> log)
    : log_(std::move(log)),
      http_(rt, [this](const std::string& request) { return answer(request); }) {}

void MatchHttp::serve(const std::string& path, std::string body) {
    files_[path] = std::move(body);
}

// Only a GET's request target is looked up, exactly as sent: "GET /m.xml HTTP/1.0" gives "/m.xml".
// Any other method leaves the path empty.
std::string MatchHttp::answer(const std::string& req) {
    const std::size_t lineEnd = req.find_first_of("\r\n");
    const std::string first = req.substr(0, lineEnd);
    std::string path;
    if (first.rfind("GET ", 0) == 0) {
        const std::size_t sp = first.find(' ', 4);
        path = first.substr(4, sp == std::string::npos ? std::string::npos : sp - 4);
    }
    auto file = files_.find(path);
    // A request larger than the server reads is refused.
    if (req.size() > HttpServer::kMaxRequest || file == files_.end()) {
        log_("http GET " + (path.empty() ? first.substr(0, 80) : path) + " 404");
        return "HTTP/1.0 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
    }
    // Counts only the 200 answers.
    ++served_;
    log_("http GET " + path + " 200 bytes=" + std::to_string(file->second.size()));
    return "HTTP/1.0 200 OK\r\nContent-Type: text/xml\r\nContent-Length: " +
           std::to_string(file->second.size()) + "\r\nConnection: close\r\n\r\n" + file->second;
}

}  // namespace peer
