/*
 * Creates the driver's one timer on the runtime, which calls onTimer, and destroys it with the
 * driver; onFrame sends each client frame to the routine for its command byte (byte 3), unless
 * takesFrames() is false.
 */
#include "driver.h"

#include <utility>

#include "foundations/commands.h"

namespace peer {

namespace cmd = foundations::cmd;

Driver::Driver(platform::Runtime& rt) : rt_(rt) {
    timer_ = rt_.createTimer([this] { onTimer(); });
}

Driver::~Driver() {
    rt_.destroyTimer(timer_);
}

void Driver::onFrame(const std::uint8_t* f) {
    // One row a command: the routine its frames go to.
    using Routine = void (Driver::*)(const std::uint8_t*);
    // Static, so the table is built once for every driver; a command that is not in it goes
    // unanswered.
    static constexpr std::pair<std::uint8_t, Routine> kRoutines[] = {
        {cmd::ContinueOrLeave, &Driver::clientReady},
        {cmd::DeclareTrump, &Driver::clientDeclares},
        {cmd::BuryKitty, &Driver::clientBuries},
        {cmd::PlayCards, &Driver::clientPlays},
        {cmd::ChatMsg, &Driver::clientChats},
        {cmd::SignUp, &Driver::clientSignsUp},
        {cmd::MatchRanking, &Driver::clientAsksRanking},
        {cmd::TimeSync, &Driver::clientAsksTime},
    };
    if (!takesFrames())
        return;
    for (const auto& [command, routine] : kRoutines)
        if (f[3] == command) {
            (this->*routine)(f);
            return;
        }
}

}  // namespace peer
