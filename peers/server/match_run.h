// One client's scripted match: after its login the steps of the match script run one after the
// other, each after its wait; the client's sign-ups (72), ranking requests (79) and time
// requests (81) are answered whenever they come.
#pragma once

#include <array>
#include <cstdint>
#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "driver.h"
#include "match_script.h"
#include "platform/runtime.h"

namespace peer {

using MatchFrame = std::array<std::uint8_t, 272>;

class MatchRun : public Driver {
  public:
    using Send = std::function<void(const MatchFrame&)>;
    using Log = std::function<void(const std::string&)>;

    // `account` is the client's, as its login carries it; `url` the configuration file's
    // address; `now` the server's clock (seconds since 1970) at the login.
    MatchRun(platform::Runtime& rt, std::shared_ptr<const MatchScript> script, std::string account,
             std::string url, std::array<std::uint8_t, 2> echo, std::int64_t now, Send send,
             Log log);

    void start() override;
    bool finished() const { return next_ >= script_->steps.size() && !awaiting_; }
    int signUps() const { return signUps_; }

  private:
    struct Round {
        MatchDef def;
        std::int64_t start = -1;  // seconds since 1970; -1 none
        std::int32_t signedCount = 0;
        bool joined = false;
        bool running = false;
        std::vector<std::pair<std::string, std::int32_t>> rows;
    };

    void onTimer() override;
    // The client's sign-up (72), ranking request (79) and time request (81).
    void clientSignsUp(const std::uint8_t* frame) override;
    void clientAsksRanking(const std::uint8_t* frame) override;
    void clientAsksTime(const std::uint8_t* frame) override;

    void proceed();
    void run(const MatchStep& step);
    Round* find(std::int32_t id);
    std::int64_t serverNow() const;
    MatchFrame frame(int command) const;
    void emit(const MatchFrame& f, const std::string& what);
    void sendRanking(Round& r);
    // The server's clock (81).
    void sendTime();

    std::shared_ptr<const MatchScript> script_;
    std::string account_;
    std::string url_;
    std::array<std::uint8_t, 2> echo_;
    std::int64_t base_;        // the server's clock at the login
    std::int64_t baseMs_ = 0;  // the monotonic clock then
    Send send_;
    Log log_;
    std::size_t next_ = 0;
    bool waited_ = false;
    bool awaiting_ = false;
    std::int32_t awaitMatch_ = 0;
    int signUps_ = 0;
    std::vector<Round> rounds_;
};

}  // namespace peer
