#include "foundations/md5.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/files.h"

using namespace foundations;

namespace {

const char* const kEmptyDigest = "d41d8cd98f00b204e9800998ecf8427e";

std::vector<std::uint8_t> bytesOf(const std::string& s) {
    return {s.begin(), s.end()};
}

class Md5Files : public testing::Test {
  protected:
    Md5Files() {
        std::string pattern = platform::joinPath(testing::TempDir(), "md5XXXXXX");
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("cannot make a temporary folder");
        dir = pattern;
    }
    ~Md5Files() override { std::filesystem::remove_all(dir); }
    std::string file(const std::string& name, const std::string& content) {
        std::string p = platform::joinPath(dir, name);
        EXPECT_TRUE(platform::writeFile(p, content.data(), content.size()));
        return p;
    }
    std::string dir;
};

}  // namespace

// The test suite of RFC 1321, appendix A.5.
TEST(Md5, MatchesTheRfcTestSuite) {
    struct Row {
        std::string text;
        const char* digest;
    };
    const Row rows[] = {
        {"", kEmptyDigest},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
         "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        const auto bytes = bytesOf(r.text);
        EXPECT_EQ(Md5HexOfBytes(static_cast<std::int32_t>(bytes.size()), bytes), r.digest);
        EXPECT_EQ(Md5HexOfString(r.text), r.text.empty() ? "" : r.digest);
    }
}

TEST(Md5, BlockBoundariesAndLongInput) {
    // Lengths around the 56- and 64-byte padding limits, and a million 'a's.
    struct Row {
        std::size_t length;
        const char* digest;
    };
    const Row rows[] = {
        {55, "ef1772b6dff9a122358552954ad0df65"}, {56, "3b0c8ac703f828b04c6c197006d17218"},
        {63, "b06521f39153d618550606be297466d5"}, {64, "014842d480b571495a4a0363793f7367"},
        {65, "c743a45e0d2e6a95cb859adae0248435"}, {1000000, "7707d6ae4e027c70eea2a935c2296f21"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.length);
        std::vector<std::uint8_t> a(r.length, 'a');
        EXPECT_EQ(Md5HexOfBytes(static_cast<std::int32_t>(a.size()), a), r.digest);
    }
}

TEST(Md5, StringsAreHashedAsTheirGbkBytes) {
    const std::vector<std::uint8_t> zhongwen = {0xD6, 0xD0, 0xCE, 0xC4};  // 中文
    EXPECT_EQ(Md5HexOfString("中文"), Md5HexOfBytes(4, zhongwen));
    EXPECT_EQ(Md5HexOfString("中文"), "bcce109775e8e1972e9f5fcda3e12895");
    EXPECT_EQ(Md5HexOfString("连接服务器成功！"), "33b97f59cf87133b7b5039f385e9c918");
    EXPECT_EQ(Md5HexOfString(" "), "7215ee9c7d9dc229d2921a40e899ec5f");
}

TEST(Md5, ByteCountIsKeptWithinTheData) {
    const std::vector<std::uint8_t> abc = bytesOf("abc");
    EXPECT_EQ(Md5HexOfBytes(0, abc), kEmptyDigest);
    EXPECT_EQ(Md5HexOfBytes(-5, abc), kEmptyDigest);
    EXPECT_EQ(Md5HexOfBytes(2, abc), Md5HexOfString("ab"));
    EXPECT_EQ(Md5HexOfBytes(1000, abc), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(Md5HexOfBytes(3, {}), kEmptyDigest);
}

TEST_F(Md5Files, DigestsWholeFiles) {
    EXPECT_EQ(Md5HexOfFile(file("abc.xml", "abc")), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(Md5HexOfFile(file("empty.xml", "")), kEmptyDigest);
    const std::string missing = platform::joinPath(dir, "missing.xml");
    EXPECT_EQ(Md5HexOfFile(missing), kEmptyDigest);
    EXPECT_FALSE(platform::fileExists(missing));  // not created
    std::string big(200000, '\0');
    for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 7);
    EXPECT_EQ(Md5HexOfFile(file("big.bin", big)), Md5HexOfBytes(200000, bytesOf(big)));
}

TEST_F(Md5Files, TooLargeOrUnreadableFilesGiveEmptyText) {
    // Sparse files of 2^28 bytes and more take no space on disk.
    const std::string huge = file("huge.bin", "");
    for (std::int64_t size : {kMd5MaxBytes, kMd5MaxBytes + 1, std::int64_t{1} << 32}) {
        ASSERT_EQ(truncate(huge.c_str(), size), 0);
        EXPECT_EQ(Md5HexOfFile(huge), "") << size;
    }
    EXPECT_EQ(Md5HexOfFile(dir), "");  // a folder cannot be read as a file
}
