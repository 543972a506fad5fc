/*
 * Reads the site's goods catalogue from its XML file, swaps it into the client's economy state and
 * answers look-ups by id and by index. ReadGoodsCatalogue parses into a separate GoodsCatalogue
 * and turns format faults into nullopt, so GetAllGoods can drop a broken file and keep the
 * catalogue in use. The catalogue, quality and owned-item vectors are counted from 1, with element
 * 0 an empty placeholder; this is why loops start at 1 and counts are the size minus one.
 * InitGoodsPicPaths sets the catalogue path that GetAllGoods reads and empties the picture queue
 * that GetAllGoods then fills.
 */
#include "economy/goods.h"

#include <sys/stat.h>

#include <cerrno>
#include <cmath>
#include <limits>
#include <pugixml.hpp>
#include <stdexcept>

#include "app/client.h"
#include "economy/goods_form.h"
#include "economy/goods_pictures.h"
#include "economy/props.h"
#include "foundations/helpers.h"
#include "foundations/numbers.h"
#include "foundations/xml_fields.h"
#include "platform/files.h"
#include "platform/xml.h"

namespace economy {

namespace {

using FormatError = foundations::XmlFormatError;
using foundations::xmlAttribute;
using foundations::xmlFit;

// The attribute's leading decimal number, rounded half to even; 0 when it has none.
template <class T>
T leading(const pugi::xml_node& node, const char* name) {
    // Text after the leading number is ignored, so "12kg" gives 12 and "kg" gives 0. Only whole()
    // rejects such text.
    return xmlFit<T>(LeadingNumber(xmlAttribute(node, name)), node, name);
}

// The attribute as a number as a whole, rounded half to even; anything else, or a number too
// large or too small for a double, is a format error.
template <class T>
T whole(const pugi::xml_node& node, const char* name) {
    const auto v =
        foundations::WholeNumber(xmlAttribute(node, name), foundations::NumberRules::kStrict);
    // nullopt means the text is not a number as a whole under the strict rules, so "12kg" fails
    // here.
    if (!v)
        throw FormatError(std::string(node.name()) + " " + name + " is not a number");
    // Rounding comes before the fit check, so a value a fraction above a type's limit can still
    // fit once rounded.
    return xmlFit<T>(std::nearbyint(*v), node, name);
}

// The count "n" of a table: not negative.
std::int16_t count(const pugi::xml_node& node) {
    const auto n = leading<std::int16_t>(node, "n");
    // An n without a leading number reads as 0 and gives an empty table; only a negative count is
    // rejected.
    if (n < 0)
        throw FormatError(std::string(node.name()) + " has a negative n");
    return n;
}

}  // namespace

void InitGoodsPicPaths(app::Client& client) {
    auto& e = client.economy;
    const std::string& base = client.table.g_BaseDir;
    e.g_GoodsResDir = platform::joinPath(base, "res");
    struct stat st {};
    // A failing stat means the path is missing or unreadable, so mkdir is tried. EEXIST is let
    // through for a folder made between the two calls.
    if (::stat(e.g_GoodsResDir.c_str(), &st) != 0) {
        if (::mkdir(e.g_GoodsResDir.c_str(), 0755) != 0 && errno != EEXIST)
            throw std::runtime_error("the goods picture folder cannot be created");
    } else if (!S_ISDIR(st.st_mode)) {
        throw std::runtime_error("the goods picture folder is not a folder");
    }
    e.g_ItemInfoPath =
        platform::joinPath(base, "site" + std::to_string(client.table.g_SiteNo) + "/iteminfo.xml");
    e.CurGoodsPicJob = {};
    // One default job is kept at element 0, so the queue is counted from 1 like the catalogue.
    e.GoodsPicJobs.assign(1, GoodsPicJob{});
    e.GoodsPicJobCount = 0;
    e.g_GoodsPicArrived = 0;
}

std::optional<GoodsCatalogue> ReadGoodsCatalogue(const pugi::xml_node& root, int site,
                                                 const std::string& keptResUrl,
                                                 std::string& error) {
    try {
        GoodsCatalogue cat;
        // A download element always overrides the kept address, even when its res attribute is
        // empty. Such a file then fails below, although keptResUrl is set.
        cat.resUrl = keptResUrl;
        if (pugi::xml_node download = root.child("download"))
            cat.resUrl = foundations::trimBlanks(xmlAttribute(download, "res"));
        if (cat.resUrl.empty()) {
            error = "no download address";
            return std::nullopt;
        }
        if (pugi::xml_node quality = root.child("quality")) {
            const std::int16_t n = count(quality);
            // The table is sized n+1 so that q1..qn index directly. A missing qN element leaves
            // that row at its defaults instead of failing, unlike a missing item element.
            std::vector<QualityRec> table(static_cast<std::size_t>(n) + 1);
            for (int q = 1; q <= n; ++q) {
                pugi::xml_node e = quality.child(("q" + std::to_string(q)).c_str());
                if (!e)
                    continue;
                table[q].id = leading<std::int32_t>(e, "id");
                table[q].color = leading<std::int32_t>(e, "color");
                table[q].des = xmlAttribute(e, "des");
            }
            cat.quality = std::move(table);
        }
        pugi::xml_node item = root.child("item");
        // A file with no item element yields a catalogue that holds only the placeholder, and
        // GetAllGoods then sets GoodsNum to 0.
        if (!item)
            return cat;
        const std::int16_t n = count(item);
        cat.goods.assign(static_cast<std::size_t>(n) + 1, GoodsRec{});
        // Each site has its own price attribute: site 3 reads price3.
        const std::string price = "price" + std::to_string(site);
        for (int i = 1; i <= n; ++i) {
            const std::string name = "i" + std::to_string(i);
            pugi::xml_node e = item.child(name.c_str());
            if (!e)
                throw FormatError("no " + name + " in item");
            GoodsRec& g = cat.goods[i];
            g.id = leading<std::int32_t>(e, "id");
            g.na = xmlAttribute(e, "na");
            g.des = xmlAttribute(e, "des");
            g.un = xmlAttribute(e, "un");
            g.picName = xmlAttribute(e, "sid1");
            g.picExt = ".gif";
            // Only the quality level is read strictly, so "2x" here is a format error, while the
            // same text in exchange gives 2.
            g.qlt = whole<std::int16_t>(e, "qlt");
            g.exchange = leading<std::int16_t>(e, "exchange");
            g.price = leading<std::int32_t>(e, price.c_str());
        }
        return cat;
    } catch (const FormatError& e) {
        error = e.what();
        return std::nullopt;
    }
}

bool GetAllGoods(app::Client& client) {
    auto& e = client.economy;
    // Read into a catalogue of its own; the one in use changes only when this one is whole. The
    // catalogue is the lobby's, installed under its base folder: read through links.
    pugi::xml_document doc;
    if (!platform::loadXmlFile(e.g_ItemInfoPath, platform::FileOrigin::Installed, doc))
        return false;
    pugi::xml_node root = doc.document_element();
    if (!root)
        return false;
    std::string error;
    std::optional<GoodsCatalogue> cat =
        ReadGoodsCatalogue(root, client.table.g_SiteNo, e.g_GoodsResUrl, error);
    if (!cat)
        return false;

    // Nothing is changed before this point, so every earlier false leaves the address, the quality
    // table and the goods as they were.
    e.g_GoodsResUrl = cat->resUrl;
    // A file without a quality table keeps the previous one.
    if (cat->quality)
        e.GoodsQuality = std::move(*cat->quality);
    e.Goods = std::move(cat->goods);
    // count() keeps n within int16, so the size minus one fits.
    e.GoodsNum = static_cast<std::int16_t>(e.Goods.size() - 1);
    for (int i = 1; i <= e.GoodsNum; ++i) {
        GoodsRec& g = e.Goods[i];
        // A picture name that is not a plain file name gives the item no picture at all.
        if (!platform::isPlainFileName(g.picName))
            continue;
        // An item whose picture LoadGoodsPicture reports as loaded is not queued. The others go
        // into the queue with their catalogue index.
        if (LoadGoodsPicture(client, g))
            continue;
        QueueGoodsPicture(client, g, i);
    }
    // Indexes can shift in the new catalogue, so owned items are matched again by id before the
    // bag is redrawn.
    UpdateMyItemIndexes(client);
    // A bag on show is drawn again from the new catalogue.
    if (client.FrmGoods.loaded()) {
        splitGoodsInfo(client);
        // The bag's current page comes from the window's tag; ShowMyGoodsPage clamps it to the new
        // page count.
        std::int16_t page = CurrentGoodsPage(client);
        ShowMyGoodsPage(client, page);
    }
    StartGoodsPicPump(client);
    return true;
}

void UpdateMyItemIndexes(app::Client& client) {
    for (std::size_t k = 1; k < client.matches.MyItems.size(); ++k) {
        matches::ItemRec& it = client.matches.MyItems[k];
        const std::int16_t index = FindGoodsIndex(client, it.id);
        // A missing id (-1) and a match on the placeholder (0) both store 0, which GoodsAt treats
        // as no item.
        it.goodsIndex = index > 0 ? index : 0;
    }
}

const GoodsRec* GoodsAt(app::Client& client, int index) {
    const auto& e = client.economy;
    // Both bounds are checked, so a GoodsNum that runs ahead of the vector still gives null
    // instead of reading past the end.
    if (index < 1 || index > e.GoodsNum || static_cast<std::size_t>(index) >= e.Goods.size())
        return nullptr;
    return &e.Goods[static_cast<std::size_t>(index)];
}

std::int32_t GetGoodsValue(app::Client& client, std::int32_t id) {
    const auto& e = client.economy;
    // The scan starts at 1, so the placeholder at 0 is never matched.
    for (int i = 1; i <= e.GoodsNum; ++i)
        if (const GoodsRec* g = GoodsAt(client, i); g && g->id == id)
            return g->price;
    return 0;
}

std::int32_t GetMyItemNum(app::Client& client, std::int32_t id) {
    const auto& items = client.matches.MyItems;
    for (std::size_t k = 1; k < items.size(); ++k)
        if (items[k].id == id)
            return items[k].count;
    return 0;
}

std::int16_t FindGoodsIndex(app::Client& client, std::int32_t id) {
    const auto& goods = client.economy.Goods;
    // The scan includes element 0 and stops at 32767, so the cast cannot overflow. Callers here
    // treat 0 like -1, as not found.
    for (std::size_t i = 0; i < goods.size() && i <= 32767; ++i)
        if (goods[i].id == id)
            return static_cast<std::int16_t>(i);
    return -1;
}

std::string GoodsListText(app::Client& client, std::uint8_t n, std::span<const std::int32_t> ids,
                          std::span<const std::int32_t> counts) {
    std::string text;
    // k runs up to n inclusive, so n = 2 reads positions 0, 1 and 2 when both spans hold at least
    // three entries. For an item "Gem" with unit "pcs" and count 5, the text gains "Gem5pcs ".
    for (std::size_t k = 0; k <= n && k < ids.size() && k < counts.size(); ++k) {
        const std::int16_t index = FindGoodsIndex(client, ids[k]);
        if (index <= 0)
            continue;
        const GoodsRec& g = client.economy.Goods[static_cast<std::size_t>(index)];
        text += g.na + std::to_string(counts[k]) + g.un + " ";
    }
    return text;
}

}  // namespace economy
