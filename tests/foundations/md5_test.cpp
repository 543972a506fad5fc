/*
 * Checks the MD5 wrappers. A string is hashed as its GBK bytes, and empty text gives empty text
 * rather than a digest. A byte count is held between zero and the data's length. A file is hashed
 * whole: a missing one gives the empty-input digest without being created. A file of kMd5MaxBytes
 * or more, or a folder, gives empty text.
 */
#include "foundations/md5.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/files.h"
#include "support/temp_dir.h"

using namespace foundations;

namespace {

// The digest of zero bytes of input.
const char* const kEmptyDigest = "d41d8cd98f00b204e9800998ecf8427e";

std::vector<std::uint8_t> bytesOf(const std::string& s) {
    return {s.begin(), s.end()};
}

class Md5Files : public testing::Test {
  protected:
    // A failed write fails the test, but the path is still returned.
    std::string file(const std::string& name, const std::string& content) {
        std::string p = platform::joinPath(dir, name);
        EXPECT_TRUE(platform::writeFile(p, content.data(), content.size()));
        return p;
    }
    const support::TempDir folder{"md5"};
    const std::string dir = folder.path;
};

}  // namespace

// The digest core is tested in the platform's tests; these are the wrappers' own rules.
TEST(Md5, EmptyTextGivesEmptyTextAndOtherTextsTheirDigest) {
    // Empty text and zero bytes differ: the first gives empty text, the second the empty-input
    // digest.
    EXPECT_EQ(Md5HexOfString(""), "");
    EXPECT_EQ(Md5HexOfBytes(0, {}), kEmptyDigest);
    EXPECT_EQ(Md5HexOfString("abc"), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(Md5HexOfString("message digest"), "f96b697d7cb7938d525a2f31aaf161d0");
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
    // A count of zero or less hashes nothing. A count above the data's length hashes all three
    // bytes.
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
    EXPECT_FALSE(platform::fileExists(missing, platform::FileOrigin::Own));  // not created
    std::string big(200000, '\0');
    for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 7);
    // A 200000-byte file of varied bytes must match the digest of the same bytes held in memory.
    EXPECT_EQ(Md5HexOfFile(file("big.bin", big)), Md5HexOfBytes(200000, bytesOf(big)));
}

TEST_F(Md5Files, TooLargeOrUnreadableFilesGiveEmptyText) {
    // Sparse files of 2^28 bytes and more take no space on disk.
    const std::string huge = file("huge.bin", "");
    // kMd5MaxBytes itself is refused, so files must be smaller than it. 2^32 checks a size beyond
    // 32 bits, and truncate grows the empty file to each size.
    for (std::int64_t size : {kMd5MaxBytes, kMd5MaxBytes + 1, std::int64_t{1} << 32}) {
        ASSERT_EQ(truncate(huge.c_str(), size), 0);
        EXPECT_EQ(Md5HexOfFile(huge), "") << size;
    }
    EXPECT_EQ(Md5HexOfFile(dir), "");  // a folder cannot be read as a file
}
