// Command 85: the player's owned items, which replace the item table.
#include <algorithm>
#include <optional>
#include <vector>

#include "app/client.h"
#include "matches/command_items.h"
#include "matches/match_commands.h"
#include "matches/match_frame.h"

namespace matches {

namespace {

// 42 items of 6 bytes fill the frame up to byte 268.
constexpr int kMaxItems = 42;

// Items are 6 bytes each from byte 17, a 16-bit id followed by a 32-bit count; the count byte at
// 16 is cut to 42.
std::optional<std::vector<ItemRec>> ReadMyItemList(const Frame& frame) {
    MatchReader r(frame);
    const int n = std::min<int>(r.byte(16), kMaxItems);
    std::vector<ItemRec> items;
    for (int k = 1; k <= n; ++k) {
        const std::size_t at = 17 + 6 * static_cast<std::size_t>(k - 1);
        ItemRec item;
        item.id = r.le16(at);
        item.count = r.le32(at + 2);
        items.push_back(item);
    }
    if (!r.ok())
        return std::nullopt;
    return items;
}

}  // namespace

// A linear search of goods slots 1 to GoodsNum, also bounded by the vector's size; an id that is
// not found gives 0.
std::int16_t GoodsIndexOf(app::Client& c, std::int32_t id) {
    const auto& e = c.economy;
    for (std::int16_t i = 1; i <= e.GoodsNum && static_cast<std::size_t>(i) < e.Goods.size(); ++i)
        if (e.Goods[static_cast<std::size_t>(i)].id == id)
            return i;
    return 0;
}

void RefreshBag(app::Client& c) {
    const auto& h = c.matches.hooks;
    if (h.splitGoodsInfo)
        h.splitGoodsInfo(c);
    std::int16_t page = TagNumber(c.FrmGoods().Tag);
    if (h.ShowMyGoodsPage)
        h.ShowMyGoodsPage(c, page);
}

void DecodeMyItemList(app::Client& c, const Frame& frame) {
    const auto items = ReadMyItemList(frame);
    if (!items)
        return;
    auto& m = c.matches;
    const auto& h = m.hooks;
    // Slot 0 holds a default item so that owned items are indexed from 1.
    m.MyItems.assign(1, ItemRec{});
    for (ItemRec item : *items) {
        item.goodsIndex = GoodsIndexOf(c, item.id);
        m.MyItems.push_back(item);
    }
    auto& f = c.MainForm();
    // The bank is shown and raised when it is hidden or disabled.
    if (!f.Bank.Visible || !f.Bank.Enabled) {
        f.Bank.Enabled = true;
        f.Bank.Visible = true;
        f.Bank.ZOrder(0);
    }
    // Each hook may be unset, and an unset hook's step is skipped; the label shows GetMyItemNum's
    // answer for 3.
    RefreshBag(c);
    if (h.GetMyItemNum)
        f.Lb_mysmoke.Caption = std::to_string(h.GetMyItemNum(c, 3));
    if (h.ApplyStake)
        h.ApplyStake(c, false);
    if (h.Send95)
        h.Send95(c);
}

}  // namespace matches
