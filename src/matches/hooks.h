// What the match commands call in the economy, which sits above the matches, and in the card
// core: each hook is set once, when the Client is wired, to the owner's routine.
#pragma once

#include <cstdint>
#include <string>

#include "app/client_fwd.h"
#include "foundations/frame.h"

namespace matches {

struct Hooks {
    // The goods catalogue reloaded (the configuration loader reads goods names).
    bool (*GetAllGoods)(app::Client&) = nullptr;
    // The bag rebuilt from the owned items, and a page of it shown.
    void (*splitGoodsInfo)(app::Client&) = nullptr;
    void (*ShowMyGoodsPage)(app::Client&, std::int16_t& page) = nullptr;
    std::int32_t (*GetMyItemNum)(app::Client&, std::int32_t id) = nullptr;
    // The stake: the saved default and applying it.
    std::int16_t (*LoadUserChip)(app::Client&) = nullptr;
    void (*ApplyStake)(app::Client&, bool flag) = nullptr;
    // The prize pool: asked for; its amount, and the own prize and jade won, handed over.
    void (*Send95)(app::Client&) = nullptr;
    void (*SetPrizePool)(app::Client&, double amount) = nullptr;
    void (*SetOwnPrize)(app::Client&, double amount, const std::string& jade,
                        bool jadeWon) = nullptr;
    // The card core's seat flags forgotten: the match table seats the table anew.
    void (*ClearSeatFlags)(app::Client&) = nullptr;
};

}  // namespace matches
