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
