/*
 * Checks how ParseUserInfo fills a DetailRec from a Frame of bytes: GBK texts at fixed offsets
 * come back as UTF-8, numbers are read little-endian, and the parse overwrites the record's old
 * values except voiceSex. Every case starts from a zeroed Frame, writes bytes with the fixture's
 * putBytes or putLe, parses and compares one field, so the offsets in the tables are the layout
 * under test. The last three tests cover the seat helpers: avatar indexes, relative seats, coin
 * tiers, voice slots and the amount and clock texts.
 */
#include "table/user_info.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/gbk.h"
#include "rules/declaring.h"
#include "seat_fixture.h"
#include "table/seat_rules.h"

namespace {

using foundations::DetailRec;
using seattest::Frame;
using seattest::putBytes;
using seattest::putLe;
using table::ParseUserInfo;

// Writes the GBK form of utf8 from byte at into an otherwise all-zero frame.
Frame withGbk(std::size_t at, const std::string& utf8) {
    Frame f{};
    putBytes(f, at, platform::toGbk(utf8));
    return f;
}

// Parses into a default-constructed record, so a field the parser leaves alone keeps its default
// and still takes part in the comparison.
DetailRec parse(const Frame& f) {
    DetailRec d;
    ParseUserInfo(d, f);
    return d;
}

TEST(ParseUserInfo, AnEmptyFrameGivesTheDefaults) {
    // An all-zero frame must match a default record in every field but figure, which is expected
    // as m1.
    DetailRec expected;
    expected.figure = "m1";
    EXPECT_EQ(parse(Frame{}), expected);
}

TEST(ParseUserInfo, TextRules) {
    // The name runs from byte 16 to 47, just before the figure at 48, so 32 x bytes fill it with
    // no zero and the name must still stop at 47.
    const std::string x32(32, 'x');
    struct Row {
        const char* name;
        std::function<void(Frame&)> poke;
        std::string DetailRec::*field;
        std::string expected;
    };
    // Name and area are read in byte pairs where only a zero first byte ends the text; figure and
    // account are read one byte at a time, and a high account byte becomes the code point of the
    // same number, as 0xE9 gives U+00E9.
    const Row rows[] = {
        {"name in GBK", [](Frame& f) { putBytes(f, 16, platform::toGbk("张三abc")); },
         &DetailRec::username, "张三abc"},
        {"32 single bytes without a zero are read whole", [&](Frame& f) { putBytes(f, 16, x32); },
         &DetailRec::username, x32},
        {"a lead byte in the name's last place stands alone",
         [&](Frame& f) {
             putBytes(f, 16, std::string(31, 'x'));
             // The lead byte sits at 47 and its partner at 48 belongs to the figure, so the two
             // are not joined and the lead alone becomes U+FFFD.
             f[47] = 0xD5;
             f[48] = 0xC5;
         },
         &DetailRec::username, std::string(31, 'x') + "\uFFFD"},
        {"a zero trail does not end the name",
         [](Frame& f) { putBytes(f, 16, std::string("\xB0\x00\x41", 3)); }, &DetailRec::username,
         "\uFFFDA"},
        {"four double-byte characters fill the area",
         [](Frame& f) { putBytes(f, 72, platform::toGbk("北京朝阳")); }, &DetailRec::area,
         "北京朝阳"},
        {"a zero first byte of the second pair ends the area",
         [](Frame& f) {
             putBytes(f, 72, platform::toGbk("北京"));
             // The area starts at 72 and 北京 takes 72..75; zeroing 74, the first byte of the second
             // pair, ends the area after 北.
             f[74] = 0;
         },
         &DetailRec::area, "北"},
        {"a zero second byte of the first pair does not end the area",
         [](Frame& f) { putBytes(f, 72, std::string("A\0BC", 4)); }, &DetailRec::area, "ABC"},
        {"level caption in pairs", [](Frame& f) { putBytes(f, 112, platform::toGbk("新手")); },
         &DetailRec::levelTitle, "新手"},
        {"tag in pairs", [](Frame& f) { putBytes(f, 184, platform::toGbk("会员")); },
         &DetailRec::nameTag, "会员"},
        {"figure byte by byte", [](Frame& f) { putBytes(f, 48, "w10"); }, &DetailRec::figure,
         "w10"},
        {"account byte by byte", [](Frame& f) { putBytes(f, 168, "li123"); }, &DetailRec::uid,
         "li123"},
        {"a high account byte is its own character", [](Frame& f) { f[168] = 0xE9; },
         &DetailRec::uid, "\u00E9"},
        {"voice set", [](Frame& f) { putBytes(f, 210, "00"); }, &DetailRec::voiceSet, "00"},
        {"voice", [](Frame& f) { putBytes(f, 218, "30"); }, &DetailRec::voice, "30"},
    };
    for (const Row& row : rows) {
        Frame f{};
        row.poke(f);
        EXPECT_EQ(parse(f).*row.field, row.expected) << row.name;
    }
}

TEST(ParseUserInfo, NumbersAreLittleEndian) {
    struct Row {
        const char* name;
        std::size_t at;
        std::uint64_t value;
        int bytes;
        std::function<double(const DetailRec&)> field;
        double expected;
    };
    // Coins read as an unsigned 64-bit value, so 2^63 stays positive; the four counters at
    // 152..167 are signed 32-bit, so 0xFFFFFFFF gives -1; vip at 209 is one unsigned byte; room
    // place 0x050000 is 5 × 65536 = 327680.
    const Row rows[] = {
        {"score 1", 80, 1, 8, [](const DetailRec& d) { return d.gameScore; }, 1},
        {"score 256", 80, 256, 8, [](const DetailRec& d) { return d.gameScore; }, 256},
        {"member level", 88, 3, 8, [](const DetailRec& d) { return d.memberLevel; }, 3},
        {"coins", 96, 123456789012ULL, 8, [](const DetailRec& d) { return d.coin; },
         123456789012.0},
        {"coins past 2^63 stay unsigned", 96, 0x8000000000000000ULL, 8,
         [](const DetailRec& d) { return d.coin; }, 9223372036854775808.0},
        {"extra1", 104, 7, 8, [](const DetailRec& d) { return d.extra1; }, 7},
        {"extra2", 128, 8, 8, [](const DetailRec& d) { return d.extra2; }, 8},
        {"extra3", 136, 9, 8, [](const DetailRec& d) { return d.extra3; }, 9},
        {"room place", 144, 0x050000, 8, [](const DetailRec& d) { return d.roomPlace; }, 327680},
        {"logins 10000", 152, 10000, 4, [](const DetailRec& d) { return d.logins; }, 10000},
        {"drops", 156, 2, 4, [](const DetailRec& d) { return d.drops; }, 2},
        {"wins", 160, 70000, 4, [](const DetailRec& d) { return d.wins; }, 70000},
        {"losses", 164, 5, 4, [](const DetailRec& d) { return d.losses; }, 5},
        {"a counter byte of 128 or more is its 32-bit value", 152, 0xFFFFFFFFULL, 4,
         [](const DetailRec& d) { return d.logins; }, -1},
        {"top counter byte 0x80", 164, 0x80000000ULL, 4,
         [](const DetailRec& d) { return d.losses; }, -2147483648.0},
        {"extra4", 226, 0x0104, 8, [](const DetailRec& d) { return d.extra4; }, 260},
        {"vip widened", 209, 200, 1, [](const DetailRec& d) { return d.vip; }, 200},
        {"sex", 64, 1, 1, [](const DetailRec& d) { return d.sex; }, 1},
    };
    for (const Row& row : rows) {
        Frame f{};
        putLe(f, row.at, row.value, row.bytes);
        EXPECT_EQ(row.field(parse(f)), row.expected) << row.name;
    }
    // A single raw byte of 1 at offset 81, the score's second byte, must read as 1 × 256.
    Frame f{};
    f[81] = 1;  // bytes 80..87 = 00 01 00 ...
    EXPECT_EQ(parse(f).gameScore, 256);
}

TEST(ParseUserInfo, EveryFieldIsRewrittenButTheVoiceSex) {
    DetailRec d;
    d.username = "old";
    d.coin = 99;
    d.voiceSex = 3;
    d.vip = 4;
    // The frame holds only 新 in the name and zeros elsewhere, so coin and vip become 0 while
    // voiceSex, which the parser does not write, keeps 3.
    ParseUserInfo(d, withGbk(16, "新"));
    EXPECT_EQ(d.username, "新");
    EXPECT_EQ(d.coin, 0);
    EXPECT_EQ(d.vip, 0);
    EXPECT_EQ(d.voiceSex, 3);
}

TEST(SeatRules, AvatarIndexOfFigureCodes) {
    // Lowercase m with 1..10 gives 0..9 and w gives 10..19, w05 counting as 5; a number outside
    // 1..10, no number or a non-digit falls back to 0 for m and 10 for w; W3 gives 2, so W is read
    // like m, and an empty code gives 0.
    const std::pair<const char*, int> rows[] = {
        {"m1", 0}, {"m10", 9},  {"w1", 10}, {"w10", 19}, {"m11", 0},  {"w11", 10},
        {"m0", 0}, {"w0", 10},  {"m", 0},   {"w", 10},   {"m123", 0}, {"wa", 10},
        {"m5", 4}, {"w05", 14}, {"", 0},    {"W3", 2},
    };
    for (auto [code, n] : rows) EXPECT_EQ(table::AvatarIndex(code), n) << code;
}

TEST(SeatRules, RelativeSeatsAndTiers) {
    // Relative to seat 4, seat 8 gives 1, seat 1 gives 2 and seat 2 gives 3; (0x18, 0x14) reduces
    // to (8, 4).
    EXPECT_EQ(rules::relativeSeat(4, 4), 0);
    EXPECT_EQ(rules::relativeSeat(8, 4), 1);
    EXPECT_EQ(rules::relativeSeat(1, 4), 2);
    EXPECT_EQ(rules::relativeSeat(2, 4), 3);
    EXPECT_EQ(rules::relativeSeat(0x18, 0x14), 1) << "only the low four bits count";
    // Coin tiers change at 20000 and 60000, each bound belonging to the higher tier.
    EXPECT_EQ(table::CoinTier(19999), 0);
    EXPECT_EQ(table::CoinTier(20000), 1);
    EXPECT_EQ(table::CoinTier(59999), 1);
    EXPECT_EQ(table::CoinTier(60000), 2);
}

TEST(SeatRules, VoiceSlotsAndTexts) {
    std::array<bool, 4> taken{};
    // Slot 2 is free, so the drawn slot is taken; asked for 2 again, the lowest free slot, 0, is
    // taken; after 3 and then a draw of 0 that gets 1, every slot is used and the drawn number
    // comes back.
    EXPECT_EQ(table::TakeVoiceSlot(taken, 2), 2);
    EXPECT_EQ(table::TakeVoiceSlot(taken, 2), 0) << "the lowest free one";
    EXPECT_EQ(table::TakeVoiceSlot(taken, 3), 3);
    EXPECT_EQ(table::TakeVoiceSlot(taken, 0), 1);
    EXPECT_EQ(table::TakeVoiceSlot(taken, 2), 2) << "none free: the drawn one";
    // Voice texts are (slot + 1) × 10, amounts print without decimals unless they have a fraction,
    // and clock texts are h:m:s without padding, with 59.9 seconds cut to 59.
    EXPECT_EQ(table::VoiceText(0), "10");
    EXPECT_EQ(table::VoiceText(3), "40");
    EXPECT_EQ(table::AmountText(30000), "30000");
    EXPECT_EQ(table::AmountText(123456789012345.0), "123456789012345");
    EXPECT_EQ(table::AmountText(2.5), "2.5");
    EXPECT_EQ(table::ClockText(9 * 3600 + 5 * 60 + 7), "9:5:7");
    EXPECT_EQ(table::ClockText(23 * 3600 + 59 * 60 + 59.9), "23:59:59");
    EXPECT_EQ(table::ClockText(0), "0:0:0");
}

}  // namespace
