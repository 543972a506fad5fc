// Command 94 from the server: the latest lottery winners.
#include <algorithm>
#include <limits>

#include "app/client.h"
#include "economy/prizes.h"
#include "economy/winners.h"
#include "platform/gbk.h"

namespace economy {

namespace {

// Records start at byte 19. Each record is 56 bytes plus 6 for each goods entry it carries.
constexpr std::size_t kFirstRecord = 19;
constexpr std::size_t kRecordBase = 56;  // a record without goods
constexpr std::size_t kGoodsEntry = 6;

}  // namespace

// Walks the GBK bytes up to a NUL: a byte of 128 or more is a two-byte character. A character that
// would pass byte 22 is cut, and "..." is added. For example, twelve two-byte characters (24
// bytes) keep eleven, 22 bytes, then "...".
std::string ShortNickName(const std::uint8_t* field, std::size_t size) {
    const std::size_t shown = std::min<std::size_t>(22, size);
    std::size_t i = 0;
    bool more = false;
    while (i < size && field[i] != 0) {
        const std::size_t len = field[i] < 128 ? 1 : 2;
        if (i + len > shown) {
            more = true;
            break;
        }
        i += len;
    }
    std::string name = platform::fromGbk(
        std::string_view(reinterpret_cast<const char*>(field), std::min(i, size)));
    if (more)
        name += "...";
    return name;
}

// Byte 16 must be 4, or the frame is not a prize list. Byte 18 gives the record count. Each record
// is checked twice against the frame size: first with no goods, then with the goods count read
// from its byte 54. A record that does not fit or fails to read ends the loop, and the earlier
// records are still returned.
std::optional<PrizeListFrame> ReadPrizeList(const foundations::Frame& frame) {
    foundations::FrameReader r(frame);
    if (r.byte(16) != 4)
        return std::nullopt;
    PrizeListFrame out;
    out.stale = r.byte(17) == 255;
    const int n = r.byte(18);
    std::size_t at = kFirstRecord;
    for (int k = 0; k < n; ++k) {
        if (at + kRecordBase > foundations::kFrameSize)
            break;
        const std::size_t m = r.byte(at + 54);
        const std::size_t length = kRecordBase + kGoodsEntry * m;
        if (at + length > foundations::kFrameSize)
            break;
        PrizeWinnerRec w;
        w.Id = r.le32(at);
        w.Award = r.text(at + 4, 16);
        w.WinTime = r.le32(at + 20);
        w.NickName = ShortNickName(frame.data() + at + 24, 24);
        w.Cigarettes = r.byte(at + 48) | r.byte(at + 49) << 8;
        w.Coins = r.le32(at + 50);
        w.GoodsCount = static_cast<std::uint8_t>(m);
        w.GoodsIds.assign(m + 1, 0);
        w.GoodsCounts.assign(m + 1, 0);
        // The goods arrays are indexed from 1, and element 0 stays 0. Each entry is a 16-bit id
        // followed by a 32-bit count. With m = 2, the record is 68 bytes, and the prize level at
        // offset 67 is its last byte.
        for (std::size_t j = 1; j <= m; ++j) {
            const std::size_t e = at + 55 + kGoodsEntry * (j - 1);
            w.GoodsIds[j] = r.byte(e) | r.byte(e + 1) << 8;
            // Counts beyond the table's field are shown as the most it holds.
            w.GoodsCounts[j] = static_cast<std::int32_t>(
                std::min<std::uint32_t>(r.le32(e + 2), std::numeric_limits<std::int32_t>::max()));
        }
        w.PrizeLevel = r.byte(at + 55 + kGoodsEntry * m);
        if (!r.ok())
            break;
        out.records.push_back(std::move(w));
        at += length;
    }
    return out;
}

// The stale flag is only ever set here, never cleared. When the ranking panel is showing, it is
// redrawn after every record has been inserted.
void MsgDecode_94(app::Client& c, const foundations::Frame& frame) {
    const std::optional<PrizeListFrame> reply = ReadPrizeList(frame);
    if (!reply)
        return;
    if (reply->stale)
        c.economy.g_bPrizeListStale = true;
    for (const PrizeWinnerRec& w : reply->records) InsertPrizeInfo(c, w);
    if (c.MainForm().Pic_prizesort.Visible)
        DrawPrizeSort(c);
}

}  // namespace economy
