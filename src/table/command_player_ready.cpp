// Command 23 received: a player has pressed ready.
#include "app/client.h"
#include "cards/card.h"
#include "cards/seats.h"
#include "protocol/link_queries.h"
#include "table/commands.h"
#include "table/main_window.h"

namespace table {

namespace {

struct PlayerReady {
    bool ready = false;  // byte 15 = 1: the named player's mark is shown
    std::string account;
};

PlayerReady readPlayerReady(const foundations::Frame& m) {
    foundations::FrameReader r(m);
    return {r.byte(15) == 1, r.byteText(16, 16)};
}

}  // namespace

void DecodePlayerReady(app::Client& c, const foundations::Frame& message) {
    const PlayerReady frame = readPlayerReady(message);
    auto& f = c.MainForm();
    if (frame.ready) {
        for (int i = 0; i <= 3; ++i) {
            const bool shown = !f.Nid[i].Caption->empty();
            if (shown && cards::SeatAccount(c, i) == frame.account) {
                f.OK[i].Visible = true;
                f.Pic1.bringToFront(f.OK[i]);
            }
        }
    }
    // Before the first hand since the login, the three others ready clear the table for it.
    if (f.OK[1].Visible && f.OK[2].Visible && f.OK[3].Visible && protocol::HandState(c) == 0) {
        ResetTable(c);
        cards::ClearAllCards(c);
        c.table.g_bReady = true;
    }
}

}  // namespace table
