// The economy's table records: the goods catalogue and its picture downloads, the jade levels
// and tasks, and the lottery winners. Tables of them are used from element 1; element 0 exists
// and stays empty.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ui/picture.h"

namespace economy {

// One item of the goods catalogue.
struct GoodsRec {
    std::int32_t id = 0;
    std::string na;          // name
    std::string des;         // description
    std::string picName;     // picture file name without extension; empty when it has none
    std::string picExt;      // ".gif"
    std::int32_t price = 0;  // at this site
    std::string un;          // unit word written after a count
    std::int16_t qlt = 0;
    std::int16_t exchange = 0;  // non-zero: can be exchanged on the portal's exchange page
    ui::Picture picture;
    bool picLoaded = false;  // picture holds the item's picture file
};

struct QualityRec {
    std::int32_t id = 0;
    std::int32_t color = 0;
    std::string des;
};

// One missing goods picture to download.
struct GoodsPicJob {
    std::int32_t goodsId = 0;
    std::string url;
    std::string picName;
    std::string picExt;
    std::int64_t startTime = 0;  // the millisecond clock when the job was taken
    bool done = false;
    // In a queued job the item's index in the catalogue; in the current job its own position
    // in the queue.
    int slot = 0;
};

struct JadeRankRec {
    std::uint8_t level = 0;
    std::int32_t color = 0;
    std::uint8_t mutiple = 0;
};

struct JadeTaskRec {
    std::int32_t id = 0;
    std::string des;
    std::string des2;
    std::vector<std::int32_t> prize1;  // the number before the ":" of each pair
    std::vector<std::int32_t> prize2;  // the number after it
    std::int16_t count = 0;
};

// One lottery winner.
// The server's unsigned fields are held in wider ones, so every value it can send fits.
struct PrizeWinnerRec {
    std::int64_t Id = 0;  // larger is newer; 0 an empty slot
    std::string Award;
    std::int64_t WinTime = 0;  // seconds since 1970-01-01 00:00
    std::string NickName;
    std::int32_t Cigarettes = 0;
    std::int64_t Coins = 0;
    std::uint8_t GoodsCount = 0;
    std::vector<std::int32_t> GoodsIds;     // elements 1..GoodsCount
    std::vector<std::int32_t> GoodsCounts;  // elements 1..GoodsCount
    std::uint8_t PrizeLevel = 255;          // 255: not a big prize
};

}  // namespace economy
