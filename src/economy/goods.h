// The goods catalogue of the lobby's site, its look-ups, and the queue of goods pictures to
// download.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "app/client_fwd.h"
#include "economy/records.h"

namespace pugi {
class xml_node;
}

namespace economy {

// Sets the goods picture folder (<base>/res, created when missing) and the catalogue path
// (<base>/site<N>/iteminfo.xml), and empties the download queue; a folder that cannot be
// created is an error.
void InitGoodsPicPaths(app::Client& client);
// Loads the catalogue and queues the pictures it lacks. False when the file is missing, is
// not well-formed XML, names no download address, or breaks the catalogue's format; the
// catalogue in use is then kept as it was.
bool GetAllGoods(app::Client& client);

// The price of the first item with the id; 0 when there is none.
std::int32_t GetGoodsValue(app::Client& client, std::int32_t id);
// The count of the first owned item with the id; 0 when there is none.
std::int32_t GetMyItemNum(app::Client& client, std::int32_t id);
// The first index of the catalogue (element 0 included) whose id is `id`, else -1.
std::int16_t FindGoodsIndex(app::Client& client, std::int32_t id);
// For positions 0..n of ids and counts: name, count, unit word and a blank for every id the
// catalogue holds. Positions beyond either list are not read.
std::string GoodsListText(app::Client& client, std::uint8_t n, std::span<const std::int32_t> ids,
                          std::span<const std::int32_t> counts);
// The catalogue item at `index`, or null outside 1..GoodsNum.
const GoodsRec* GoodsAt(app::Client& client, int index);

// A catalogue as its file gives it, before it replaces the one in use.
struct GoodsCatalogue {
    std::string resUrl;  // the download address; the kept one when the file gives none
    std::optional<std::vector<QualityRec>> quality;  // when the file has a quality table
    std::vector<GoodsRec> goods = std::vector<GoodsRec>(1);
};
// Reads the catalogue under the document element `root` for the site. nullopt, with `error`
// saying why, when the download address is empty (and `keptResUrl` too) or an element breaks
// the format: a missing attribute, a number that does not fit, a negative count, a missing
// item element. Pictures are not looked at.
std::optional<GoodsCatalogue> ReadGoodsCatalogue(const pugi::xml_node& root, int site,
                                                 const std::string& keptResUrl, std::string& error);

// The owned items' catalogue indexes, worked out again from their ids.
void UpdateMyItemIndexes(app::Client& client);

}  // namespace economy
