// A client whose props plug-in is the in-process double, with the table's calls the plug-in's
// outputs make and the hand result it shows recorded.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/client.h"
#include "economy/props.h"
#include "support/props_double.h"
#include "support/test_client.h"

namespace propstest {

// The calls of the table and the result the plug-in's bridge made (hooks are plain functions).
inline std::vector<std::string>& hookCalls() {
    static std::vector<std::string> calls;
    return calls;
}

class PropsTest : public ::testing::Test {
  protected:
    PropsTest() {
        hookCalls().clear();
        c.protocol.link.g_bInRoom = true;
        c.table.g_UserName = "player1";
        c.table.g_Password = "secret";
        c.economy.g_PropParam = 7;
        tc.plugins.present = true;
        auto& hooks = c.economy.hooks;
        hooks.Tou_Click = [](app::Client&, int i) {
            hookCalls().push_back("Tou_Click " + std::to_string(i));
        };
        hooks.Pic1_KeyDown = [](app::Client&, int key, int shift) {
            hookCalls().push_back("Pic1_KeyDown " + std::to_string(key) + " " +
                                  std::to_string(shift));
        };
        hooks.Tou_MouseMove = [](app::Client&, int i) {
            hookCalls().push_back("Tou_MouseMove " + std::to_string(i));
        };
        // The held result is told by its base coins.
        hooks.ShowRoundScore = [](app::Client& c) {
            hookCalls().push_back("ShowRoundScore " + std::to_string(c.result.ResultMsg.baseCoins) +
                                  " state " + std::to_string(c.economy.g_PropState));
        };
        c.result.ResultMsg.baseCoins = 9;
        c.MainForm();
    }

    fakes::PropsPlugin& plug() { return *tc.plugins.plugin; }
    table::MainForm& f() { return c.MainForm(); }
    economy::PropsState& props() { return c.economy.props; }
    // Calls of the double whose names are among `names`.
    std::vector<std::string> callsOf(std::initializer_list<std::string> names) {
        std::vector<std::string> out;
        for (const std::string& call : plug().calls)
            for (const std::string& n : names)
                if (call.rfind(n, 0) == 0)
                    out.push_back(call);
        return out;
    }
    void load() {
        economy::InitProp(c);
        ASSERT_EQ(c.economy.g_PropState, plug().chests ? 2 : 1);
        plug().calls.clear();
    }
    // Seat s takes part with its name, coins and further lines.
    void seat(int s, const std::string& name, double coins, const std::string& lines = "") {
        const auto i = static_cast<std::size_t>(s);
        c.economy.PropScoreInfo[i][0] = name;
        c.economy.PropScoreInfo[i][1] = lines;
        c.economy.PropChipScore[i] = coins;
    }
    // One main-timer tick's chest countdown step.
    void countdownTicks(int n) {
        for (int i = 0; i < n; ++i) economy::ChestCountdown(c);
    }
    std::vector<int> visibleIcons() {
        std::vector<int> out;
        f().ImgProp.forEach([&](int i, ui::Image& icon) {
            if (icon.Visible)
                out.push_back(i);
        });
        return out;
    }

    TestClient tc;
    app::Client& c = tc.client;
};

}  // namespace propstest
