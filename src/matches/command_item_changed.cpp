// Command 86: the count of one owned item changed.
#include <optional>

#include "app/client.h"
#include "foundations/numbers.h"
#include "matches/command_items.h"
#include "matches/match_commands.h"
#include "matches/match_frame.h"

namespace matches {

namespace {

constexpr std::int32_t kCigarette = 3;
constexpr std::int32_t kGoods4 = 4;

struct ItemChangedFrame {
    std::int32_t id = 0;
    std::int32_t count = 0;
};

std::optional<ItemChangedFrame> ReadItemChanged(const Frame& frame) {
    MatchReader r(frame);
    ItemChangedFrame s;
    s.id = r.le16(16);
    s.count = r.le32(18);
    if (!r.ok())
        return std::nullopt;
    return s;
}

std::int32_t ItemNum(app::Client& c, std::int32_t id) {
    const auto& h = c.matches.hooks;
    return h.GetMyItemNum ? h.GetMyItemNum(c, id) : 0;
}

}  // namespace

void DecodeItemChanged(app::Client& c, const Frame& frame) {
    const auto s = ReadItemChanged(frame);
    if (!s)
        return;
    auto& m = c.matches;
    const auto& h = m.hooks;
    // The owned count before the change is taken only for the two ids handled below, since only
    // they compare it afterwards.
    const std::int32_t old = s->id == kCigarette || s->id == kGoods4 ? ItemNum(c, s->id) : 0;
    auto& items = m.MyItems;
    std::size_t found = 0;
    // Slot 0 of MyItems is skipped, and found stays 0 when no slot from 1 on holds the id.
    for (std::size_t i = 1; i < items.size(); ++i) {
        if (items[i].id == s->id) {
            found = i;
            break;
        }
    }
    if (found > 0) {
        items[found].count = s->count;
        // A count of 0 removes the slot, and an id not yet owned with a count of zero or below
        // adds nothing.
        if (s->count == 0)
            items.erase(items.begin() + static_cast<std::ptrdiff_t>(found));
    } else if (s->count > 0) {
        items.push_back({s->id, s->count, GoodsIndexOf(c, s->id)});
    }
    RefreshBag(c);
    auto& f = c.MainForm();
    if (s->id == kCigarette) {
        const double saved = h.LoadUserChip ? h.LoadUserChip(c) : 0;
        const std::int32_t owned = ItemNum(c, kCigarette);
        const double box = foundations::BoxNumber(f.Txt_chip.Text.get());
        // The stake is applied again when cigarettes fell and the chip box holds more than are now
        // owned, or when they rose while the box differs from the saved chip. For example, old 5,
        // owned 3 and box 4 trigger it.
        if ((old > owned && box > owned) || (old < owned && box != saved)) {
            if (h.ApplyStake)
                h.ApplyStake(c, false);
        }
        // Any fall in cigarettes marks the stake as applied, whether or not it was applied again
        // above.
        if (old > owned)
            c.economy.g_bStakeApplied = true;
        f.Lb_mysmoke.Caption = std::to_string(owned);
    } else if (s->id == kGoods4 && ItemNum(c, kGoods4) > old) {
        if (auto* w = c.frmBiaoqing.ifLoaded())
            w->Visible = false;
        if (auto* w = c.Hero.ifLoaded())
            w->Visible = false;
        if (auto* w = c.Score.ifLoaded())
            w->Visible = false;
    }
}

}  // namespace matches
