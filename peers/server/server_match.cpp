// The server's side of a match script: the HTTP service of the configuration file, and one
// scripted match per client that logs in.
#include <ctime>

#include "server.h"

namespace peer {

bool Server::startMatchService() {
    if (!options_.match)
        return true;
    http_ = std::make_unique<MatchHttp>(rt_, [this](const std::string& line) { log_(line); });
    if (!http_->start())
        return false;
    http_->serve("/" + options_.match->configName, options_.match->configBody);
    log_("http listening " + std::to_string(http_->port()));
    return true;
}

void Server::startMatch(int id, const std::uint8_t* login) {
    auto it = conns_.find(id);
    if (it == conns_.end() || it->second.match || !http_)
        return;  // one match per connection
    std::string account;
    for (std::size_t i = 16; i < 32 && login[i] != 0; ++i) account += static_cast<char>(login[i]);
    const std::string url =
        "http://127.0.0.1:" + std::to_string(http_->port()) + "/" + options_.match->configName;
    it->second.match = std::make_unique<MatchRun>(
        rt_, options_.match, account, url,
        std::array<std::uint8_t, 2>{options_.echo[0], options_.echo[1]},
        static_cast<std::int64_t>(std::time(nullptr)),
        [this, id](const MatchFrame& f) { send(id, f); },
        [this, id](const std::string& line) {
            log_("match client=" + std::to_string(id) + " " + line);
        });
    it->second.match->start();
}

}  // namespace peer
