// Fee texts and prize lines from the configuration's lists, and a current match's own prize
// lines with the jade reward counted for its players.
#include "matches/prizes.h"

#include <cmath>

#include "app/client.h"
#include "foundations/helpers.h"
#include "matches/matches.h"
#include "matches/text_util.h"

namespace matches {

namespace {

// The ids are compared as doubles, because the keys come from ConfigNumber; an unknown id gives
// nullptr, and callers skip it.
const GoodsName* findGoods(const std::vector<GoodsName>& goods, double id) {
    for (const GoodsName& g : goods)
        if (static_cast<double>(g.id) == id)
            return &g;
    return nullptr;
}

// Pieces are joined with "+"; for example, "100金币" and then a goods piece give "100金币+…".
void appendPiece(std::string& text, const std::string& piece) {
    if (!text.empty())
        text += "+";
    text += piece;
}

constexpr std::string_view kJadeMarker = "翡翠奖励×";

}  // namespace

std::vector<GoodsName> CatalogueNames(app::Client& c) {
    std::vector<GoodsName> names;
    const auto& goods = c.economy.Goods;
    // Goods is 1-based, and the last index is GoodsNum (negative counts as 0) capped by the
    // vector's last slot. For example, GoodsNum 5 with a size of 4 gives 3.
    const std::size_t last = std::min<std::size_t>(
        static_cast<std::size_t>(std::max<std::int16_t>(c.economy.GoodsNum, 0)), goods.size() - 1);
    for (std::size_t i = 1; i <= last; ++i)
        names.push_back({goods[i].id, goods[i].na, goods[i].un});
    return names;
}

std::string FeeTextOf(std::string_view ex, const std::vector<GoodsName>& goods) {
    std::string text;
    // For example, "g:100;3:2" gives "100金币+2" followed by goods 3's name. The first empty piece,
    // or any piece not of the form key:value, ends the text.
    for (const std::string& raw : foundations::splitOn(ex, ';')) {
        const std::string piece = foundations::trimBlanks(raw);
        if (piece.empty())
            break;
        const std::vector<std::string> kv = foundations::splitOn(piece, ':');
        if (kv.size() != 2)
            break;
        if (kv[0] == "g") {
            appendPiece(text, kv[1] + "金币");
        } else if (const GoodsName* g = findGoods(goods, ConfigNumber(kv[0]))) {
            appendPiece(text, kv[1] + g->na);
        }
    }
    return text;
}

PrizeTable PrizeLinesOf(std::string_view pz, const std::vector<GoodsName>& goods) {
    PrizeTable t;
    if (pz.empty())
        return t;
    const std::vector<std::string> ranks = foundations::splitOn(pz, '|');
    // Each row gets one column per rank: row 0 holds the place text, row 1 the prize text and row
    // 2 the jade multiplier.
    for (auto& row : t) row.assign(ranks.size(), std::string());
    // For example, "1;g:500;1:3|2-3;g:200" gives places "第1名" and "第2-3名", prizes "500金币+翡翠奖励×3"
    // and "200金币", and jades "3" and "".
    for (std::size_t j = 0; j < ranks.size(); ++j) {
        const std::string rank = foundations::trimBlanks(ranks[j]);
        // A malformed rank ends parsing, and later columns stay empty.
        if (rank.empty())
            break;
        const std::vector<std::string> fields = foundations::splitOn(rank, ';');
        if (fields.size() < 2 || fields[0].empty())
            break;
        t[0][j] = "第" + fields[0] + "名";
        if (fields[1].empty())
            break;
        std::string& prize = t[1][j];
        for (std::size_t k = 1; k < fields.size(); ++k) {
            const std::vector<std::string> kv = foundations::splitOn(fields[k], ':');
            if (kv.size() != 2)
                break;
            // An amount of 0 or below adds nothing, but parsing goes on.
            if (ConfigNumber(kv[1]) <= 0)
                continue;
            if (kv[0] == "g") {
                appendPiece(prize, kv[1] + "金币");
            } else {
                const double key = ConfigNumber(kv[0]);
                // Key 1 is the jade entry: it is written as the marker plus its multiplier, and
                // the multiplier is also kept in row 2 so InitMatchPrize can replace it.
                if (key == 1) {
                    appendPiece(prize, std::string(kJadeMarker) + kv[1]);
                    t[2][j] = kv[1];
                } else if (const GoodsName* g = findGoods(goods, key)) {
                    appendPiece(prize, kv[1] + g->un + g->na);
                }
            }
        }
    }
    return t;
}

bool PlaceTextCovers(std::string_view placeText, std::int32_t place) {
    // For example, "第2-3名" with place 3 drops its first and last characters to "2-3", and 2 ≤ 3 ≤
    // 3 gives true; a text of 2 characters or fewer covers no place.
    if (codePoints(placeText) <= 2)
        return false;
    // Strip the first and the last character ("第" and "名").
    std::size_t first = 1;
    // The bounds skip UTF-8 continuation bytes, so the cut falls on whole characters.
    while (first < placeText.size() &&
           (static_cast<unsigned char>(placeText[first]) & 0xC0) == 0x80)
        ++first;
    std::size_t last = placeText.size() - 1;
    while (last > 0 && (static_cast<unsigned char>(placeText[last]) & 0xC0) == 0x80) --last;
    const std::vector<std::string> parts =
        foundations::splitOn(placeText.substr(first, last - first), '-');
    if (parts.size() == 1)
        return ConfigNumber(parts[0]) == place;
    if (parts.size() == 2)
        return ConfigNumber(parts[0]) <= place && place <= ConfigNumber(parts[1]);
    return false;
}

bool InitMatchPrize(State& m, std::int32_t id, std::int32_t count, const std::string& startText) {
    if (id < 1)
        return false;
    const std::int16_t k = FindCurMatchIndex(m, id);
    if (k == 0)
        return false;
    CurMatchRec& e = m.CurMatch[static_cast<std::size_t>(k)];
    // A non-empty start text must match the match's own, so a request for another start changes
    // nothing.
    if (!startText.empty() && startText != e.StartText)
        return false;
    const std::int16_t ci = e.ConfigIndex;
    if (ci < 1 || ci > m.AllMatchNum || static_cast<std::size_t>(ci) >= m.AllMatch.size())
        return false;
    PrizeTable own = m.AllMatch[static_cast<std::size_t>(ci)].PrizeLines;
    // A count of 0 falls back to the match's PlayerCount.
    const double players = count != 0 ? count : e.PlayerCount;
    for (std::size_t i = 0; i < PrizeColumns(own); ++i) {
        const std::string marker = own[2][i];
        const double v = ConfigNumber(marker);
        if (v <= 0)
            continue;
        // Jades in 64 bits, truncated towards zero and held within range.
        // No players make no jades, however large the multiplier.
        const double product = players == 0 ? 0 : std::trunc(players * v);
        const std::int64_t jades = product >= 9.2e18
                                       ? INT64_C(9200000000000000000)
                                       : (product <= -9.2e18 ? -INT64_C(9200000000000000000)
                                                             : static_cast<std::int64_t>(product));
        const std::string from = std::string(kJadeMarker) + marker;
        const std::string to = std::to_string(jades) + "个翡翠";
        std::string& prize = own[1][i];
        // Searching resumes after the inserted text, so a replacement is never scanned again.
        for (std::size_t at = prize.find(from); at != std::string::npos;
             at = prize.find(from, at + to.size()))
            prize.replace(at, from.size(), to);
    }
    // The configuration's lines are left unchanged; only the match keeps the counted copy.
    e.PrizeLines = std::move(own);
    return true;
}

}  // namespace matches
