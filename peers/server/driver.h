// What plays a client's game after its login: the scripted table (table_run.h), the table
// played by the rules (table_game.h) and the scripted match (match_run.h). The server hands
// every frame of the client to onFrame, whose one switch passes it to the routine of its
// command; a driver answers the commands it serves and lets the others pass.
#pragma once

#include <cstdint>

#include "platform/runtime.h"

namespace peer {

class Driver {
  public:
    explicit Driver(platform::Runtime& rt);
    virtual ~Driver();
    Driver(const Driver&) = delete;
    Driver& operator=(const Driver&) = delete;

    // Plays from the beginning.
    virtual void start() = 0;
    // A frame from the client.
    void onFrame(const std::uint8_t* frame);

  protected:
    // The driver's one timer has run out.
    virtual void onTimer() = 0;
    // False once the driver takes no more frames.
    virtual bool takesFrames() const { return true; }

    // The table's commands: the ready or the leaving (16), a declaration or a pass (10), the
    // bury (4), a play (7) and a line, phrase or emoticon (19).
    virtual void clientReady(const std::uint8_t*) {}
    virtual void clientDeclares(const std::uint8_t*) {}
    virtual void clientBuries(const std::uint8_t*) {}
    virtual void clientPlays(const std::uint8_t*) {}
    virtual void clientChats(const std::uint8_t*) {}
    // The match's: a sign-up (72), a ranking request (79) and a time request (81).
    virtual void clientSignsUp(const std::uint8_t*) {}
    virtual void clientAsksRanking(const std::uint8_t*) {}
    virtual void clientAsksTime(const std::uint8_t*) {}

    platform::Runtime& rt_;
    platform::TimerId timer_ = 0;
};

}  // namespace peer
