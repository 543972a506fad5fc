// The table mode's side of the server: one table per client account, which outlives a dropped
// connection and takes the client back on its reconnect frame, and the drops at random
// moments that put the client's reconnection to the test.
#include "server.h"

namespace peer {

namespace {

// The account of a login or reconnect frame: bytes 16..31 up to the first zero.
std::string accountOf(const std::uint8_t* frame) {
    std::string account;
    for (std::size_t i = 16; i < 32 && frame[i] != 0; ++i) account += static_cast<char>(frame[i]);
    return account;
}

}  // namespace

void Server::startGame(int id, const std::uint8_t* login) {
    auto it = conns_.find(id);
    if (it == conns_.end() || !it->second.game.empty())
        return;  // one table per connection: a second login changes nothing
    const std::string account = accountOf(login);
    // Any connection still tied to the account's table is no longer served by it.
    for (auto& [other, conn] : conns_)
        if (conn.game == account)
            conn.game.clear();
    // A new login of the account sits down again at its table, which keeps the levels and
    // the coins; the next hand is dealt.
    if (auto old = games_.find(account); old != games_.end()) {
        it->second.game = account;
        old->second->sitAgain(id, [this, id](const TableFrame& f) { send(id, f); });
        scheduleRandomDrop(account);
        return;
    }
    const Echo echo = {options_.echo[0], options_.echo[1]};
    auto game = std::make_unique<TableGame>(
        rt_, options_.game, account, echo,
        [this](const std::string& line) { log_("table " + line); },
        [this](const std::string& line) {
            log_("table " + line);
            if (report_)
                report_(line);
        });
    TableGame& g = *game;
    games_[account] = std::move(game);
    it->second.game = account;
    g.attach(id, [this, id](const TableFrame& f) { send(id, f); });
    g.start();
    scheduleRandomDrop(account);
}

void Server::resumeGame(int id, const std::uint8_t* frame) {
    auto it = conns_.find(id);
    if (it == conns_.end())
        return;
    const std::string account = accountOf(frame);
    auto game = games_.find(account);
    if (game == games_.end()) {
        log_("reconnect client=" + std::to_string(id) + ": no table for its account");
        return;
    }
    log_("reconnect client=" + std::to_string(id) + ": back at its table");
    it->second.game = account;
    game->second->attach(id, [this, id](const TableFrame& f) { send(id, f); });
    scheduleRandomDrop(account);
}

void Server::dropGracefully(int id) {
    auto it = conns_.find(id);
    if (it == conns_.end() || it->second.closing)
        return;
    Conn& conn = it->second;
    log_("drop client=" + std::to_string(id) + " at random");
    conn.closing = true;
    if (auto game = games_.find(conn.game); game != games_.end())
        game->second->detach(id);
    flush(conn);
}

void Server::scheduleRandomDrop(const std::string& account) {
    if (options_.randomDropsMs <= 0)
        return;
    if (randomDrop_ == 0) {
        dropRandom_ = options_.game.seed * 2654435761u + 1;
        randomDrop_ = rt_.createTimer([this] {
            rt_.stopTimer(randomDrop_);
            auto game = games_.find(randomDropAccount_);
            if (game != games_.end() && game->second->connection() != 0)
                dropGracefully(game->second->connection());
        });
    }
    // From half to one and a half times the mean, drawn by a small generator of its own.
    dropRandom_ = dropRandom_ * 1664525u + 1013904223u;
    const int mean = options_.randomDropsMs;
    const int wait = mean / 2 + static_cast<int>((dropRandom_ >> 8) % static_cast<unsigned>(mean));
    randomDropAccount_ = account;
    rt_.startTimer(randomDrop_, wait);
}

}  // namespace peer
