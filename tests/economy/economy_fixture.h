// A client over the fakes with a lobby base folder of its own (site 5), where a test writes
// the goods catalogue and the goods pictures.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/client.h"
#include "economy/goods.h"
#include "media/gif_encoder.h"
#include "platform/files.h"
#include "platform/gbk.h"
#include "support/pictures.h"
#include "support/temp_dir.h"
#include "support/test_client.h"

namespace economytest {

// A decodable w x h GIF in two colours.
inline std::vector<std::uint8_t> gif(int w = 48, int h = 48, std::uint8_t shade = 1) {
    media::GifIndexedImage img;
    img.width = w;
    img.height = h;
    img.pixels.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);
    for (std::size_t i = 0; i < img.pixels.size(); i += 3) img.pixels[i] = shade;
    return media::encodeGifImage(img, {media::gifColor(10, 20, 30), media::gifColor(200, 150, 50)});
}

// One item element i<k> of the catalogue, with the attributes given ("" leaves one out).
struct Item {
    Item(std::string id = "1", std::string na = "金币", std::string des = "游戏币",
         std::string un = "枚", std::string sid1 = "coin", std::string qlt = "1",
         std::string exchange = "0", std::string price = "1", std::string extra = "")
        : id(std::move(id)),
          na(std::move(na)),
          des(std::move(des)),
          un(std::move(un)),
          sid1(std::move(sid1)),
          qlt(std::move(qlt)),
          exchange(std::move(exchange)),
          price(std::move(price)),
          extra(std::move(extra)) {}
    std::string id, na, des, un, sid1, qlt, exchange, price;
    std::string extra;  // more attributes, written as they are
};

// A catalogue text: the download element (none when `res` is null), a quality table, and
// the items with prices for `site`.
inline std::string catalogue(const std::vector<Item>& items, int site = 5,
                             const char* res = "http://127.0.0.1/res/") {
    std::string x = "<?xml version=\"1.0\" encoding=\"GB2312\"?>\n<iteminfo>\n";
    if (res)
        x += std::string("  <download res=\"") + res + "\"/>\n";
    x += "  <quality n=\"1\"><q1 id=\"1\" color=\"16777215\" des=\"普通\"/></quality>\n";
    x += "  <item n=\"" + std::to_string(items.size()) + "\">\n";
    int k = 0;
    for (const Item& it : items) {
        x += "    <i" + std::to_string(++k);
        auto add = [&](const char* name, const std::string& v) {
            if (!v.empty())
                x += std::string(" ") + name + "=\"" + v + "\"";
        };
        add("id", it.id);
        add("na", it.na);
        add("des", it.des);
        add("un", it.un);
        add("sid1", it.sid1);
        add("qlt", it.qlt);
        add("exchange", it.exchange);
        add(("price" + std::to_string(site)).c_str(), it.price);
        if (!it.extra.empty())
            x += " " + it.extra;
        x += "/>\n";
    }
    x += "  </item>\n</iteminfo>\n";
    return x;
}

class EconomyTest : public ::testing::Test {
  protected:
    EconomyTest() {
        c.table.g_BaseDir = base;
        c.table.g_SiteNo = 5;
        economy::InitGoodsPicPaths(c);
    }

    // Writes the catalogue (UTF-8 text, written as GBK) for the site.
    void writeCatalogue(const std::string& text, int site = 5) {
        const std::string dir = base + "/site" + std::to_string(site);
        std::filesystem::create_directories(dir);
        const std::string bytes = platform::toGbk(text);
        platform::writeFile(dir + "/iteminfo.xml", bytes.data(), bytes.size());
    }
    void writePicture(const std::string& name, const std::vector<std::uint8_t>& bytes) {
        platform::writeFile(base + "/res/" + name, bytes.data(), bytes.size());
    }
    bool load(const std::string& text) {
        writeCatalogue(text);
        return economy::GetAllGoods(c);
    }
    // The owned items, from element 1.
    void own(const std::vector<std::pair<std::int32_t, std::int32_t>>& items) {
        auto& mine = c.matches.MyItems;
        mine.assign(1, {});
        for (auto [id, count] : items) mine.push_back({id, count, 0});
        economy::UpdateMyItemIndexes(c);
    }
    // Files of the picture folder, by name.
    std::vector<std::string> pictureFiles() const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(base + "/res"))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    TestClient tc;
    app::Client& c = tc.client;
    const support::TempDir folder{"ravolt-economy"};
    std::string base = folder.path;
};

}  // namespace economytest
