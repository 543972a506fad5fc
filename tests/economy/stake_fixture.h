// A client with the cigarette in the catalogue, the stake bar and the purchase panel laid out,
// a program folder of its own and the frames the client queued readable.
#pragma once

#include <stdlib.h>

#include <vector>

#include "economy/prizes.h"
#include "economy/purchase.h"
#include "economy/stakes.h"
#include "economy_fixture.h"
#include "foundations/frame.h"
#include "support/pictures.h"

namespace economytest {

class StakeTest : public EconomyTest {
  protected:
    StakeTest() {
        ::setenv("RAVOLT_HOME", base.c_str(), 1);
        c.cards.custom[0].name = "li";
        c.cards.custom[0].seat = 4;
        for (int id = 700; id <= 968; ++id)
            if (id < 815 || id > 819)
                tc.resources.add("GIF", id, fakes::gifHeader(20, 20));
        setPrice(200);
        economy::InitChipUI(c);
        queued();
    }
    ~StakeTest() override { ::unsetenv("RAVOLT_HOME"); }

    // The cigarette (item 3) at this price; 0 leaves it out of the catalogue.
    void setPrice(int price) {
        std::vector<Item> items = {Item("1", "金币")};
        if (price > 0)
            items.push_back(
                Item("3", "香烟", "香烟", "支", "smoke", "1", "0", std::to_string(price)));
        ASSERT_TRUE(load(catalogue(items)));
    }
    void cigarettes(int n) { own({{3, n}}); }
    void coins(double coin, double roombase) {
        c.foundations.Detail[0].coin = coin;
        c.economy.roombase = roombase;
    }
    // The frames queued since the last call, oldest first.
    std::vector<foundations::Frame> queued() {
        auto& p = c.protocol;
        std::vector<foundations::Frame> out;
        const auto size = static_cast<std::int32_t>(p.SendRing.size());
        while (p.ring.g_SendRead != p.ring.g_SendWrite) {
            foundations::Frame f{};
            for (std::size_t i = 0; i < f.size(); ++i) {
                f[i] = p.SendRing[static_cast<std::size_t>(p.ring.g_SendRead)];
                p.ring.g_SendRead = (p.ring.g_SendRead + 1) % size;
            }
            out.push_back(f);
        }
        return out;
    }
    table::MainForm& f() { return c.MainForm(); }
    std::string stakeBox() { return f().Txt_chip.Text; }
    std::string countBox() { return f().Txt_buy_num.Text; }
    void typeStake(const std::string& t) { f().Txt_chip.setText(t); }
    void typeCount(const std::string& t) { f().Txt_buy_num.setText(t); }
    std::string userInfo() const { return base + "/userinfo.ini"; }
    // The main timer's refreshers of the prizes and the ready signal, in its order, for `ms`.
    void ticks(std::int64_t ms) {
        for (std::int64_t t = 0; t < ms; t += 50) {
            tc.rt.advance(50);
            auto& e = c.economy;
            if (e.g_bMyPrizeAni)
                economy::RefreshMyPrize(c);
            if (e.g_bJadeAni)
                economy::EndJadePrize(c);
            if (e.g_bJadeTimer)
                economy::CheckPrizeAniEnd(c);
            if (e.g_bJadeReady)
                economy::JadeSendReady(c);
            if (e.g_bPoolAni)
                economy::RefreshPrizePool(c);
        }
    }
};

// Command 93 as the client queues it.
inline foundations::Frame Order(int kind, std::int32_t count) {
    foundations::Frame f{};
    f[3] = 93;
    f[16] = static_cast<std::uint8_t>(kind);
    f[17] = 3;
    for (int i = 0; i < 4; ++i)
        f[21 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(count >> (8 * i));
    return f;
}

}  // namespace economytest
