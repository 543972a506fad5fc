// The XML reader of the catalogue files.
#include "platform/xml.h"

#include <gtest/gtest.h>

#include <random>
#include <string_view>

#include "platform/gbk.h"

namespace {

TEST(Xml, DeclaredGbkIsReadAsUtf8) {
    // The declared name is matched without regard to case, and all three names convert the GBK
    // bytes, so the attribute comes back as UTF-8 香烟.
    for (const char* enc : {"GBK", "gb2312", "GB18030"}) {
        std::string text =
            std::string("<?xml version=\"1.0\" encoding=\"") + enc +
            "\"?><iteminfo><item n=\"1\"><i1 na=\"香烟\" un=\"包\"/></item></iteminfo>";
        pugi::xml_document doc;
        ASSERT_TRUE(platform::loadXml(platform::toGbk(text), doc)) << enc;
        EXPECT_STREQ(doc.document_element().name(), "iteminfo");
        EXPECT_STREQ(doc.document_element().child("item").child("i1").attribute("na").value(),
                     "香烟");
    }
}

TEST(Xml, Utf8AndUndeclared) {
    pugi::xml_document doc;
    // A UTF-8 declaration and a text with no declaration both load as UTF-8.
    EXPECT_TRUE(platform::loadXml("<?xml version='1.0' encoding='UTF-8'?><a b='是'/>", doc));
    EXPECT_STREQ(doc.document_element().attribute("b").value(), "是");
    EXPECT_TRUE(platform::loadXml("<a/>", doc));
}

TEST(Xml, RefusedTexts) {
    pugi::xml_document doc;
    // Refused: an unclosed element, an unsupported encoding, a zero byte inside the text, a
    // missing file, and a text with only a comment and no root element.
    EXPECT_FALSE(platform::loadXml("<?xml version=\"1.0\" encoding=\"GBK\"?><a>", doc));
    EXPECT_FALSE(platform::loadXml("<?xml version=\"1.0\" encoding=\"big5\"?><a/>", doc));
    const char withZero[] = "<?xml version=\"1.0\" encoding=\"GBK\"?><a>\0</a>";
    // sizeof minus one keeps the embedded zero but drops the array's terminator.
    EXPECT_FALSE(platform::loadXml(std::string(withZero, sizeof withZero - 1), doc));
    EXPECT_FALSE(
        platform::loadXmlFile("/nonexistent/iteminfo.xml", platform::FileOrigin::Installed, doc));
    // No root element.
    EXPECT_FALSE(platform::loadXml("<?xml version=\"1.0\"?><!-- nothing -->", doc));
}

TEST(Xml, DeclaredEncoding) {
    // The name comes back as written, with either quote and after a UTF-8 byte order mark; an
    // encoding attribute outside an XML declaration gives an empty string.
    EXPECT_EQ(platform::declaredEncoding("<?xml version=\"1.0\" encoding=\"GB2312\"?><a/>"),
              "GB2312");
    EXPECT_EQ(platform::declaredEncoding("\xEF\xBB\xBF<?xml version='1.0' encoding='utf-8'?>"),
              "utf-8");
    EXPECT_EQ(platform::declaredEncoding("<a encoding=\"x\"/>"), "");
}

}  // namespace

namespace {

// Catalogue files come from the lobby's folder: any bytes after a GBK declaration parse or are
// refused, and never break the reader. A text with a zero byte is refused; a text that parses
// has a root element and only well-formed UTF-8 in its names and values; the same bytes give
// the same answer every time.
bool validUtf8(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        // The number of continuation bytes comes from the lead byte's top bits: 0xxxxxxx none,
        // 110xxxxx one, 1110xxxx two, 11110xxx three, and anything else is invalid; 0xE9 >> 4 is
        // 14, so two must follow.
        const auto b = static_cast<unsigned char>(s[i]);
        const int more = b < 0x80         ? 0
                         : (b >> 5) == 6  ? 1
                         : (b >> 4) == 14 ? 2
                         : (b >> 3) == 30 ? 3
                                          : -1;
        // size - i <= more means fewer than more bytes remain after the lead, as for a lead
        // needing two followers one byte before the end.
        if (more < 0 || s.size() - i <= static_cast<std::size_t>(more))
            return false;
        for (int k = 1; k <= more; ++k)
            if ((static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]) >> 6) != 2)
                return false;
        i += static_cast<std::size_t>(more) + 1;
    }
    return true;
}

bool treeIsUtf8(const pugi::xml_node& node) {
    // Checks the node's name and value, then its attributes, then its children recursively,
    // failing on the first bad string.
    if (!validUtf8(node.name()) || !validUtf8(node.value()))
        return false;
    for (const pugi::xml_attribute& a : node.attributes())
        if (!validUtf8(a.name()) || !validUtf8(a.value()))
            return false;
    for (const pugi::xml_node& child : node.children())
        if (!treeIsUtf8(child))
            return false;
    return true;
}

TEST(Xml, RandomBytesAfterAGbkDeclaration) {
    // A fixed seed makes the 2000 inputs the same on every run, so a failing round can be
    // replayed.
    std::mt19937 gen(4101);
    std::uniform_int_distribution<int> byte(0, 255);
    std::uniform_int_distribution<int> length(0, 200);
    const char* starts[] = {"<?xml version=\"1.0\" encoding=\"GBK\"?><a>",
                            "<?xml version=\"1.0\" encoding=\"gb2312\"?>", "<?xml encoding=\"",
                            "\xEF\xBB\xBF<?xml encoding='GB18030'?><a x=\""};
    int parsed = 0;
    int refused = 0;
    for (int round = 0; round < 2000; ++round) {
        std::string bytes = starts[round % 4];
        for (int n = length(gen); n > 0; --n) {
            int b = byte(gen);
            // Zero bytes become a unless round % 7 == 0, so only every seventh round can keep a
            // zero and test the refusal.
            bytes += static_cast<char>(b == 0 && round % 7 != 0 ? 'a' : b);
        }
        // Every third input gets a closing tag, giving the starts that open <a> a chance to parse.
        if (round % 3 == 0)
            bytes += "</a>";
        SCOPED_TRACE(round);
        pugi::xml_document doc;
        const bool ok = platform::loadXml(bytes, doc);
        pugi::xml_document again;
        EXPECT_EQ(platform::loadXml(bytes, again), ok);
        if (bytes.find('\0') != std::string::npos) {
            EXPECT_FALSE(ok) << "a zero byte is refused";
        }
        if (!ok) {
            ++refused;
            continue;
        }
        ++parsed;
        ASSERT_FALSE(doc.document_element().empty()) << "what parses has a root element";
        EXPECT_TRUE(treeIsUtf8(doc)) << "what parses is read as UTF-8";
    }
    // Both ways are taken.
    EXPECT_GT(parsed, 0);
    EXPECT_GT(refused, 0);
}

}  // namespace
