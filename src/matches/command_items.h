// What the item commands share: the goods catalogue's index of a goods id.
#pragma once

#include <cstdint>

#include "app/client_fwd.h"

namespace matches {

// The first goods record (1 .. GoodsNum) with that id; 0 when the catalogue has none.
std::int16_t GoodsIndexOf(app::Client& c, std::int32_t id);
// The bag rebuilt from the owned items and the goods window's page shown again.
void RefreshBag(app::Client& c);

}  // namespace matches
