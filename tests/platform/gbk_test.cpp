#include "platform/gbk.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(Gbk, RoundTripsChineseAndAscii) {
    std::string text = "连接服务器成功！abc";
    std::string gbk = toGbk(text);
    EXPECT_EQ(gbk.size(), 8u * 2 + 3);
    EXPECT_EQ(static_cast<unsigned char>(gbk[0]), 0xC1);  // 连 = C1 AC
    EXPECT_EQ(static_cast<unsigned char>(gbk[1]), 0xAC);
    EXPECT_EQ(fromGbk(gbk), text);
}

TEST(Gbk, DecodingStopsAtZeroAndSurvivesBadBytes) {
    EXPECT_EQ(fromGbk(std::string("ab\0cd", 5)), "ab");
    EXPECT_EQ(fromGbk("\xFF"), "\xEF\xBF\xBD");
    std::uint8_t field[4] = {'x', 'y', 'z', 'w'};
    EXPECT_EQ(fromGbkField(field, 4), "xyzw");
    EXPECT_EQ(toGbk("a\xF0\x9F\x98\x80"
                    "b"),
              "a?b");  // no GBK code for the emoji
}

TEST(Gbk, CountsCharactersAndColumns) {
    EXPECT_EQ(charCount("中a文"), 3u);
    EXPECT_EQ(leftChars("中a文b", 2), "中a");
    EXPECT_EQ(leftChars("ab", 5), "ab");
    EXPECT_EQ(gbkColumns(U'a'), 1);
    EXPECT_EQ(gbkColumns(U'中'), 2);
    EXPECT_EQ(fromCodePoints(toCodePoints("中a文")), "中a文");
}

// A character is one column exactly when toGbk writes it as one byte.
TEST(Gbk, SingleByteTestAgreesWithTheEncoder) {
    struct Row {
        char32_t cp;
        bool single;
    };
    const Row rows[] = {
        {U'a', true},    {U'\0', true},  {0x7F, true},   {0x20AC, true},   // euro: 0x80
        {0x1F600, true},                                                   // no code: '?'
        {0xFFFD, true},  {U'中', false}, {U'，', false}, {0x00B7, false},  // middle dot: A1A4
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(static_cast<unsigned>(r.cp));
        EXPECT_EQ(isSingleByteGbk(r.cp), r.single);
        EXPECT_EQ(toGbk(encodeUtf8(r.cp)).size(), r.single ? 1u : 2u);
        EXPECT_EQ(gbkColumns(r.cp), r.single ? 1 : 2);
    }
}

// Each invalid byte becomes one replacement and the byte after it is decoded afresh, in both
// directions; a well-formed character without a code is replaced whole.
TEST(Gbk, MalformedInputLosesNoGoodByte) {
    const std::string R = "\xEF\xBF\xBD";  // U+FFFD
    struct Row {
        const char* name;
        std::string in;
        std::string out;
    };
    const Row toGbkRows[] = {
        {"lone bytes before ASCII", "\xFF\xFE\x80pw", "???pw"},
        {"a lead cut by ASCII",
         "\xE4\xB8"
         "A",
         "??A"},
        {"a lead at the end", "ab\xC3", "ab?"},
        {"a continuation alone", "\x80x", "?x"},
        {"a character without a code",
         "a\xF0\x9F\x98\x80"
         "b",
         "a?b"},
    };
    for (const auto& r : toGbkRows) EXPECT_EQ(toGbk(r.in), r.out) << r.name;
    const Row fromGbkRows[] = {
        {"a lead before a blank", "\x81 x", R + " x"},
        {"a lead before a control byte", "\xB0\x0Ay", R + "\ny"},
        {"a lead at the end", "ab\xC1", "ab" + R},
        {"a byte that leads nothing",
         "\xFF"
         "A",
         R + "A"},
    };
    for (const auto& r : fromGbkRows) EXPECT_EQ(fromGbk(r.in), r.out) << r.name;
    // Code points: a sequence cut short at the end is one replacement per byte.
    EXPECT_EQ(toCodePoints("a\xE4\xB8"), (std::u32string{U'a', 0xFFFD, 0xFFFD}));
    EXPECT_EQ(toCodePoints("\xE4\xB8"
                           "A"),
              (std::u32string{0xFFFD, 0xFFFD, U'A'}));
}
