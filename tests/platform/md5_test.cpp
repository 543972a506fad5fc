/*
 * Checks the MD5 code against a table of inputs with known hex digests, once through the one-shot
 * platform::md5Hex and once through an incremental platform::Md5 fed in pieces of several sizes.
 * The second test also takes hexDigest half-way and expects feeding to carry on unaffected
 * afterwards, so one table serves both paths.
 */
#include "platform/md5.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

struct Row {
    std::string in;
    const char* hex;
};

// The test suite of RFC 1321, appendix A.5, and lengths around the 56- and 64-byte padding limits.
const std::vector<Row>& rows() {
    // Built once on the first call and shared by both tests, so the million-byte input is made
    // only once.
    static const std::vector<Row> table = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
         "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
        {std::string(55, 'a'), "ef1772b6dff9a122358552954ad0df65"},
        {std::string(56, 'a'), "3b0c8ac703f828b04c6c197006d17218"},
        {std::string(63, 'a'), "b06521f39153d618550606be297466d5"},
        {std::string(64, 'a'), "014842d480b571495a4a0363793f7367"},
        {std::string(65, 'a'), "c743a45e0d2e6a95cb859adae0248435"},
        {std::string(1000000, 'a'), "7707d6ae4e027c70eea2a935c2296f21"},
        {std::string(55, 'x'), "04364420e25c512fd958a70738aa8f72"},
        {std::string(56, 'x'), "668a72d5ba17f08e62dabcafad6db14b"},
        {std::string(64, 'x'), "c1bb4f81d892b2d57947682aeb252456"},
    };
    return table;
}

TEST(Md5, DigestsOfTheReferenceSuite) {
    for (const Row& r : rows())
        EXPECT_EQ(platform::md5Hex(r.in.data(), r.in.size()), r.hex) << r.in.size();
}

// Fed in pieces of any size, with a look at the digest half-way, the result is the same.
TEST(Md5, PiecesGiveTheSameDigestAsTheWhole) {
    for (const Row& r : rows()) {
        for (std::size_t piece : {1, 7, 63, 64, 65, 4096}) {
            SCOPED_TRACE(testing::Message() << r.in.size() << " bytes in pieces of " << piece);
            platform::Md5 md5;
            const std::size_t half = r.in.size() / 2;
            for (std::size_t at = 0; at < r.in.size(); at += piece) {
                // The piece holding the midpoint is fed in two parts around a digest check: for 65
                // bytes in pieces of 64, half is 32, so 32 bytes go in, then 32 more, then the
                // last byte at 64. An empty input skips the loop and checks only the final digest.
                if (at <= half && half < at + piece) {
                    md5.update(r.in.data() + at, half - at);
                    EXPECT_EQ(md5.hexDigest(), platform::md5Hex(r.in.data(), half));
                    // The rest of this piece: its length, capped at the bytes left, less the part
                    // already fed.
                    md5.update(r.in.data() + half, std::min(piece, r.in.size() - at) - (half - at));
                } else {
                    md5.update(r.in.data() + at, std::min(piece, r.in.size() - at));
                }
            }
            EXPECT_EQ(md5.hexDigest(), r.hex);
        }
    }
}

}  // namespace
