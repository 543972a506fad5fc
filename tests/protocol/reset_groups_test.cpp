// Resets that start a whole group of the link's state afresh: each group is made dirty, the
// reset runs, and the group must equal a fresh one.
#include <gtest/gtest.h>

#include <functional>

#include "link_fixture.h"
#include "protocol/reconnect_form.h"
#include "table/main_window.h"

namespace {

using namespace linktest;

class ResetGroups : public LinkFixture {
  protected:
    void dirty() {
        p.held = {true, true, MakeFrame(45, {{8, 4}}), MakeFrame(45, {{9, 9}})};
        p.ring = {272, 544, 816, 1088};
        p.reconnect = {7, 1234};
    }
};

TEST_F(ResetGroups, EachResetStartsItsGroupAfresh) {
    struct Row {
        const char* name;
        std::function<void()> reset;
        std::function<bool()> fresh;
    };
    const Row rows[] = {
        {"a login reply forgets the held plug-in frames",
         [&] {
             protocol::MsgDecode(c, MakeFrame(18, {{15, 1}}));
         },
         [&] { return p.held == protocol::Held{}; }},
        {"the rings start empty", [&] { protocol::ResetRingBuffers(p); },
         [&] { return p.ring == protocol::RingPositions{}; }},
        {"a reconnect window's load starts its count afresh", [&] { c.frmReconnect(); },
         [&] { return p.reconnect == protocol::Reconnection{}; }},
        {"the table reset starts the reconnect count afresh", [&] { table::ResetTable(c); },
         [&] { return p.reconnect == protocol::Reconnection{}; }},
    };
    for (const auto& row : rows) {
        c.frmReconnect.unload();
        dirty();
        row.reset();
        EXPECT_TRUE(row.fresh()) << row.name;
    }
}

// A hand result that is not yet showing holds the next plug-in frame of each kind: the held
// frames start afresh with both holds set.
TEST_F(ResetGroups, AHandResultArmsBothHolds) {
    dirty();
    p.held.g_bHold1 = p.held.g_bHold2 = false;
    protocol::MsgDecode(c, MakeFrame(9, {{63, 1}, {93, 2}, {123, 4}, {153, 8}}));
    protocol::Held expected;
    expected.g_bHold1 = expected.g_bHold2 = true;
    EXPECT_EQ(p.held, expected);
}

}  // namespace
