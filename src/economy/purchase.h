// The cigarette purchase panel and the stake bar's stake per hand: their rules as pure
// functions, and the panel's and the bar's handlers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/client_fwd.h"
#include "matches/state.h"

namespace economy {

// The cigarette's item id in the goods catalogue.
inline constexpr std::int32_t kCigarette = 3;
// The most cigarettes one purchase or stake counts.
inline constexpr std::int32_t kMaxBuy = 1000;
inline constexpr std::int32_t kMaxStake = 32767;

// How many cigarettes the available coins buy at most: their quotient rounded half to even,
// 1 when the coins do not exceed the price (or the price is 0), kept within 1..1000.
std::int32_t MaxBuyNum(double available, std::int32_t price);
// The purchase count box's rule on the number typed: between hands 1..maxBuy; during a hand
// the count that keeps the pending order within maxBuy (0 once it is reached), at least 1
// while the order is empty.
std::int32_t PurchaseCount(double typed, bool inHand, std::int32_t pending, std::int32_t maxBuy);
// The room's maximum stake per hand from the room stake table (rows from element 1): the first
// row whose id reads as the room number, else the row "other"; 99 for room 0 or no table.
std::int32_t RoomMaxChip(int roomNumber, const std::vector<matches::RoomChipRec>& rows,
                         std::int16_t rowCount);
// The own room number: bits 16..23 of the own seat's room record.
int OwnRoomNumber(app::Client& c);

// The purchase panel.
void Img_buy_bt_Click(app::Client& c);
void Txt_buy_num_Change(app::Client& c);
void Txt_buy_num_KeyPress(app::Client& c, int& keyAscii);
void Img_buy_add_bt_Click(app::Client& c);
void Img_buy_reduce_bt_Click(app::Client& c);
void Img_buy_buy_bt_Click(app::Client& c);
void Img_buy_close_bt_Click(app::Client& c);
void Pic_buy_KeyDown(app::Client& c, int keyCode);
void Pic_buy_MouseMove(app::Client& c);
void Img_buy_add_bt_MouseMove(app::Client& c);
void Img_buy_reduce_bt_MouseMove(app::Client& c);
void Img_buy_buy_bt_MouseMove(app::Client& c);
// Opens the purchase panel with a count of 1, as the stake rule does (shown only for a price
// above 0).
void OpenPurchaseFromStake(app::Client& c);
// Rewrites the total and the available-coins lines.
void WritePurchaseTotals(app::Client& c);

// The stake bar.
void GetMaxChip(app::Client& c);
void Txt_chip_Change(app::Client& c);
void Img_add_bt_Click(app::Client& c);
void Img_reduce_bt_Click(app::Client& c);
void Img_chip_bt_Click(app::Client& c);
// The own account's default stake kept in userinfo.ini (rows of accounts with control
// characters in their names are never written).
void SaveUserChip(app::Client& c, std::int16_t chip);
// The settings file shared with the sound settings.
std::string UserInfoFile();

// Connects the purchase panel's, the stake bar's, the winners list's, the VIP popup's and the
// exchange button's events.
void wireStakeAndPrizeControls(app::Client& c);

}  // namespace economy
