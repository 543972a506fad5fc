// The fee and prize texts of the match configuration, and the prize lines of a current match.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/client_fwd.h"
#include "matches/state.h"

namespace matches {

// A goods catalogue entry as the fee and prize texts name it.
struct GoodsName {
    std::int32_t id = 0;
    std::string na;  // name
    std::string un;  // unit
};

// The goods catalogue's entries, in catalogue order.
std::vector<GoodsName> CatalogueNames(app::Client& c);

// The fee list "key:count;..." as display text: coins ("g") and goods names, joined by "+".
std::string FeeTextOf(std::string_view ex, const std::vector<GoodsName>& goods);
// The prize table "label;key:count;...|..." as prize lines: one column per "|"-piece, the
// columns from the first that does not parse left empty. An empty table has no column.
PrizeTable PrizeLinesOf(std::string_view pz, const std::vector<GoodsName>& goods);
// The number of columns of a prize table.
inline std::size_t PrizeColumns(const PrizeTable& t) {
    return t[0].size();
}
// The place text of a column, "第" label "名", read back as the places it covers: whether
// `place` lies within them.
bool PlaceTextCovers(std::string_view placeText, std::int32_t place);

}  // namespace matches
