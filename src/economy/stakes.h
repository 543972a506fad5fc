// Cigarette purchase and stakes: the purchase panel, the stake bar with its rules popup, and
// the prize-ranking button.
#pragma once

#include <cstdint>
#include <string>

#include "app/client_fwd.h"

namespace economy {

// Queues command 93: kind 2 a purchase, 3 a stake; item 3 the cigarettes.
void Send93(app::Client& c, int kind, int item, std::int32_t count);
// Puts the purchase panel, the stake bar, the stake-rules popup, the prize-ranking panel and
// button and the own-prize display into their starting state, and resets the prize-pool,
// own-prize, stake and winners-list state.
void InitChipUI(app::Client& c);
// Applies the player's stake for the coming hand.
void ApplyStake(app::Client& c, bool flag);
// The own account's saved default stake from userinfo.ini; 1 when there is none.
std::int16_t LoadUserChip(app::Client& c);

// The five stake rules, the fifth with the price of one cigarette in coins.
std::string StakeRulesText(std::int32_t price);
// The price of one cigarette for the rules: the catalogue's, 200 when it has none.
std::int32_t StakeRulesPrice(app::Client& c);
// Whether a point of the stake bar, in designed twips, lies on the prize-pool digits.
bool InPrizeDigitsArea(double xTwips, double yTwips);

// The stake bar's events: the rules button, pointing at the pool digits, the bar's own
// background, Esc on the popup, and the buttons' hover pictures.
void Img_yan_Click(app::Client& c);
void Lb_prize_MouseMove(app::Client& c);
// x and y in the bar's pixels.
void Pic_prize_MouseMove(app::Client& c, double x, double y);
void Pic_chipinfo_KeyDown(app::Client& c, int keyCode);
void Img_yan_MouseMove(app::Client& c);
void Img_add_bt_MouseMove(app::Client& c);
void Img_reduce_bt_MouseMove(app::Client& c);
void Img_chip_bt_MouseMove(app::Client& c);
void Img_buy_bt_MouseMove(app::Client& c);

}  // namespace economy
