/*
 * Builds the prize desk's 272-byte reply frames and answers client frames: command 93 buys
 * cigarettes or takes a stake, 95 reports the pool, and 94 pages through a fixed list of winners.
 * Every reply starts from frame(), which zeroes the bytes, puts the command in byte 3 and copies
 * the desk's two echo bytes to 260 and 261. Numbers are then written little-endian and text as GBK
 * into fixed fields. answer() changes the desk's counters only when it accepts an order.
 */
#include "prize_desk.h"

#include <algorithm>

#include "platform/gbk.h"

namespace peer {

namespace {

// One row of the winners list, in the order the command 94 frame lays it out. The award fits 15
// GBK bytes and the name 23.
struct Winner {
    std::uint32_t id;
    const char* award;
    std::uint32_t time;
    const char* name;
    std::uint16_t cigarettes;
    std::uint32_t coins;
    std::uint8_t level;
};

// The latest winners, newest first.
const Winner kWinners[] = {
    {108, "一等奖", 1765700000, "牌友甲", 20, 100000, 1},
    {107, "三等奖", 1765690000, "牌友乙", 5, 2000, 255},
    {106, "三等奖", 1765680000, "牌友丙", 3, 1500, 255},
    {105, "二等奖", 1765670000, "牌友丁", 10, 20000, 2},
    {104, "三等奖", 1765660000, "牌友戊", 2, 1000, 255},
    {103, "三等奖", 1765650000, "牌友己", 1, 800, 255},
};

// The command goes in the low byte of bytes 2..3, which answer() reads as a big-endian command
// number. The rest of the frame stays zero unless a field is written.
DeskFrame frame(std::uint8_t command, const std::uint8_t echo[2]) {
    DeskFrame f{};
    f[3] = command;
    f[260] = echo[0];
    f[261] = echo[1];
    return f;
}

// Low byte first, so 0x0103 becomes 03 01. Bits above 16 are dropped.
void le16(DeskFrame& f, std::size_t at, std::uint32_t v) {
    f[at] = static_cast<std::uint8_t>(v);
    f[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

void le32(DeskFrame& f, std::size_t at, std::uint32_t v) {
    for (std::size_t i = 0; i < 4; ++i) f[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// At most size-1 bytes are copied, so the field's last byte stays zero from the zeroed frame.
// Longer text is cut.
void text(DeskFrame& f, std::size_t at, std::size_t size, const std::string& utf8) {
    const std::string gbk = platform::toGbk(utf8);
    std::copy_n(gbk.begin(), std::min(gbk.size(), size - 1), f.begin() + static_cast<long>(at));
}

std::uint32_t le32At(const std::uint8_t* frame, std::size_t at) {
    return std::uint32_t{frame[at]} | std::uint32_t{frame[at + 1]} << 8 |
           std::uint32_t{frame[at + 2]} << 16 | std::uint32_t{frame[at + 3]} << 24;
}

// Offset 16 holds 1 as a two-byte field. The pool follows from 18 as decimal text, so 1234567 is
// written as the seven characters "1234567".
DeskFrame poolFrame(std::int64_t pool, const std::uint8_t echo[2]) {
    DeskFrame f = frame(95, echo);
    le16(f, 16, 1);
    text(f, 18, 238, std::to_string(pool));
    return f;
}

DeskFrame itemFrame(std::int32_t count, const std::uint8_t echo[2]) {
    DeskFrame f = frame(86, echo);
    le16(f, 16, 3);
    le32(f, 18, static_cast<std::uint32_t>(count));
    return f;
}

}  // namespace

std::vector<DeskFrame> PrizeDesk::welcome() const {
    DeskFrame f = frame(85, echo);
    f[16] = 1;
    le16(f, 17, 3);
    le32(f, 19, static_cast<std::uint32_t>(cigarettes));
    return {f};
}

std::vector<DeskFrame> PrizeDesk::answer(const std::uint8_t* in, std::string& note) {
    // Bytes 2 and 3 form the command high byte first, unlike the little-endian fields inside the
    // frame.
    const int command = in[2] << 8 | in[3];
    switch (command) {
        case 93: {
            const int kind = in[16];
            const auto count = static_cast<std::int32_t>(le32At(in, 21));
            // The four bytes at 17 must be 3 and the count must be 1..32767. Only then does byte
            // 16 choose between a purchase (2) and a stake (3).
            if (le32At(in, 17) != 3 || count < 1 || count > 32767) {
                note = "refused order";
                return {};
            }
            if (kind == 2) {
                cigarettes += count;
                note = "bought " + std::to_string(count) + ", now " + std::to_string(cigarettes);
                return {itemFrame(cigarettes, echo)};
            }
            if (kind == 3) {
                stake = count;
                // A share of every stake goes into the pool.
                pool += std::int64_t{count} * price / 10;
                note = "stake " + std::to_string(count) + ", pool " + std::to_string(pool);
                return {poolFrame(pool, echo)};
            }
            note = "refused order";
            return {};
        }
        case 95:
            note = "pool " + std::to_string(pool);
            return {poolFrame(pool, echo)};
        case 94: {
            const std::uint32_t from = le32At(in, 16);
            DeskFrame f = frame(94, echo);
            f[16] = 4;
            std::size_t at = 19;
            int n = 0;
            bool more = false;
            // Oldest first, as a server replays what the client lacks; four fit a frame.
            for (auto it = std::rbegin(kWinners); it != std::rend(kWinners); ++it) {
                if (it->id <= from)
                    continue;
                if (n == 4) {
                    more = true;
                    break;
                }
                le32(f, at, it->id);
                text(f, at + 4, 16, it->award);
                le32(f, at + 20, it->time);
                text(f, at + 24, 24, it->name);
                le16(f, at + 48, it->cigarettes);
                le32(f, at + 50, it->coins);
                f[at + 54] = 0;
                f[at + 55] = it->level;
                // Each row takes 56 bytes from offset 19, so four rows end at 243, before the echo
                // bytes at 260.
                at += 56;
                ++n;
            }
            // Byte 17 is 255 when rows newer than the last one sent remain; byte 18 counts the
            // rows in this frame.
            f[17] = more ? 255 : 0;
            f[18] = static_cast<std::uint8_t>(n);
            note = "winners " + std::to_string(n) + (more ? " of more" : "");
            return {f};
        }
        default:
            return {};
    }
}

}  // namespace peer
